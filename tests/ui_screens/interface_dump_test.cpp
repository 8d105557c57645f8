// The interface dump and scripted input over the real screens: what a screen shows, and a
// click by path that opens the next one.

#include <gtest/gtest.h>

#include "platform/automation/input_script.h"
#include "platform/automation/ui_dump.h"
#include "screens_fixture.h"

namespace {

using namespace screens;

const nlohmann::json* Element(const nlohmann::json& dump, const std::string& path) {
  for (const auto& e : dump["elements"])
    if (e["path"] == path) return &e;
  return nullptr;
}

TEST(InterfaceDump, DumpOfTheFirstRunTutorial) {
  for (bool landscapeMode : {false, true}) {
    Screens s(landscapeMode);
    s.ui->SetupFirstRunMenu();
    s.t.advance(1);
    const nlohmann::json dump = DumpInterface(s.t.engine());
    EXPECT_EQ(dump["screen"]["orientation"], landscapeMode ? "landscape" : "portrait");
    EXPECT_EQ(dump["sections"], nlohmann::json::array({"FirstRun"}));
    const nlohmann::json* heading = Element(dump, "FirstRunMenuCanvas/FirstRunMenu/TutorialStart/Welcome/Heading");
    ASSERT_TRUE(heading);
    EXPECT_EQ((*heading)["text"], "Welcome to Velmora");
    const nlohmann::json* start = Element(dump, "FirstRunMenuCanvas/FirstRunMenu/TutorialStart/StartTutorial");
    ASSERT_TRUE(start);
    EXPECT_EQ((*start)["kind"], "Button");
    EXPECT_EQ((*start)["clickable"], true);
    EXPECT_FALSE(Element(dump, "FirstRunMenuCanvas/FirstRunMenu/Next")) << "no page buttons on the welcome page";
    const nlohmann::json* backdrop = Element(dump, "FirstRunMenuCanvas/Backdrop");
    ASSERT_TRUE(backdrop);
    EXPECT_NEAR((*backdrop)["alpha"].get<float>(), 0.4f, 1e-4);
    EXPECT_EQ(Element(dump, "MainCanvas/PortraitMainMenu/Title"), nullptr) << "the menu behind is not set up";
  }
}

TEST(InterfaceDump, DumpOfTheMainMenu) {
  Screens s;
  s.game->record.highScore = 57.26f;
  s.game->record.currency = 320;
  s.ui->SetupMainMenu(s.game->record);
  s.t.advance(1);
  const nlohmann::json dump = DumpInterface(s.t.engine());
  EXPECT_EQ(dump["sections"], nlohmann::json::array({"Currency", "Main"}));
  EXPECT_EQ((*Element(dump, "MainCanvas/PortraitMainMenu/HighScore"))["text"], "Your Best: 57.3");
  EXPECT_EQ((*Element(dump, "MainCanvas/PortraitMainMenu/GameMode"))["text"], "Normal");
  EXPECT_EQ((*Element(dump, "CurrencyPanelCanvas/CurrencyPanel/Coins"))["text"], "320");
  const nlohmann::json* shop = Element(dump, "MainCanvas/PortraitMainMenu/ButtonHolder/ShopButton");
  ASSERT_TRUE(shop);
  EXPECT_EQ((*shop)["clickable"], true);
  EXPECT_EQ((*Element(dump, "MainCanvas/PortraitMainMenu/ButtonHolder/ShopButton/Label"))["text"], "Shop");
  EXPECT_FALSE(Element(dump, "MainCanvas/LandscapeMainMenu/Title"));
  EXPECT_FALSE(Element(dump, "CurrencyPanelCanvas/FreeRewardsAnchor/FreeRewardsButton")) << "folded away";
}

TEST(InterfaceDump, AScriptedClickOnTheSettingsButtonOpensSettings) {
  Screens s;
  UIManager& ui = *s.ui;
  for (Button* b : ui.HandlerButtons("_OpenSettings"))
    b->onClick.addListener([&] {
      ui.AnimateButton();
      ui.SetupSettingMenu(s.game->record);
    });
  ui.SetupMainMenu(s.game->record);
  s.t.advance(1);
  std::string path;
  const nlohmann::json menu = DumpInterface(s.t.engine());
  for (const auto& e : menu["elements"])
    if (e["kind"] == "Button" && e["path"].get<std::string>().ends_with("/SettingsButton")) path = e["path"].get<std::string>();
  ASSERT_EQ(path, "MainCanvas/PortraitMainMenu/ButtonHolder/SettingsButton");

  const uint64_t now = s.t.frame();
  std::string error;
  auto script = InputScript::parse(std::to_string(now + 2) + " click " + path, &error);
  ASSERT_TRUE(script) << error;
  InputScriptPlayer::install(s.t.engine(), std::move(*script));
  s.t.step(3);
  EXPECT_TRUE(ui.IsSectionOpen(UISections::Settings));
  s.t.advance(1);
  const nlohmann::json dump = DumpInterface(s.t.engine());
  EXPECT_EQ(dump["sections"], nlohmann::json::array({"Settings"}));
  EXPECT_TRUE(Element(dump, "SettingsMenuCanvas/SettingsMenu/Music/State"));
}

}  // namespace

