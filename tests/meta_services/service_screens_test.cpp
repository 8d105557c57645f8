// The game service's two screens as the main scene opens them: the game's panel, rows and
// button, an icon of its own for each achievement, the locked ones greyed with their goal, and
// everything inside the window in either orientation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "meta/achievement_definitions.h"
#include "platform/ui/game_service_panel.h"
#include "platform/ui/ui.h"
#include "services_fixture.h"
#include "ui/layouts/layout_kit.h"

namespace velmora::test {
namespace {

using platform::Color;
using platform::FindByPath;
using platform::GameServicePanel;
using platform::Image;
using platform::Text;
using platform::Transform;

// Opens the leaderboards and the achievements from the main scene and inspects the objects they
// build, by path, colour, sprite name and rectangle. The tests prepare the save file first, start
// the game on it, set the Main state, open a screen and step a frame before looking. The helpers
// turn a path into an object, image or text, and the colour helpers compare with a tolerance
// instead of exactly. At most one screen is looked at at a time, closed with back() before the
// next one opens.
struct ServiceScreens : ServicesTest {
  Transform& at(const std::string& path) {
    GameServicePanel* panel = GameServicePanel::current();
    Transform* t = panel ? FindByPath(panel->transform(), path) : nullptr;
    // Throws with the path in the message, so a missing object fails the test by name instead of
    // through a null pointer.
    if (!t) throw std::runtime_error("no " + path);
    return *t;
  }
  const Image& image(const std::string& path) { return *at(path).gameObject()->getComponent<Image>(); }
  std::string text(const std::string& path) {
    const Text* label = at(path).gameObject()->getComponent<Text>();
    return label ? label->text() : "(no text at " + path + ")";
  }
  static float distance(Color a, Color b) {
    // The largest difference in a single channel, alpha included: 0.20 against 0.25 in red, with
    // the rest equal, gives 0.05.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
  }
  static float saturation(Color c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    // The spread of the channels relative to the brightest: (1.0, 0.8, 0.2) gives 0.8 and an even
    // grey gives 0. Black is answered apart, as it would divide by zero.
    return hi <= 0 ? 0 : (hi - lo) / hi;
  }
  static std::string row(size_t i) { return "Window/List/Viewport/Content/Achievement_" + std::to_string(i); }
};

TEST_F(ServiceScreens, BothScreensWearTheGamesPanelRowsAndButton) {
  firstStartDone();
  Game& g = start();
  g.gm().currentGameState = GameState::Main;
  for (void (GameManager::*open)() : {&GameManager::_OpenLeaderboardsMenu, &GameManager::_OpenAchievementsMenu}) {
    (g.gm().*open)();
    g.step();
    ASSERT_TRUE(GameServicePanel::isOpen());
    const Image& window = image("Window");
    EXPECT_LT(distance(window.color(), layout::palette::kPanel), 0.01f) << "the game's panel grey, not a navy";
    EXPECT_EQ(window.sprite(), "Sprites/UI/RoundedPanel");
    const Image& close = image("Window/CloseButton");
    EXPECT_LT(distance(close.color(), layout::palette::kAccent), 0.01f) << "the game's accent button";
    EXPECT_EQ(close.sprite(), "Sprites/UI/RoundedButton");
    EXPECT_LT(distance(at("Window/CloseButton/Label").gameObject()->getComponent<Text>()->color(),
                            layout::palette::kDark),
              0.01f);
    // The two screens name their rows differently, so a label found under Best_0 tells that the
    // leaderboards are open.
    const std::string first = GameServicePanel::current()->label("Best_0", "Title") ? "Best_0" : "Achievement_0";
    const Image& rowImage = image("Window/List/Viewport/Content/" + first);
    EXPECT_EQ(rowImage.sprite(), "Sprites/UI/RoundedButton") << first << " is a rounded row";
    g.back();
  }
}

TEST_F(ServiceScreens, EachAchievementHasItsOwnIconAndTheLockedOnesAreGreyWithTheirGoal) {
  firstStartDone();
  // Must come before start(): it closes a running game and writes the file that the next start
  // reads.
  editSave([](PlayerData& r) {
    r.totalGamesPlayed = 30;  // earns "25 games played" only
    r.highScore = 60;         // and "Score 50"
  });
  Game& g = start();
  g.gm().currentGameState = GameState::Main;
  // Hands the record to the service before the screen opens, so the rows have progress to show.
  services().AchievementManager(g.gm().playerData);
  g.step(2);
  g.gm()._OpenAchievementsMenu();
  g.step();
  ASSERT_TRUE(GameServicePanel::isOpen());

  const auto definitions = AchievementDefinitions();
  ASSERT_EQ(definitions.size(), 9u);
  std::set<std::string> pictograms;
  for (size_t i = 0; i < definitions.size(); ++i) {
    SCOPED_TRACE(std::string(definitions[i].title));
    // Worked out from the record above: a threshold of 25 games is within 30 and a score of 50
    // within 60, while goals of the remaining kind count as locked.
    const bool unlocked = definitions[i].goal == AchievementGoal::GamesPlayed ? definitions[i].threshold <= 30
                          : definitions[i].goal == AchievementGoal::BestScore ? definitions[i].threshold <= 60
                                                                              : false;
    EXPECT_EQ(text(row(i) + "/Title"), definitions[i].title);
    const std::string state = text(row(i) + "/State");
    // rfind from position 0 is a starts-with test; whatever follows the prefix is left open.
    EXPECT_EQ(state.rfind(unlocked ? "Unlocked 20" : "Locked", 0), 0u) << state;
    EXPECT_EQ(text(row(i) + "/Goal"), definitions[i].description) << "the goal stands under the title";
    Transform& icon = at(row(i) + "/Icon");
    // Guards the child(0) and child(2) lookups below, since a failed ASSERT leaves the test.
    ASSERT_GE(icon.childCount(), 3) << "a drawn icon, not one disc";
    const Color medal = icon.child(0)->gameObject()->getComponent<Image>()->color();
    const bool hasLock = FindByPath(icon, "Lock") != nullptr;
    EXPECT_EQ(hasLock, !unlocked) << "a padlock on the locked ones only";
    if (unlocked) {
      EXPECT_GT(saturation(medal), 0.4f) << "an unlocked medal is in colour";
    } else {
      EXPECT_LT(saturation(medal), 0.1f) << "a locked medal is grey";
      EXPECT_LT(saturation(at(row(i) + "/Title").gameObject()->getComponent<Text>()->color()), 0.1f);
    }
    // The pictogram (child 2) names the goal; the badge shows the threshold.
    pictograms.insert(icon.child(2)->gameObject()->name());
    EXPECT_EQ(text(row(i) + "/Icon/Badge/Label"), std::to_string(definitions[i].threshold));
  }
  // Nine icons collapse to three names in the set, so achievements with the same kind of goal
  // share a pictogram and the badge tells them apart.
  EXPECT_EQ(pictograms.size(), 3u) << "scores, games and power-ups each have a pictogram of their own";
  EXPECT_EQ(text("Window/Summary"), "2 of 9 unlocked");
  // The loop compares rows with the definitions; this pins one row's wording and place to a
  // literal.
  EXPECT_EQ(text(row(4) + "/Goal"), "Play 25 games");
}

TEST_F(ServiceScreens, EveryPartOfBothScreensStaysInsideTheWindowInEitherOrientation) {
  firstStartDone();
  Game& g = start();
  g.gm().currentGameState = GameState::Main;
  for (platform::Vector2 screen : {platform::Vector2{540, 960}, platform::Vector2{960, 540}}) {
    // Set before the screen opens, so it is laid out for this size.
    platform::UISystem::of(g.engine()).setScreenSize(screen);
    for (void (GameManager::*open)() : {&GameManager::_OpenLeaderboardsMenu, &GameManager::_OpenAchievementsMenu}) {
      (g.gm().*open)();
      g.step();
      ASSERT_TRUE(GameServicePanel::isOpen());
      // The first row's object name labels the trace; at() throws here if the list has no rows.
      const std::string screenName = image("Window/List/Viewport/Content/" +
                                           std::string(GameServicePanel::current()->label("Best_0", "Title")
                                                           ? "Best_0"
                                                           : "Achievement_0"))
                                         .gameObject()
                                         ->name();
      SCOPED_TRACE(screenName + " at " + std::to_string(screen.x) + "x" + std::to_string(screen.y));
      const platform::Rect window = platform::RectTransform::find(&at("Window"))->worldRect();
      const platform::Rect list = platform::RectTransform::find(&at("Window/List/Viewport"))->worldRect();
      // Half a unit of slack, here and below, absorbs rounding in the layout.
      EXPECT_GE(window.x, -0.5f);
      EXPECT_GE(window.y, -0.5f);
      EXPECT_LE(window.x + window.width, screen.x + 0.5f);
      EXPECT_LE(window.y + window.height, screen.y + 0.5f);
      const platform::Rect rows = platform::RectTransform::find(&at("Window/List/Viewport/Content"))->worldRect();
      // A list 400 high needs rows of at least 300 in total.
      EXPECT_GE(rows.height, list.height * 0.75f) << "the window is as tall as its rows, not half empty";
      int visibleRows = 0;
      // Walks the whole tree below the window with an explicit stack.
      std::vector<Transform*> todo{&at("Window")};
      while (!todo.empty()) {
        Transform* t = todo.back();
        todo.pop_back();
        // Children are pushed before the skip below, so those of an object without a rectangle are
        // still visited.
        for (int c = 0; c < t->childCount(); ++c) todo.push_back(t->child(c));
        auto* rt = platform::RectTransform::find(t);
        if (!rt || t == &at("Window")) continue;
        const platform::Rect r = rt->worldRect();
        const std::string& name = t->gameObject()->name();
        bool inRows = false;
        // Climbs to the root, so parts at any depth inside a row count. Content is not its own
        // ancestor, which is why its name is tested separately below.
        for (Transform* p = t->parent(); p; p = p->parent()) inRows |= p->gameObject()->name() == "Content";
        const bool isRow = name.rfind("Achievement_", 0) == 0 || name.rfind("Best_", 0) == 0;
        // A row counts only when its full height lies inside the viewport; one cut by the edge
        // does not.
        if (isRow && r.y >= list.y - 0.5f && r.y + r.height <= list.y + list.height + 0.5f) ++visibleRows;
        // Rows scrolled out of the list are clipped by it; only their width must fit.
        EXPECT_GE(r.x, window.x - 0.5f) << name;
        EXPECT_LE(r.x + r.width, window.x + window.width + 0.5f) << name;
        if (inRows || name == "Content") continue;
        EXPECT_GE(r.y, window.y - 0.5f) << name;
        EXPECT_LE(r.y + r.height, window.y + window.height + 0.5f) << name;
      }
      EXPECT_GE(visibleRows, 3) << "rows in view, not a blank list";
      g.back();
    }
  }
}

}  // namespace
}  // namespace velmora::test
