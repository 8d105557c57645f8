// A large interface in a wide window: each panel opens whole across the window (its close
// button on screen and pressable without scrolling), clear of the currency strip, and the
// shop's scroll bar is wide enough to see and to drag. Upright, a panel the window cannot hold
// across narrows, and comes back as made once the interface is smaller or the window turns.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/automation/ui_dump.h"
#include "platform/ui/ui_system.h"
#include "screens_fixture.h"
#include "ui/widget_refs.h"

namespace {

using namespace screens;

// An element's rect copied out of the dump. With found false the numbers are zeros and mean
// nothing, so check found before using them.
struct Drawn {
  float x = 0, y = 0, w = 0, h = 0;
  bool found = false, clickable = false;
  float right() const { return x + w; }
  float bottom() const { return y + h; }
};

// Returns a copy, not a pointer into the dump, so it can be called on a temporary dump and the
// result kept while later dumps are made.
Drawn Find(const nlohmann::json& dump, const std::string& path) {
  for (const auto& e : dump["elements"])
    if (e["path"] == path) {
      const auto& r = e["rect"];
      return {r["x"].get<float>(), r["y"].get<float>(), r["width"].get<float>(), r["height"].get<float>(), true,
              e["clickable"].get<bool>()};
    }
  return {};
}

// One row per panel under test. The two paths are those of the interface dump, and the first part
// of the close path also names the canvas the panel lives in.
struct Panel {
  const char* name;
  std::function<void(Screens&)> open;
  const char* close;  // the control that closes it
  const char* title;
};

const Panel kPanels[] = {
    {"settings", [](Screens& s) { s.ui->SetupSettingMenu(s.game->record); }, "SettingsMenuCanvas/SettingsMenu/Close",
     "SettingsMenuCanvas/SettingsMenu/Title"},
    {"profile", [](Screens& s) { s.ui->SetupProfileScreen(s.game->record); }, "ProfileMenuCanvas/ProfileMenu/Close",
     "ProfileMenuCanvas/ProfileMenu/Title"},
    {"shop", [](Screens& s) { s.ui->SetupShopMenu(); }, "ShopMenuCanvas/ShopMenu/Close", "ShopMenuCanvas/ShopMenu/Title"},
    {"challenges", [](Screens& s) { s.ui->SetupChallengesMenu(); }, "ChallengesMenuCanvas/ChallengesMenu/Close",
     "ChallengesMenuCanvas/ChallengesMenu/Title"},
    {"help",
     [](Screens& s) {
       // Help is opened from within the settings, so the settings are set up first and the help
       // panel is then laid over them.
       s.ui->SetupSettingMenu(s.game->record);
       s.ui->SetupHelpPanel();
     },
     "HelpPanelCanvas/HelpPanel/Close", "HelpPanelCanvas/HelpPanel/Title"},
    {"accessibility",
     [](Screens& s) {
       // As with help, this panel opens over the settings.
       s.ui->SetupSettingMenu(s.game->record);
       s.ui->SetupAccessibilityPanel();
     },
     "AccessibilityPanelCanvas/AccessibilityPanel/Close", "AccessibilityPanelCanvas/AccessibilityPanel/Title"},
};

// Opens every panel at 150 % in three window sizes and checks that its close button is fully
// inside the window, takes a press and is at least 44 pixels wide, that no control reaches past
// the sides, and that the strip covers neither title nor close button. Nothing is scrolled before
// the checks.
TEST(LargeInterface, AWidePanelOpensWholeAcrossTheWindowWithItsCloseButtonInReach) {
  for (const Vector2 window : {Vector2{960, 540}, Vector2{1920, 1080}, Vector2{1024, 768}})
    for (const Panel& panel : kPanels) {
      Screens s(true, window);
      // The scale is set and one frame stepped before any menu is set up, so the panels open into
      // a layout already made for the larger interface.
      platform::UISystem::of(s.t.engine()).setInterfaceScale(1.5f);
      s.t.step();
      s.ui->SetupMainMenu(s.game->record);
      panel.open(s);
      s.t.advance(0.65);
      const nlohmann::json dump = platform::DumpInterface(s.t.engine());
      const std::string where = std::string(panel.name) + " at " + std::to_string(int(window.x)) + "x" +
                                std::to_string(int(window.y)) + ": ";
      const Drawn close = Find(dump, panel.close);
      ASSERT_TRUE(close.found) << where << "no close button on screen";
      EXPECT_TRUE(close.clickable) << where << "the close button takes the press";
      EXPECT_GE(close.x, 0) << where;
      EXPECT_LE(close.right(), window.x) << where;
      EXPECT_GE(close.y, 0) << where;
      EXPECT_LE(close.bottom(), window.y) << where;
      EXPECT_GE(close.w, 44) << where;
      // Keeps the path up to and including the first slash: "ShopMenuCanvas/ShopMenu/Close" gives
      // "ShopMenuCanvas/". The slash stops the prefix from matching another canvas whose name
      // merely begins the same way.
      const std::string layer = std::string(panel.close).substr(0, std::string(panel.close).find('/') + 1);
      for (const auto& e : dump["elements"])
        if (e["pressable"].get<bool>() && e["path"].get<std::string>().rfind(layer, 0) == 0) {
          const std::string path = e["path"];
          EXPECT_FALSE(e["beyondSides"].get<bool>()) << where << path << " reaches past the window's sides";
        }
      const Drawn title = Find(dump, panel.title);
      const Drawn strip = Find(dump, "CurrencyPanelCanvas/CurrencyPanel");
      // The check applies only where both are listed. Two rects are apart when one ends before the
      // other begins on either axis: a title ending at x = 400 is clear of a strip starting at
      // 410, whatever their heights.
      if (title.found && strip.found) {
        const bool apart = title.right() <= strip.x || strip.right() <= title.x || title.bottom() <= strip.y ||
                           strip.bottom() <= title.y;
        EXPECT_TRUE(apart) << where << "the currency strip covers the title";
        const bool closeApart = close.right() <= strip.x || strip.right() <= close.x ||
                                close.bottom() <= strip.y || strip.bottom() <= close.y;
        EXPECT_TRUE(closeApart) << where << "the currency strip covers the close button";
      }
    }
}

TEST(LargeInterface, TheShopScrollBarIsSeenAndDragged) {
  struct Row {
    bool landscapeMode;
    Vector2 window;
    float scale;
  };
  const Row rows[] = {{true, {960, 540}, 1.5f},  {true, {960, 540}, 1.0f},  {true, {960, 540}, 0.8f},
                      {false, {540, 960}, 1.5f}, {false, {540, 960}, 1.0f}, {false, {540, 960}, 0.8f}};
  for (const Row& row : rows) {
    Screens s(row.landscapeMode, row.window);
    platform::UISystem::of(s.t.engine()).setInterfaceScale(row.scale);
    s.t.step();
    s.ui->SetupMainMenu(s.game->record);
    s.ui->SetupShopMenu();
    s.t.advance(0.65);
    const std::string where = std::string(row.landscapeMode ? "landscape" : "portrait") + " at " +
                              std::to_string(int(row.scale * 100)) + " %: ";
    // The scroll bar's own object is the area that takes the press, and its first child is the
    // track that is drawn. The two are measured separately because the target is wider than what
    // is seen: at least 44 against at least 16.
    SceneObject* bar = s.built.shop.mainScroller->gameObject();
    SceneObject* track = bar->transform().childCount() > 0 ? bar->transform().child(0)->gameObject() : nullptr;
    ASSERT_NE(track, nullptr) << where;
    const Rect target = RectTransform::of(*bar).worldRect();
    const Rect drawn = RectTransform::of(*track).worldRect();
    EXPECT_GE(drawn.width, 16) << where << "the drawn bar";
    EXPECT_GE(target.width, 44) << where << "the bar's target";
    // The target stands beside the cards: the bar is not drawn over them.
    EXPECT_LE(drawn.x + drawn.width, target.x + target.width + 0.01f) << where;
  }
}

TEST(LargeInterface, APressOnTheScrollBarMovesTheListThere) {
  Screens s(true, {960, 540});
  s.ui->SetupMainMenu(s.game->record);
  s.ui->SetupShopMenu();
  s.t.advance(0.65);
  platform::Scrollbar* bar = s.built.shop.mainScroller.get();
  ASSERT_NE(bar, nullptr);
  // Fixes the handle at half the bar, so the expected values don't depend on how long the shop's
  // list is.
  bar->setSize(0.5f);
  const Rect r = RectTransform::of(*bar->gameObject()).worldRect();
  struct Case {
    // A handle of half the bar can have its centre from 0.25 to 0.75 along, so the value is (along
    // - 0.25) / 0.5, held within 0 and 1. Pressing at 0.625 gives 0.375 / 0.5 = 0.75; at 1.0 it
    // would be 1.5 and is held at 1.
    float along;  // from the bar's top, 0..1
    float value;
  };
  // The handle (half the bar) centres on the press, as far as the ends allow.
  const Case cases[] = {{1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.625f, 0.75f}};
  for (const Case& c : cases) {
    bar->pointerPressedAt({r.x + r.width * 0.5f, r.y + r.height * (1 - c.along)});
    EXPECT_NEAR(bar->value(), c.value, 1e-4f) << "pressed at " << c.along;
  }
}

}  // namespace

