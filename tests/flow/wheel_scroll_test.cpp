// The mouse wheel in the real main scene: it scrolls the shop's cards under the cursor, from
// the first row to the last and back, and presses nothing on the way.

#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"

namespace velmora::test {
namespace {

TEST(WheelScroll, TheWheelScrollsTheShopsCardsUnderTheCursor) {
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  g.gm()._OpenShop();
  platform::SceneObject* items = g.engine().find("Items");
  ASSERT_NE(items, nullptr);
  auto* list = items->getComponent<platform::ScrollRect>();
  ASSERT_NE(list, nullptr);
  // The panel slides in: wait until it rests.
  auto centre = [&] { return list->viewRect().worldRect().center(); };
  platform::Vector2 at = centre();
  for (int i = 0; i < 300; ++i) {
    g.step();
    if (centre() == at) break;
    at = centre();
  }
  platform::Graphic* hit = platform::UISystem::of(g.engine()).raycast(at);
  ASSERT_TRUE(hit && hit->gameObject()->getComponentInParent<platform::ScrollRect>() == list) << "the cards are shown";
  ASSERT_GT(list->contentBounds().height, list->viewBounds().height + 1) << "more cards than fit";
  const float top = list->content()->anchoredPosition().y;
  const GameState state = g.gm().currentGameState;

  platform::InputState& in = platform::InputState::of(g.engine());
  in.mouseMove(at);
  auto turn = [&](float notches) {
    in.mouseWheel({0, notches});
    g.step();
  };
  turn(-1);
  EXPECT_GT(list->content()->anchoredPosition().y, top) << "turned towards the player: further down the cards";
  turn(-60);
  EXPECT_NEAR(list->verticalNormalizedPosition(), 0, 1e-3f) << "stopped at the last row";
  turn(60);
  EXPECT_NEAR(list->content()->anchoredPosition().y, top, 0.01f) << "and back at the first";
  EXPECT_EQ(g.gm().currentGameState, state) << "scrolling pressed nothing";

  in.mouseMove({at.x, 5});  // below the list, over the shop's buttons
  turn(-1);
  EXPECT_NEAR(list->content()->anchoredPosition().y, top, 0.01f) << "the wheel away from the list leaves it";
}

}  // namespace
}  // namespace velmora::test
