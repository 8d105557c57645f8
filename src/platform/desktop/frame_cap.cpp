#include "platform/desktop/frame_cap.h"

#include <algorithm>
#include <charconv>

#include "platform/core/log.h"
#include "platform/services/preferences.h"

namespace platform {

bool IsFrameCap(int fps) { return fps == 30 || fps == 40 || fps == 60; }

bool ParseFrameCap(std::string_view text, int& cap, std::string& error) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !IsFrameCap(value)) {
    error = "the frame cap must be 30, 40 or 60 frames per second";
    return false;
  }
  cap = value;
  return true;
}

int StoredFrameCap() {
  if (!Preferences::hasKey(kFrameCapPreference)) return 0;
  int stored = Preferences::getInt(kFrameCapPreference, 0);
  if (IsFrameCap(stored)) return stored;
  Log::warning("preference " + std::string(kFrameCapPreference) + " = " + std::to_string(stored) +
               " is not 30, 40 or 60; frames are not capped");
  return 0;
}

int CappedFrameRate(int target, int cap, int refreshRate) {
  int rate = target > 0 ? target : refreshRate;
  return cap > 0 ? std::min(rate, cap) : rate;
}

}  // namespace platform