// Controls drawn by their children (the shop's tabs, the menu's start control) are listed
// with what a press would do, and texts carry their drawn size on the window.
TEST(InterfaceDump, ClearControlsAreListedAndTextsGiveTheirDrawnSize) {
  Screens s(false, {540, 960});
  s.ui->SetupMainMenu(s.game->record);
  s.ui->EnableTapToStart();
  s.t.advance(1);
  nlohmann::json dump = DumpInterface(s.t.engine());
  const nlohmann::json* start = Element(dump, "MainCanvas/PortraitMainMenu/StartButton");
  ASSERT_TRUE(start);
  EXPECT_EQ((*start)["pressable"], true);
  EXPECT_EQ((*start)["clickable"], true);
  const nlohmann::json* label = Element(dump, "MainCanvas/PortraitMainMenu/ButtonHolder/ShopButton/Label");
  ASSERT_TRUE(label);
  // Half the 1080-unit design: half its size in layout units.
  EXPECT_FLOAT_EQ((*label)["fontPx"].get<float>(), (*label)["resolvedFontSize"].get<float>() * 0.5f);

  s.ui->SetupShopMenu();
  s.t.advance(1);
  dump = DumpInterface(s.t.engine());
  int tabs = 0;
  for (const auto& e : dump["elements"]) {
    const std::string path = e["path"];
    if (!path.ends_with("Tab")) continue;
    ++tabs;
    EXPECT_EQ(e["kind"], "Button") << path;
    EXPECT_EQ(e["pressable"], true) << path;
    EXPECT_EQ(e["clickable"], true) << path;
  }
  EXPECT_EQ(tabs, 4) << "skins, themes, blocks and power-ups";
  const nlohmann::json* start2 = Element(dump, "MainCanvas/PortraitMainMenu/StartButton");
  if (start2) {
    EXPECT_EQ((*start2)["clickable"], false) << "under the shop";
  }
}

namespace {

struct WindowRect {
  float left, top, right, bottom;
};

WindowRect RectOf(const nlohmann::json& dump, const std::string& path) {
  const nlohmann::json* e = Element(dump, path);
  if (!e) return {0, 0, 0, 0};
  const auto& r = (*e)["rect"];
  const float x = r["x"].get<float>(), y = r["y"].get<float>();
  return {x, y, x + r["width"].get<float>(), y + r["height"].get<float>()};
}

}  // namespace

// In a wide window the currency strip stands on the top right corner of the shop and the
// challenges: it must lie on the panel, not hang past its edge.
TEST(InterfaceDump, TheCurrencyStripLiesOnTheWidePanelsItCovers) {
  struct Case {
    const char* section;
    const char* panel;
  };
  const Case cases[] = {{"shop", "ShopMenuCanvas/ShopMenu"}, {"challenges", "ChallengesMenuCanvas/ChallengesMenu"}};
  for (const Vector2 window : {Vector2{960, 540}, Vector2{1280, 800}, Vector2{1920, 1080}})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.section) + " at " + std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
      Screens s(true, window);
      s.ui->SetupMainMenu(s.game->record);
      if (std::string(c.section) == "shop") s.ui->SetupShopMenu();
      else s.ui->SetupChallengesMenu();
      s.t.advance(1.5);  // the panel's opening grow has ended
      const nlohmann::json dump = DumpInterface(s.t.engine());
      ASSERT_TRUE(Element(dump, "CurrencyPanelCanvas/CurrencyPanel"));
      ASSERT_TRUE(Element(dump, c.panel));
      const WindowRect strip = RectOf(dump, "CurrencyPanelCanvas/CurrencyPanel");
      const WindowRect panel = RectOf(dump, c.panel);
      EXPECT_GE(strip.left, panel.left);
      EXPECT_LE(strip.right, panel.right + 1);
      EXPECT_GE(strip.top, panel.top - 1);
      EXPECT_LT(strip.bottom, panel.bottom);
      EXPECT_GE(panel.left, 0);
      EXPECT_LE(panel.right, window.x + 0.5f);
      // The title stays clear of the strip.
      const std::string title = std::string(c.panel) + "/Title";
      if (Element(dump, title)) {
        EXPECT_LE(RectOf(dump, title).right, strip.left);
      }
    }
}
