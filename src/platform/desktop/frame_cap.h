#pragma once
// Frame caps for handhelds: 30, 40 or 60 frames per second, from --fps-cap or the preference
// "fpsCap" (absent: no cap). The cap sits on top of the rate the game asks for (the graphics
// setting's own rule): frames are paced to the lower of the two.

#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kFrameCapPreference = "fpsCap";

bool IsFrameCap(int fps);  // 30, 40 or 60
// "30", "40" or "60". False with a one-line reason otherwise.
bool ParseFrameCap(std::string_view text, int& cap, std::string& error);
// The stored cap, 0 when there is none. A stored value that is no cap is ignored and logged.
int StoredFrameCap();
// Frames per second to pace to: the game's target (<= 0: none asked for, the display's
// refresh rate stands in) limited by the cap (0: none).
int CappedFrameRate(int target, int cap, int refreshRate);

}  // namespace platform
