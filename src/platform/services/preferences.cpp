#include "platform/services/preferences.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <system_error>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/core/file_read.h"
#include "platform/core/log.h"
#include "platform/core/pending_write.h"
#include "platform/services/atomic_file.h"
#include "platform/services/paths.h"

namespace platform {

namespace fs = std::filesystem;
using nlohmann::json;

// File form: one JSON object, key -> value. An int is a JSON integer; a string is a JSON
// string, or {"hex": "..."} when its bytes are not valid UTF-8 (JSON text cannot carry them).
// A key that is not valid UTF-8, or that starts with the marker, is written as marker + hex.
namespace {

constexpr std::string_view kHexKeyMarker = "%hex:";
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;  // far beyond any real store

using Value = std::variant<int32_t, std::string>;

struct Store {
  std::map<std::string, Value, std::less<>> values;
  fs::path file;
  unsigned rootGeneration = 0;
  bool loaded = false;
  bool dirty = false;
  bool blocked = false;        // the file could not be read: never written over this session
  bool refusalLogged = false;  // a refused save is logged once
};

Store& store() {
  static Store s;
  return s;
}

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF): at least as strict
// as the JSON writer, so a string that passes here never makes it throw.
bool isValidUtf8(std::string_view s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int len;
    uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07;
    else return false;
    if (n - i < static_cast<size_t>(len)) return false;
    for (int k = 1; k < len; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
    if (cp >= 0xD800 && cp <= 0xDFFF) return false;
    i += len;
  }
  return true;
}

std::string toHex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

bool fromHex(std::string_view hex, std::string& out) {
  if (hex.size() % 2 != 0) return false;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  out.clear();
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>((hi << 4) | lo);
  }
  return true;
}

std::string encodeKey(std::string_view key) {
  if (isValidUtf8(key) && !key.starts_with(kHexKeyMarker)) return std::string(key);
  return std::string(kHexKeyMarker) + toHex(key);
}

bool decodeKey(const std::string& stored, std::string& key) {
  if (!stored.starts_with(kHexKeyMarker)) {
    key = stored;
    return true;
  }
  return fromHex(std::string_view(stored).substr(kHexKeyMarker.size()), key);
}

json encodeValue(const Value& v) {
  if (const auto* i = std::get_if<int32_t>(&v)) return *i;
  const auto& s = std::get<std::string>(v);
  if (isValidUtf8(s)) return s;
  return json{{"hex", toHex(s)}};
}

bool decodeValue(const json& j, Value& out) {
  if (j.is_number_integer()) {
    // Unsigned JSON numbers are stored separately by the parser; both must fit in 32 bits.
    if (j.is_number_unsigned()) {
      auto u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
      out = static_cast<int32_t>(u);
      return true;
    }
    auto i = j.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(i);
    return true;
  }
  if (j.is_string()) {
    out = j.get<std::string>();
    return true;
  }
  if (j.is_object() && j.size() == 1 && j.contains("hex") && j["hex"].is_string()) {
    std::string bytes;
    if (!fromHex(j["hex"].get_ref<const std::string&>(), bytes)) return false;
    out = std::move(bytes);
    return true;
  }
  return false;
}

