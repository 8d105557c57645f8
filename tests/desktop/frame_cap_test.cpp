// Frame caps for handhelds: 30, 40 or 60 from the command line or the preference store, on
// top of the graphics setting's own rate (the lower wins); anything else is refused.

#include <string>

#include "desktop_fixture.h"
#include "platform/desktop/frame_cap.h"
#include "platform/services/paths.h"
#include "platform/services/preferences.h"
#include "support/test_engine.h"

namespace velmora::test {
namespace {

using platform::CappedFrameRate;
using platform::ParseFrameCap;

// Covers the frame cap in three layers: the parser for its text, the arithmetic that sets it
// against the game's rate, and a window that takes it from its options or the stored preference.
// The first two are plain calls with no state between cases. The window test works on process-wide
// preferences, so it moves the data root to a temporary folder and reloads before it stores
// anything, then builds a new Desktop for each source of the cap.
TEST(FrameCap, OnlyThirtyFortyAndSixtyAreCaps) {
  for (const auto& [text, cap] : {std::pair{"30", 30}, std::pair{"40", 40}, std::pair{"60", 60}}) {
    int got = 0;
    std::string error;
    EXPECT_TRUE(ParseFrameCap(text, got, error)) << text;
    EXPECT_EQ(got, cap) << text;
  }
  for (const char* bad : {"", "0", "45", "120", "-30", "30.0", "30fps", " 30", "sixty", "9999999999999"}) {
    // Starts at a value that is no cap, so a parser that stored the leading 30 of "30fps" before
    // refusing it would show.
    int got = 7;
    std::string error;
    EXPECT_FALSE(ParseFrameCap(bad, got, error)) << "\"" << bad << "\"";
    EXPECT_EQ(got, 7) << "\"" << bad << "\" leaves the cap alone";
    EXPECT_NE(error.find("30, 40 or 60"), std::string::npos) << error;
  }
}

TEST(FrameCap, TheLowerOfTheGamesRateAndTheCapWins) {
  struct Case {
    int target, cap, refresh, paced;
    const char* name;
  };
  // A cap of 0 means none, and a target of -1 means the screen's refresh stands in, so a bare
  // minimum of the raw numbers would be wrong. {-1, 30, 90} first becomes 90 and then min(90, 30)
  // = 30.
  const Case cases[] = {
      {60, 0, 60, 60, "no cap: the game's rate"},
      {30, 0, 144, 30, "no cap, low graphics"},
      {144, 40, 144, 40, "high graphics on a fast screen, capped"},
      {30, 40, 60, 30, "low graphics is already below the cap"},
      {60, 60, 60, 60, "the same"},
      {-1, 0, 90, 90, "nothing asked for: the screen's rate"},
      {-1, 30, 90, 30, "nothing asked for, capped"},
  };
  for (const Case& c : cases) EXPECT_EQ(CappedFrameRate(c.target, c.cap, c.refresh), c.paced) << c.name;
}

TEST(FrameCap, TheWindowPacesToTheOptionOrElseTheStoredPreference) {
  TempDir dir;
  platform::Paths::setDataRoot(dir.path());
  platform::Preferences::reload();
  platform::Preferences::setInt(platform::kFrameCapPreference, 40);
  {
    Desktop d;  // no option: the preference
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.window->frameCap(), 40);
    platform::Application::setTargetFrameRate(60);
    // The budget is seconds per frame, so the lower rate gives the longer one: 60 against a cap of
    // 40 is 0.025 s.
    EXPECT_DOUBLE_EQ(d.window->frameBudget(), 1.0 / 40);
    platform::Application::setTargetFrameRate(30);
    EXPECT_DOUBLE_EQ(d.window->frameBudget(), 1.0 / 30) << "the graphics setting's lower rate wins";
  }
  {
    platform::WindowOptions options;
    options.frameCap = 30;  // --fps-cap 30
    Desktop d(options);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.window->frameCap(), 30) << "the command line beats the preference";
  }
  platform::Preferences::setInt(platform::kFrameCapPreference, 45);
  {
    Desktop d;
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.window->frameCap(), 0) << "a stored value that is no cap is ignored";
  }
  platform::Preferences::deleteKey(platform::kFrameCapPreference);
  {
    Desktop d;
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.window->frameCap(), 0) << "default: no cap";
  }
  platform::Preferences::reload();
}

}  // namespace
}  // namespace velmora::test
