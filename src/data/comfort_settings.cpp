#include "data/comfort_settings.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <variant>

#include "data/comfort_fields.h"
#include "platform/core/log.h"
#include "platform/services/preferences.h"

namespace velmora {

namespace {

using platform::Preferences;

struct State {
  ComfortSettings settings;
  bool loaded = false;
  int revision = 0;
};

State& state() {
  static State s;
  return s;
}

void badValue(std::string_view key, std::string_view what, std::string_view fallback) {
  platform::Log::warning(std::string(key) + ": " + std::string(what) + ", using " + std::string(fallback));
}

// An int key within [lo, hi]; a missing key is the default without a word.
int readInt(std::string_view key, int lo, int hi, int fallback) {
  if (!Preferences::hasKey(key)) return fallback;
  const int v = Preferences::getInt(key, INT_MIN);
  if (v == INT_MIN) {
    badValue(key, "not a number", std::to_string(fallback));
    return fallback;
  }
  if (v < lo || v > hi) {
    badValue(key, std::to_string(v) + " is out of range " + std::to_string(lo) + ".." + std::to_string(hi),
             std::to_string(fallback));
    return fallback;
  }
  return v;
}

bool readBool(std::string_view key, bool fallback) { return readInt(key, 0, 1, fallback ? 1 : 0) == 1; }

ColorVision readVision(std::string_view key, ColorVision fallback) {
  if (!Preferences::hasKey(key)) return fallback;
  // A byte no word contains tells a value of the other type from an empty string.
  const std::string word = Preferences::getString(key, "\x01");
  if (const std::optional<ColorVision> v = ColorVisionFromName(word)) return *v;
  badValue(key, word == "\x01" ? "not a word" : "\"" + word + "\" is not a palette choice",
           std::string(ColorVisionName(fallback)));
  return fallback;
}

// What a row's member is stored as.
struct Reader {
  const ComfortField& field;
  bool operator()(bool fallback) const { return readBool(field.key, fallback); }
  int operator()(int fallback) const { return readInt(field.key, field.lo, field.hi, fallback); }
  ColorVision operator()(ColorVision fallback) const { return readVision(field.key, fallback); }
};

void store(std::string_view key, bool v) { Preferences::setInt(key, v ? 1 : 0); }
void store(std::string_view key, int v) { Preferences::setInt(key, v); }
void store(std::string_view key, ColorVision v) { Preferences::setString(key, ColorVisionName(v)); }

ComfortSettings load() {
  const ComfortSettings d;
  ComfortSettings s;
  for (const ComfortField& f : ComfortFields())
    std::visit([&](auto member) { s.*member = Reader{f}(d.*member); }, f.member);
  return s;
}

}  // namespace

const ComfortSettings& Comfort() {
  State& s = state();
  if (!s.loaded) ReloadComfort();
  return s.settings;
}

void ReloadComfort() {
  State& s = state();
  s.settings = load();
  s.loaded = true;
  ++s.revision;
}

void SetComfort(const ComfortSettings& wanted) {
  ComfortSettings v = wanted;
  for (const ComfortField& f : ComfortFields())
    if (auto* member = std::get_if<int ComfortSettings::*>(&f.member)) v.**member = std::clamp(v.**member, f.lo, f.hi);
  State& s = state();
  s.settings = v;
  s.loaded = true;
  ++s.revision;
  for (const ComfortField& f : ComfortFields()) std::visit([&](auto member) { store(f.key, v.*member); }, f.member);
  Preferences::saveAtEndOfFrame();  // a slider dragged over a frame is one write
}

int ComfortRevision() {
  Comfort();
  return state().revision;
}

ColorVision ColorVisionPreference() { return Comfort().palette; }

std::string_view ColorVisionLabel(ColorVision vision) {
  switch (vision) {
    case ColorVision::Standard: return "Standard";
    case ColorVision::Deuteranopia: return "Deuteranopia";
    case ColorVision::Protanopia: return "Protanopia";
    case ColorVision::Tritanopia: return "Tritanopia";
  }
  return "Standard";
}

namespace comfort {

float BloomIntensity() { return Comfort().reducedFlashing ? kReducedBloomIntensity : kBloomIntensity; }

float ColourFadeSeconds(float seconds) {
  return Comfort().reducedFlashing ? seconds / kReducedColourSpeed : seconds;
}

float ShakeStrength(float strength) { return Comfort().screenShake ? strength : 0.0f; }

}  // namespace comfort

}  // namespace velmora
