#include "autoplay/recording.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "data/score_text.h"
#include "platform/core/file_read.h"
#include "platform/core/fnv1a.h"
#include "platform/core/templates.h"

namespace velmora {

namespace {

std::string computeContentHash(const std::filesystem::path& root) {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json")
      files.push_back(it->path().lexically_relative(root).generic_string());
  std::sort(files.begin(), files.end());
  platform::Fnv1a h;
  for (const std::string& file : files) {
    h.bytes(file);
    h.bytes(std::string_view("\0", 1));
    h.bytes(ReadFileBytes(root / file, platform::Resources::kMaxContentFileBytes).value_or(""));
    h.bytes(std::string_view("\0", 1));
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h.value));
  return std::string("fnv1a64:") + hex;
}

bool parseUint(std::string_view word, uint64_t& out) {
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && end == word.data() + word.size() && !word.empty();
}

// "none" or base64; false when it is neither.
bool parseStart(std::string_view word, std::optional<std::string>& out) {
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

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file, uintmax_t maxBytes) {
  platform::FileRead read = platform::ReadRegularFile(file, maxBytes);
  if (read.state != platform::FileReadState::Loaded) return std::nullopt;
  return std::move(read.bytes);
}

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

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::array<int, 256> value;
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
      if (pad || value[c] < 0) return std::nullopt;
      v = v << 6 | static_cast<uint32_t>(value[c]);
    }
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
  text += "# scores";
  for (float score : facts.scores) text += " " + FormatScoreText(score);
  return text + "\n";
}

bool ParseRecording(std::string text, Recording& out, std::string& error) {
  out = Recording{};
  bool seed = false, frames = false, save = false, prefs = false;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("# ", 0) != 0) continue;
    std::istringstream words(line.substr(2));
    std::string key, value;
    if (!(words >> key)) continue;
    const bool hasValue = static_cast<bool>(words >> value);
    auto bad = [&](const char* what) {
      error = "line " + std::to_string(number) + ": " + what;
      return false;
    };
    if (key == "seed") {
      if (!hasValue || !parseUint(value, out.seed)) return bad("expected \"# seed N\"");
      seed = true;
    } else if (key == "frames") {
      if (!hasValue || !parseUint(value, out.frames)) return bad("expected \"# frames N\"");
      frames = true;
    } else if (key == "version" && hasValue) {
      out.version = value;
    } else if (key == "content" && hasValue) {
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
      for (std::string word = value; hasValue && !word.empty(); word.clear(), words >> word) {
        float parsed = 0;
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), parsed);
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
  out.hasStart = save && prefs;
  out.text = std::move(text);
  return true;
}

}  // namespace velmora