// Reads the file into `values`. Returns an empty string on success (a missing file is a
// success: a fresh store), otherwise what is wrong with it; *unreadable says the file could not
// be got at, so nothing is known about its bytes.
std::string readStore(const fs::path& file, std::map<std::string, Value, std::less<>>& values, bool* unreadable) {
  *unreadable = false;
  FileRead read = ReadRegularFile(file, kMaxFileBytes);
  switch (read.state) {
    case FileReadState::Absent: return "";
    case FileReadState::Unreadable: *unreadable = true; return "could not be read (" + read.error + ")";
    case FileReadState::TooLarge: return "is too large (" + std::to_string(read.size) + " bytes)";
    case FileReadState::Loaded: break;
  }
  json root = json::parse(read.bytes, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return "is not valid JSON";
  if (!root.is_object()) return "does not hold a JSON object";
  for (const auto& [storedKey, stored] : root.items()) {
    std::string key;
    Value value;
    if (!decodeKey(storedKey, key)) return "has a malformed key \"" + storedKey + "\"";
    if (!decodeValue(stored, value)) return "has a value of an unknown form under \"" + storedKey + "\"";
    values.insert_or_assign(std::move(key), std::move(value));
  }
  return "";
}

void load(Store& s) {
  s.values.clear();
  s.dirty = false;
  s.loaded = true;
  s.blocked = false;
  s.refusalLogged = false;
  s.rootGeneration = Paths::rootGeneration();
  s.file = Paths::configPath() / "prefs.json";
  // Saves are synchronous: a temporary beside the file now was left by a killed process.
  RemoveInterruptedWritesLogged(s.file, "preferences");
  bool unreadable = false;
  std::string problem = readStore(s.file, s.values, &unreadable);
  if (problem.empty()) return;
  s.values.clear();
  if (unreadable) {
    // It may hold good settings: leave it where it is, as the save file is left.
    s.blocked = true;
    Log::error("preferences: " + s.file.string() + " " + problem +
               "; it is left in place and this session will not save over it; starting with empty preferences");
    return;
  }
  // Keep the damaged file for a post-mortem; the next save starts a fresh one.
  fs::path kept = MoveAside(s.file, kDamagedAside).value_or(fs::path());
  if (kept.empty()) {
    s.blocked = true;
    Log::error("preferences: " + s.file.string() + " " + problem +
               "; it could not be moved aside, starting with empty preferences and not saving over it");
  } else {
    Log::error("preferences: " + s.file.string() + " " + problem + "; kept as " + kept.string() +
               ", starting with empty preferences");
  }
}

// The file's text for what the store holds; false when it cannot be encoded.
bool encodeStore(const Store& s, std::string& text) {
  json root = json::object();
  for (const auto& [key, value] : s.values) root[encodeKey(key)] = encodeValue(value);
  try {
    text = root.dump(2) + "\n";
  } catch (const json::exception& e) {  // not expected: every string is checked above
    Log::error(std::string("preferences: cannot encode: ") + e.what());
    return false;
  }
  return true;
}

bool saveNow(Store& s) {
  if (!s.dirty) return true;
  if (s.blocked) {
    if (!s.refusalLogged) Log::warning("preferences: not saved: " + s.file.string() + " could not be read at start");
    s.refusalLogged = true;
    return false;
  }
  std::string text;
  if (!encodeStore(s, text)) return false;
  std::error_code ec;
  fs::create_directories(s.file.parent_path(), ec);
  std::string error;
  if (!FileHolds(s.file, text) && !WriteFileAtomically(s.file, text, &error)) {
    Log::error("preferences: not saved: " + error);
    return false;
  }
  s.dirty = false;
  return true;
}

class PreferencesFlush final : public EngineSystem {
 public:
  void applicationQuit(Engine&) override { Preferences::save(); }
};

// Any use of the store makes sure the running engine will flush it when the application quits.
Store& open() {
  if (Engine* e = Engine::current()) Preferences::attach(*e);
  Store& s = store();
  if (!s.loaded) {
    load(s);
  } else if (s.rootGeneration != Paths::rootGeneration()) {
    // The data root moved: unsaved writes belong to the old store, so they go there first.
    saveNow(s);
    load(s);
  }
  return s;
}

}  // namespace

bool Preferences::hasKey(std::string_view key) {
  Store& s = open();
  return s.values.find(key) != s.values.end();
}

int Preferences::getInt(std::string_view key, int defaultValue) {
  Store& s = open();
  auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  const auto* i = std::get_if<int32_t>(&it->second);
  return i ? *i : defaultValue;
}

void Preferences::setInt(std::string_view key, int value) {
  Store& s = open();
  auto it = s.values.find(key);
  if (it != s.values.end()) {
    if (const auto* i = std::get_if<int32_t>(&it->second); i && *i == value) return;
    it->second = static_cast<int32_t>(value);
  } else {
    s.values.emplace(std::string(key), static_cast<int32_t>(value));
  }
  s.dirty = true;
}

std::string Preferences::getString(std::string_view key, std::string_view defaultValue) {
  Store& s = open();
  auto it = s.values.find(key);
  if (it == s.values.end()) return std::string(defaultValue);
  const auto* str = std::get_if<std::string>(&it->second);
  return str ? *str : std::string(defaultValue);
}

void Preferences::setString(std::string_view key, std::string_view value) {
  Store& s = open();
  auto it = s.values.find(key);
  if (it != s.values.end()) {
    if (const auto* str = std::get_if<std::string>(&it->second); str && *str == value) return;
    it->second = std::string(value);
  } else {
    s.values.emplace(std::string(key), std::string(value));
  }
  s.dirty = true;
}

void Preferences::deleteKey(std::string_view key) {
  Store& s = open();
  auto it = s.values.find(key);
  if (it == s.values.end()) return;
  s.values.erase(it);
  s.dirty = true;
}

void Preferences::save() { saveNow(open()); }

void Preferences::saveAtEndOfFrame() {
  static PendingWrite pending([] { Preferences::save(); });
  pending.request();
}

void Preferences::reload() {
  if (Engine* e = Engine::current()) attach(*e);
  load(store());
}

void Preferences::attach(Engine& engine) {
  if (!engine.system<PreferencesFlush>()) engine.addSystem(std::make_unique<PreferencesFlush>());
}

bool Preferences::dirty() { return store().dirty; }

std::optional<std::string> Preferences::text() {
  std::string text;
  if (!encodeStore(open(), text)) return std::nullopt;
  return text;
}

}  // namespace platform