namespace {

// A layer larger than the window scrolls, but its close button must stay on screen, whole and
// pressable. The button is measured before scrolling, at the bottom and after scrolling back,
// where it must stand at its first height again.
TEST(LargeInterface, APanelsCloseButtonKeepsToTheWindowWhileItsLayerIsScrolledDown) {
  struct Row {
    bool landscapeMode;
    Vector2 window;
    const char* close;
    std::function<void(Screens&)> open;
  };
  const Row rows[] = {
      {true, {960, 540}, "SettingsMenuCanvas/SettingsMenu/Close", [](Screens& s) { s.ui->SetupSettingMenu(s.game->record); }},
      {true, {960, 540}, "ShopMenuCanvas/ShopMenu/Close", [](Screens& s) { s.ui->SetupShopMenu(); }},
      {true, {1920, 1080}, "ChallengesMenuCanvas/ChallengesMenu/Close", [](Screens& s) { s.ui->SetupChallengesMenu(); }},
      {false, {540, 960}, "CreditsPanelCanvas/CreditsPanel/Close",
       [](Screens& s) {
         // Credits are opened over the settings, so the settings come first.
         s.ui->SetupSettingMenu(s.game->record);
         s.ui->SetupCreditsPanel();
       }},
  };
  for (const Row& row : rows) {
    Screens s(row.landscapeMode, row.window);
    platform::UISystem::of(s.t.engine()).setInterfaceScale(1.5f);
    s.t.step();
    s.ui->SetupMainMenu(s.game->record);
    row.open(s);
    s.t.advance(0.65);
    const Drawn atTop = Find(platform::DumpInterface(s.t.engine()), row.close);
    ASSERT_TRUE(atTop.found) << row.close;
    SceneObject* layer = nullptr;
    // Finds the canvas object for the row by matching its name plus a slash against the start of
    // the close path. A row for another section needs its canvas added to this list, or the ASSERT
    // below stops the test.
    for (const auto* o : {&s.ui->settingsMenuCanvas, &s.ui->shopMenuCanvas, &s.ui->challengesMenuCanvas,
                          &s.ui->creditsPanelCanvas})
      if (std::string(row.close).rfind((*o)->name() + "/", 0) == 0) layer = o->get();
    ASSERT_NE(layer, nullptr) << row.close;
    auto* canvas = layer->getComponent<platform::Canvas>();
    // Without something to scroll, the rest would pass without testing anything, so a layer that
    // fits the window counts as a failure here.
    ASSERT_GT(canvas->scrollRange().y, 0) << row.close << ": the layer is larger than the window";
    canvas->scrollBy({0, canvas->scrollRange().y});  // to its bottom
    s.t.step();
    const Drawn scrolled = Find(platform::DumpInterface(s.t.engine()), row.close);
    ASSERT_TRUE(scrolled.found) << row.close << ": off screen once scrolled";
    EXPECT_TRUE(scrolled.clickable) << row.close << ": drawn over what scrolls under it";
    // The button may lose at most half a pixel of width; a larger loss would mean that part of it
    // is cut off.
    EXPECT_FALSE(Find(platform::DumpInterface(s.t.engine()), row.close).w < atTop.w - 0.5f) << row.close << ": whole";
    EXPECT_GE(scrolled.y, 0) << row.close;
    canvas->scrollBy({0, -canvas->scrollRange().y});  // back to the top: where it was placed
    s.t.step();
    const Drawn back = Find(platform::DumpInterface(s.t.engine()), row.close);
    EXPECT_NEAR(back.y, atTop.y, 0.5f) << row.close;
  }
}

// Two controls a narrow panel stacks and its made layout puts side by side, followed through
// larger and smaller interfaces and turns of the window.
TEST(LargeInterface, AnUprightPanelTooWideForALargeInterfaceStacksItsRowsAndComesBackAsMade) {
  struct Row {
    const char* name;
    std::function<void(Screens&)> open;
    // Names the layer by pointer to member, since a new UIManager is built for each row. The two
    // paths after it are relative to this layer, unlike the full dump paths used in the tests
    // above.
    const Ref<SceneObject> UIManager::*layer;
    const char* first;
    const char* second;
    bool stackedInLandscape;  // where the wide layout itself puts them one above the other
  };
  const Row rows[] = {
      {"settings", [](Screens& s) { s.ui->SetupSettingMenu(s.game->record); }, &UIManager::settingsMenuCanvas,
       "SettingsMenu/Help", "SettingsMenu/Credits", false},
      {"profile", [](Screens& s) { s.ui->SetupProfileScreen(s.game->record); }, &UIManager::profileMenuCanvas,
       "ProfileMenu/Leaderboards", "ProfileMenu/Achievements", false},
      {"shop", [](Screens& s) { s.ui->SetupShopMenu(); }, &UIManager::shopMenuCanvas, "ShopMenu/Tabs/SkinsTab",
       "ShopMenu/Tabs/BlocksTab", true},
      {"main menu", [](Screens&) {}, &UIManager::mainCanvas, "PortraitMainMenu/ButtonHolder/ProfileButton",
       "PortraitMainMenu/ButtonHolder/ChallengesButton", true},
  };
  enum class Expect { Stacked, SideBySide };
  for (const Row& row : rows) {
    // One set of screens goes through the whole sequence of checks for a row. Each state is
    // reached from the one before it, which is how a layout that fails to return to its made form
    // would show up.
    Screens s(false, {540, 960});
    platform::UISystem& ui = platform::UISystem::of(s.t.engine());
    s.ui->SetupMainMenu(s.game->record);
    row.open(s);
    s.t.advance(0.65);
    // The window turns with a new interface scale in the same frame, so the turn's layout is
    // the only one made for it.
    auto check = [&](float scale, Expect expect, const std::string& when, int turn = -1) {
      ui.setInterfaceScale(scale);
      // A turn of -1 leaves the window as it is, 0 makes it upright and 1 makes it wide.
      if (turn >= 0) s.setOrientation(turn == 1);
      s.t.step();
      const std::string where = std::string(row.name) + " " + when + ": ";
      SceneObject* layer = (s.ui->*row.layer).get();
      ASSERT_NE(layer, nullptr) << where;
      // In landscape the main menu shows its other variant.
      const bool wide = s.window_.x > s.window_.y;
      std::string first = row.first, second = row.second;
      // "Portrait" has eight letters, so replacing the first eight turns
      // "PortraitMainMenu/ButtonHolder/ProfileButton" into
      // "LandscapeMainMenu/ButtonHolder/ProfileButton". The other panels keep the same paths in
      // both orientations.
      if (wide && row.layer == &UIManager::mainCanvas)
        for (std::string* path : {&first, &second}) path->replace(0, 8, "Landscape");
      SceneObject* a = velmora::ObjectAt(*layer, first);
      SceneObject* b = velmora::ObjectAt(*layer, second);
      ASSERT_TRUE(a && b) << where;
      const auto ra = platform::RectTransform::of(*a).worldRect(), rb = platform::RectTransform::of(*b).worldRect();
      // The width of the canvas in layout units, which shrinks as the interface scale grows.
      const float across = layer->getComponent<platform::Canvas>()->size().x;
      // Stacked means that the centres are more than 0.9 of a height apart vertically and less
      // than one width apart horizontally. The second condition rules out controls that are merely
      // placed diagonally.
      if (expect == Expect::Stacked) {
        EXPECT_GT(std::abs(ra.center().y - rb.center().y), ra.size().y * 0.9f) << where << "one above the other";
        EXPECT_LT(std::abs(ra.center().x - rb.center().x), ra.size().x) << where << "in one column";
      } else {
        // On one row the centres must be at least half of each width apart, so the two don't
        // overlap: two controls 300 wide need a distance of 299.5 or more, with half a unit
        // allowed for rounding.
        EXPECT_NEAR(ra.center().y, rb.center().y, 0.5f) << where << "on one row";
        EXPECT_GE(std::abs(ra.center().x - rb.center().x), ra.size().x * 0.5f + rb.size().x * 0.5f - 0.5f)
            << where << "side by side";
      }
      // At 150 % an upright window holds 1080 / 1.5 = 720 units across. The extra half unit allows
      // for rounding.
      if (!wide && scale > 1) {
        EXPECT_LE(across, 720.5f) << where << "the layer keeps no more than the window holds across";
      }
    };
    // The order matters: the panel narrows, widens and narrows again before the turn, then turns
    // wide and comes back upright at the larger scale. The last check shows that after all of this
    // the made layout returns.
    check(1.5f, Expect::Stacked, "upright at 150 %");
    check(1.0f, Expect::SideBySide, "upright at 100 %");
    check(1.5f, Expect::Stacked, "upright at 150 % again");
    // Rows marked stackedInLandscape expect Stacked here although the scale is 100 %, because the
    // wide layout itself puts their controls in a column.
    check(1.0f, row.stackedInLandscape ? Expect::Stacked : Expect::SideBySide, "turned wide at 100 %", 1);
    check(1.5f, Expect::Stacked, "turned back upright at 150 %", 0);
    check(1.0f, Expect::SideBySide, "upright at 100 % at last");
  }
}

}  // namespace
