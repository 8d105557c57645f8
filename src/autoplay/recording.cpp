/*
 * Reads and writes the "# key value" header of a recording, and supplies the base64 and content
 * hash it needs. LoadRecording reads the file under a size limit and hands its text to
 * ParseRecording, which picks out the known keys line by line and passes over input lines and
 * unknown keys. SessionFactsText writes the lines that ParseRecording later reads back, so the two
 * must change together. Failures are reported as false or nullopt, with a message for the user
 * where the function takes one.
 */
#include "autoplay/recording.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "data/score_text.h"
#include "platform/core/file_read.h"
#include "platform/core/fnv1a.h"
#include "platform/core/templates.h"

namespace velmora {

namespace {

// Hashes relative paths with forward slashes, so the same content gives the same hash wherever it
// is installed.
std::string computeContentHash(const std::filesystem::path& root) {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json")
      files.push_back(it->path().lexically_relative(root).generic_string());
  // Directory iteration has no set order, and the hash depends on order.
  std::sort(files.begin(), files.end());
  platform::Fnv1a h;
  for (const std::string& file : files) {
    h.bytes(file);
    // The NUL marks where path and bytes end; without it "ab" + "c" and "a" + "bc" would hash
    // alike. The length is given because a view made from the bare literal would be empty.
    h.bytes(std::string_view("\0", 1));
    h.bytes(ReadFileBytes(root / file, platform::Resources::kMaxContentFileBytes).value_or(""));
    h.bytes(std::string_view("\0", 1));
  }
  // 16 digits and the terminator; %016 keeps leading zeros, so the text has one fixed length.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h.value));
  return std::string("fnv1a64:") + hex;
}

// The next word of a line (split at blanks, as a stream reads words), taken off its front.
std::string_view nextWord(std::string_view& line) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
  size_t start = 0;
  while (start < line.size() && blank(line[start])) ++start;
  size_t end = start;
  while (end < line.size() && !blank(line[end])) ++end;
  const std::string_view word = line.substr(start, end - start);
  line.remove_prefix(end);
  return word;
}

// Bytes from 0x80 up fail whether char is signed (they are negative) or unsigned (they are above
// 0x7e), so control codes and non-ASCII text stay out of messages.
bool shortAndPrintable(std::string_view word) {
  return word.size() <= 64 && std::all_of(word.begin(), word.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

// Drops the fraction: 32 << 20 bytes give "32 MiB".
std::string sizeText(uintmax_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

std::string hoursText(double seconds) { return std::to_string(static_cast<long long>(seconds / 3600)) + " h"; }

// The whole word must be a number: "12x" stops early, "-1" has no unsigned reading and a value
// over 64 bits overflows, so all three are refused.
bool parseUint(std::string_view word, uint64_t& out) {
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && end == word.data() + word.size() && !word.empty();
}

// "none" or base64; false when it is neither.
bool parseStart(std::string_view word, std::optional<std::string>& out) {
  // Tested before decoding, since these four letters would also pass as base64.
  if (word == "none") {
    out.reset();
    return true;
  }
  out = Base64Decode(word);
  return out.has_value();
}

std::string startText(const std::optional<std::string>& bytes) { return bytes ? Base64Encode(*bytes) : "none"; }

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

// Gives one answer for each kind of failure; LoadRecording calls the reader itself because it has
// to tell an oversized file from an unreadable one.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file, uintmax_t maxBytes) {
  platform::FileRead read = platform::ReadRegularFile(file, maxBytes);
  if (read.state != platform::FileReadState::Loaded) return std::nullopt;
  return std::move(read.bytes);
}

// Packs three bytes into 24 bits and cuts them into four 6-bit indexes, filling a short last group
// with zero bits. n bytes need n + 1 characters and '=' takes the rest: "Ma" gives 0x4D6100,
// indexes 19, 22 and 4, thus "TWE=".
std::string Base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t v = 0;
    for (size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (size_t k = 0; k < 4; ++k) out += k <= n ? kAlphabet[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// Strict inverse of Base64Encode: blanks, line breaks, a length that isn't a multiple of four or a
// misplaced '=' give nullopt. "TWE=" shifts back to 0x4D6100, and with one pad the first two
// bytes, "Ma", are kept.
std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::array<int, 256> value;
  // Characters outside the alphabet stay at -1, '=' among them, so padding in a wrong place is
  // caught by the same test as any bad character.
  value.fill(-1);
  for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(kAlphabet[i])] = i;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t v = 0;
    int pad = 0;
    for (size_t k = 0; k < 4; ++k) {
      const unsigned char c = static_cast<unsigned char>(text[i + k]);
      // Padding only at the very end, and only in the last two places.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        ++pad;
        v <<= 6;
        continue;
      }
      // Once a pad was seen nothing but another pad may follow, so "TW=E" is refused.
      if (pad || value[c] < 0) return std::nullopt;
      v = v << 6 | static_cast<uint32_t>(value[c]);
    }
    // Needs no mask: four 6-bit values fill 24 bits, so at most 8 are left after the shift.
    out += static_cast<char>(v >> 16);
    if (pad < 2) out += static_cast<char>((v >> 8) & 0xff);
    if (pad < 1) out += static_cast<char>(v & 0xff);
  }
  return out;
}

const std::string& ContentHash() {
  static std::filesystem::path root;
  static std::string hash;
  const std::filesystem::path& now = platform::Resources::assetsRoot();
  // Hashes again when the assets folder changes, but not when files change below the same folder.
  // The reference returned is to this one string, so a later call after a change of folder
  // rewrites it for earlier callers too.
  if (hash.empty() || root != now) {
    root = now;
    hash = computeContentHash(now);
  }
  return hash;
}

std::string SessionFactsText(const SessionFacts& facts) {
  std::string text;
  if (facts.startKnown)
    text = "# start-save " + startText(facts.startSave) + "\n# start-prefs " + startText(facts.startPrefs) +
           "\n# start-services " + startText(facts.startServices) + "\n";
  // Written even with no runs: a bare "# scores" still tells the parser that scores were recorded,
  // namely none.
  text += "# scores";
  for (float score : facts.scores) text += " " + FormatScoreText(score);
  return text + "\n";
}

// Takes the text by value so that it can end up in out.text without a copy. After a failure out
// may be partly filled and isn't to be used.
bool ParseRecording(std::string text, Recording& out, std::string& error, const RecordingLimits& limits) {
  out = Recording{};
  // Repeated here for callers that bring text of their own instead of coming through
  // LoadRecording.
  if (text.size() > limits.maxBytes) {
    error = "it holds " + std::to_string(text.size()) + " bytes, more than the " + sizeText(limits.maxBytes) +
            " a recording may hold";
    return false;
  }
  bool seed = false, frames = false, save = false, prefs = false;
  const std::string_view all(text);
  size_t number = 0;
  for (size_t pos = 0; pos < all.size();) {
    size_t lineEnd = all.find('\n', pos);
    if (lineEnd == std::string_view::npos) lineEnd = all.size();
    std::string_view line = all.substr(pos, lineEnd - pos);
    pos = lineEnd + 1;
    // Counts input lines too, so the number in a message is the line in the file.
    ++number;
    if (line.substr(0, 2) != "# ") continue;
    line.remove_prefix(2);
    const std::string_view key = nextWord(line);
    if (key.empty()) continue;
    const std::string_view value = nextWord(line);
    const bool hasValue = !value.empty();
    // Returns false in each case, so that a caller can set the message and leave in one statement.
    auto bad = [&](const std::string& what) {
      error = "line " + std::to_string(number) + ": " + what;
      return false;
    };
    if (key == "seed") {
      if (!hasValue || !parseUint(value, out.seed)) return bad("expected \"# seed N\"");
      seed = true;
    } else if (key == "frames") {
      if (!hasValue || !parseUint(value, out.frames)) return bad("expected \"# frames N\"");
      // The message turns frames into hours at 60 a second: 15,552,000 / 60 = 259,200 s, shown as
      // "72 h".
      if (out.frames > limits.maxFrames)
        return bad("# frames " + std::string(value) + " is more than the " + std::to_string(limits.maxFrames) +
                   " frames a recording may hold (" + hoursText(static_cast<double>(limits.maxFrames) / 60) +
                   " of play)");
      frames = true;
    } else if (key == "version" && hasValue) {
      // Messages quote these two: short and printable, or refused.
      if (!shortAndPrintable(value)) return bad("expected \"# version V\" (at most 64 printable characters)");
      out.version = value;
    } else if (key == "content" && hasValue) {
      if (!shortAndPrintable(value)) return bad("expected \"# content HASH\" (at most 64 printable characters)");
      out.content = value;
    } else if (key == "start-save") {
      if (!hasValue || !parseStart(value, out.startSave)) return bad("expected \"# start-save BASE64\" or \"none\"");
      save = true;
    } else if (key == "start-prefs") {
      if (!hasValue || !parseStart(value, out.startPrefs)) return bad("expected \"# start-prefs BASE64\" or \"none\"");
      prefs = true;
    } else if (key == "start-services") {
      if (!hasValue || !parseStart(value, out.startServices))
        return bad("expected \"# start-services BASE64\" or \"none\"");
    } else if (key == "scores") {
      out.hasScores = true;
      // Starts from the word already taken as value. A second "# scores" line would add to the
      // list, while other repeated keys overwrite.
      for (std::string_view word = value; !word.empty(); word = nextWord(line)) {
        // Checked before adding, so exactly maxRuns scores are still accepted.
        if (out.scores.size() == limits.maxRuns)
          return bad("more scores than the " + std::to_string(limits.maxRuns) + " runs a recording may hold");
        float parsed = 0;
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), parsed);
        // from_chars also reads "inf" and "nan", hence the separate test for finite numbers.
        if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(parsed))
          return bad("expected \"# scores S S ...\" (numbers)");
        out.scores.push_back(parsed);
      }
    }
  }
  if (!seed || !frames) {
    error = "not a recording (no \"# seed\" or \"# frames\" line)";
    return false;
  }
  // The services line isn't asked for here, so a recording without it still has a start.
  out.hasStart = save && prefs;
  // Has to stay last: the views used above point into text.
  out.text = std::move(text);
  return true;
}

bool LoadRecording(const std::filesystem::path& file, Recording& out, std::string& error, const RecordingLimits& limits) {
  // The reader checks the size before it reads anything.
  platform::FileRead read = platform::ReadRegularFile(file, limits.maxBytes);
  // Handled apart from other failures so that the message can give the size found and the limit.
  if (read.state == platform::FileReadState::TooLarge) {
    error = "the file holds " + std::to_string(read.size) + " bytes, more than the " + sizeText(limits.maxBytes) +
            " a recording may hold";
    return false;
  }
  if (read.state != platform::FileReadState::Loaded) {
    error = "the file cannot be read (missing or unreadable)";
    return false;
  }
  return ParseRecording(std::move(read.bytes), out, error, limits);
}

}  // namespace velmora
