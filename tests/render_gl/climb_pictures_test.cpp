// A steady climb drawn frame by frame at 60 frames a second over 50 Hz physics: the avatar's
// picture moves evenly in the window, with no frame where it stalls. The pictures of the climb
// are kept (climb_<orientation>_<frame>.png) for a person to step through.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "flow/flow_fixture.h"
#include "render_gl/gl_fixture.h"
#include "render_gl/scene_probe.h"

namespace velmora::test {
namespace {

struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool empty() const { return x1 < x0; }
  bool overlaps(const DumpedElement& e) const {
    return !empty() && x0 < e.x + e.width && e.x < x1 && y0 < e.y + e.height && e.y < y1;
  }
};

// The pixels that differ plainly between two pictures of the same frame (the glow around a
// bright thing differs faintly, far out).
Box BoxOfDifference(const Picture& with, const Picture& without) {
  Box b;
  for (int y = 0; y < with.height; ++y)
    for (int x = 0; x < with.width; ++x)
      if (ColorDistance(with.at(x, y), without.at(x, y)) > 0.3f)
        b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
  return b;
}

const DumpedElement* Element(const std::vector<DumpedElement>& elements, const std::string& pathEnd) {
  for (const DumpedElement& e : elements)
    if (e.path.size() >= pathEnd.size() && e.path.compare(e.path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
      return &e;
  return nullptr;
}

// The mean pixel row of what differs between two pictures of the same frame: where the thing
// shown in one and hidden in the other is drawn.
std::optional<float> RowOfDifference(const Picture& with, const Picture& without) {
  double sum = 0;
  int n = 0;
  for (int y = 0; y < with.height; ++y)
    for (int x = 0; x < with.width; ++x)
      if (ColorDistance(with.at(x, y), without.at(x, y)) > 0.1f) sum += y, ++n;
  if (n < 20) return std::nullopt;
  return static_cast<float>(sum / n);
}

class ClimbPictures : public GlPictureTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ClimbPictures, TheAvatarMovesEvenlyInTheWindowFrameByFrame) {
  const bool landscape = GetParam();
  const int w = landscape ? 960 : 540, h = landscape ? 540 : 960;
  TempDir dir;
  FirstStartDone(dir.path());
  MainSceneOptions options;
  options.orientation = landscape ? 1 : 0;
  Game g(dir.path(), true, options);
  g.step(30);
  auto& input = platform::InputState::of(g.engine());
  input.mouseMove({static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f});
  input.mouseButton(0, true);
  g.startRun();
  // Low in the corridor's opening, so that the climb stays in the open.
  g.player().transform().setPosition({0, -1, 0});
  g.advance(0.4);  // a steady climb, the camera caught up with it

  platform::SceneObject* model = g.player().graphics.get();
  ASSERT_NE(model, nullptr);
  std::vector<float> rows;
  for (int frame = 0; frame < 8; ++frame) {
    const Picture with = render(*g.t, w, h);
    with.save(std::string("climb_") + (landscape ? "landscape_" : "portrait_") + std::to_string(frame));
    model->setActive(false);
    const Picture without = redraw(*g.t, w, h);
    model->setActive(true);
    const std::optional<float> row = RowOfDifference(with, without);
    ASSERT_TRUE(row) << "frame " << frame << ": the avatar is in the picture";
    rows.push_back(*row);
  }
  input.mouseButton(0, false);
  for (size_t i = 2; i < rows.size(); ++i) {
    const float step = rows[i] - rows[i - 1], before = rows[i - 1] - rows[i - 2];
    EXPECT_NEAR(step, before, 1.0f) << "frame " << i << ": moved " << step << " px after " << before << " px";
  }
}

// After a continue the resume screen and its countdown show the craft where the run goes on
// from and the HUD with the run's score, lives and coins; the button and the count stand clear
// of the craft.
TEST_P(ClimbPictures, TheResumeScreenShowsTheCraftAndTheHUD) {
  const bool landscape = GetParam();
  const int w = landscape ? 960 : 540, h = landscape ? 540 : 960;
  const std::string o = landscape ? "landscape" : "portrait";
  TempDir dir;
  FirstStartDone(dir.path());
  MainSceneOptions options;
  options.orientation = landscape ? 1 : 0;
  Game g(dir.path(), true, options);
  g.step(30);
  g.gm().playerData.keys = 1;
  g.startRun();
  g.advance(0.5);
  g.crash();
  g.advance(0.5);
  g.gm()._ContinueWithKeyButton();
  g.advance(0.6);  // the continue dialog has folded away

  platform::SceneObject* model = g.player().graphics.get();
  ASSERT_NE(model, nullptr);
  for (const char* stage : {"button", "countdown"}) {
    SCOPED_TRACE(stage);
    if (std::string(stage) == "countdown") {
      g.gm()._ResumeGameButton();
      g.advance(1.2);
    }
    const Picture with = render(*g.t, w, h);
    with.save("resume_" + o + "_" + stage);
    model->setActive(false);
    const Picture without = redraw(*g.t, w, h);
    model->setActive(true);
    const Box craft = BoxOfDifference(with, without);
    ASSERT_FALSE(craft.empty()) << "the craft is in the picture";
    const std::vector<DumpedElement> elements = DumpedElements(g.engine());
    const DumpedElement* score = Element(elements, "GameHUD/Score");
    ASSERT_NE(score, nullptr) << "the HUD shows";
    EXPECT_EQ(score->text, "1.5") << "with the run's score";
    const DumpedElement* control = Element(elements, std::string(stage) == "button" ? "ResumeButton" : "ResumeTimer");
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(craft.overlaps(*control)) << "craft at " << craft.x0 << "," << craft.y0 << "-" << craft.x1 << ","
                                           << craft.y1 << ", control at " << control->x << "," << control->y;
  }
}

// A challenge done in flight: its popup, headed, in the band below the HUD.
TEST_P(ClimbPictures, AChallengePopupInFlightStandsBelowTheHUD) {
  const bool landscape = GetParam();
  const int w = landscape ? 960 : 540, h = landscape ? 540 : 960;
  TempDir dir;
  FirstStartDone(dir.path());
  MainSceneOptions options;
  options.orientation = landscape ? 1 : 0;
  Game g(dir.path(), true, options);
  g.step(30);
  g.startRun();
  g.gm().ChallengePopupNotify("Collect 10 coins");
  g.advance(1.0);
  const Picture p = render(*g.t, w, h);
  p.save(std::string("popup_") + (landscape ? "landscape" : "portrait"));
  const std::vector<DumpedElement> elements = DumpedElements(g.engine());
  const DumpedElement* heading = Element(elements, "ChallengePopup/Heading");
  const DumpedElement* score = Element(elements, "GameHUD/Score");
  ASSERT_TRUE(heading && score);
  EXPECT_EQ(heading->text, "Challenge complete");
  EXPECT_GE(heading->y, score->y + score->height) << "below the score";
}

INSTANTIATE_TEST_SUITE_P(Orientations, ClimbPictures, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Landscape" : "Portrait"; });

}  // namespace
}  // namespace velmora::test
