#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/services/application.h"
#include "screens_fixture.h"
#include "ui/layouts/layout_kit.h"

namespace {

using namespace screens;

using screens::Screens;
using velmora::GameMode;

constexpr UISections kAll[] = {
    UISections::Exit,     UISections::Currency, UISections::Notification, UISections::FirstRun, UISections::Main,
    UISections::Profile,  UISections::Shop,     UISections::Challenges,   UISections::Settings, UISections::Help,
    UISections::Credits,  UISections::GameHUD,  UISections::EndScreen,
};

std::vector<UISections> Open(const UIManager& ui) {
  std::vector<UISections> out;
  for (UISections s : kAll)
    if (ui.IsSectionOpen(s)) out.push_back(s);
  return out;
}

std::string Names(const std::vector<UISections>& sections) {
  std::string out;
  for (UISections s : sections) out += std::string(UIManager::SectionName(s)) + " ";
  return out;
}

struct Opening {
  const char* name;
  std::function<void(UIManager&, const PlayerData&)> open;
  std::vector<UISections> expected;  // open once the close animations of the others are over
};

const std::vector<Opening>& Openings() {
  static const std::vector<Opening> table = {
      {"first run", [](UIManager& ui, const PlayerData&) { ui.SetupFirstRunMenu(); }, {UISections::FirstRun}},
      {"main menu", [](UIManager& ui, const PlayerData& r) { ui.SetupMainMenu(r); },
       {UISections::Currency, UISections::Main}},
      {"profile", [](UIManager& ui, const PlayerData& r) { ui.SetupProfileScreen(r); }, {UISections::Profile}},
      {"shop", [](UIManager& ui, const PlayerData&) { ui.SetupShopMenu(); }, {UISections::Currency, UISections::Shop}},
      {"challenges", [](UIManager& ui, const PlayerData&) { ui.SetupChallengesMenu(); },
       {UISections::Currency, UISections::Challenges}},
      {"settings", [](UIManager& ui, const PlayerData& r) { ui.SetupSettingMenu(r); }, {UISections::Settings}},
      {"update available", [](UIManager& ui, const PlayerData&) { ui.SetupUpdateAvailablePanel(); },
       {UISections::Notification}},
      {"update details", [](UIManager& ui, const PlayerData&) { ui.SetupUpdateDetailsPanel(); },
       {UISections::Notification}},
      {"rate us", [](UIManager& ui, const PlayerData&) { ui.SetupRateUsPanel(); }, {UISections::Notification}},
      {"game HUD", [](UIManager& ui, const PlayerData&) { ui.SetupGameHUD(3, 1, 0); }, {UISections::GameHUD}},
      {"end screen", [](UIManager& ui, const PlayerData& r) { ui.SetupEndScreen(r, 12, 3, 1); },
       {UISections::Currency, UISections::EndScreen}},
  };
  return table;
}

TEST(Sections, EachSetupOpensItsSectionAndClosesTheOthersInBothOrientations) {
  for (bool landscapeMode : {false, true}) {
    for (const Opening& from : Openings()) {
      for (const Opening& to : Openings()) {
        Screens s(landscapeMode);
        from.open(*s.ui, s.game->record);
        s.t.advance(1);
        to.open(*s.ui, s.game->record);
        // The section just set up is open at once ...
        for (UISections expected : to.expected) {
          if (expected == UISections::Currency) continue;
          EXPECT_TRUE(s.ui->IsSectionOpen(expected))
              << (landscapeMode ? "landscape " : "portrait ") << from.name << " -> " << to.name;
        }
        s.t.advance(0.5);
        // ... and once the closes are over nothing else is.
        EXPECT_EQ(Names(Open(*s.ui)), Names(to.expected))
            << (landscapeMode ? "landscape " : "portrait ") << from.name << " -> " << to.name;
      }
    }
  }
}

TEST(Sections, CanvasSetupNeverClosesItsOwnSectionAndSkipsClosedOnes) {
  Screens s;
  UIManager& ui = *s.ui;
  ui.SetupSettingMenu(s.game->record);
  s.t.advance(1);
  ui.CanvasSetup(UISections::Settings);
  s.t.advance(1);
  EXPECT_TRUE(ui.IsSectionOpen(UISections::Settings));
  EXPECT_TRUE(s.active(ui.settingsMenu));
  EXPECT_EQ(ui.settingsMenu->transform().localScale().x, 1.0f) << "no close started on the open section";
  // A closed section is not touched: its panel keeps whatever it had.
  ui.shopMenu->transform().setLocalScale({0.5f, 0.5f, 1});
  ui.CanvasSetup(UISections::Settings);
  s.t.advance(1);
  EXPECT_EQ(ui.shopMenu->transform().localScale().x, 0.5f);
}

TEST(Sections, AStillShrinkingSectionIsClosedAgainAndEndsClosed) {
  Screens s;
  UIManager& ui = *s.ui;
  ui.SetupShopMenu();
  s.t.advance(1);
  ui.DisableShopMenuCanvas();
  s.t.advance(0.2);
  ASSERT_TRUE(ui.IsSectionOpen(UISections::Shop)) << "still folding";
  ui.SetupMainMenu(s.game->record);
  s.t.advance(0.25);
  EXPECT_TRUE(ui.IsSectionOpen(UISections::Shop)) << "the second close restarted the fold";
  s.t.advance(0.2);
  EXPECT_FALSE(ui.IsSectionOpen(UISections::Shop));
  EXPECT_TRUE(s.active(ui.primary->buttonHolder->transform().child(1)->gameObject()))
      << "the shop button shows again after the fold";
}

TEST(Sections, MainMenuBestScoreLine) {
  struct Case {
    GameMode mode;
    float easy, normal, hard;
    const char* modeText;
    const char* best;
  };
  const Case cases[] = {
      {GameMode::Normal, 0, 57.26f, 0, "Normal", "Your Best: 57.3"},
      {GameMode::Normal, 80, 0, 80, "Normal", ""},
      {GameMode::Easy, 12.04f, 99, 0, "Easy", "Your Best: 12.0"},
      {GameMode::Hard, 0, 0, 0.05f, "Hard", "Your Best: 0.1"},
  };
  for (bool landscapeMode : {false, true})
    for (const Case& c : cases) {
      Screens s(landscapeMode);
      PlayerData& r = s.game->record;
      r.selectedDifficulty = static_cast<int>(c.mode);
      r.highScoreEasy = c.easy, r.highScore = c.normal, r.highScoreHard = c.hard;
      s.ui->SetupMainMenu(r);
      EXPECT_EQ(s.text(s.ui->primary->gameModeTextUI), c.modeText);
      EXPECT_EQ(s.text(s.ui->primary->highScoreTextUI), c.best) << c.modeText << " " << landscapeMode;
      EXPECT_TRUE(s.active(s.ui->primary->mainMenu));
      EXPECT_FALSE(s.active((landscapeMode ? s.ui->portrait : s.ui->landscape).mainMenu));
    }
}

TEST(Sections, MainMenuHidesTheFreeRewardPanelAndFoldsTheButton) {
  Screens s;
  UIManager& ui = *s.ui;
  ui.SetupFreeRewardPanel(velmora::CollectibleTypes::KeysBundle, 3);
  ui.EnableFreeRewardsButton();
  EXPECT_EQ(ui.freeRewardTypeIcon->sprite(), ui.keyIcon);
  EXPECT_EQ(s.text(ui.FreeRewardValueTextUI), "3");
  ui.SetupFreeRewardPanel(velmora::CollectibleTypes::Shield, 4);
  EXPECT_EQ(ui.freeRewardTypeIcon->sprite(), ui.keyIcon) << "another type keeps the icon";
  ui.SetupMainMenu(s.game->record);
  EXPECT_FALSE(s.active(ui.freeRewardPanel));
  s.t.advance(0.5);
  EXPECT_FALSE(ui.freeRewardsButton->gameObject()->activeSelf());
}

TEST(Sections, UpdateCurrencyChangesOnlyTheCoins) {
  Screens s;
  s.ui->EnableCurrencyPanel(4, 120);
  s.ui->UpdateCurrency(75);
  EXPECT_EQ(s.text(s.ui->currencyTextUI), "75");
  EXPECT_EQ(s.text(s.ui->keysTextUI), "4");
}

// Closing and reopening within the close's 0.35 s must not let the first close switch the
// reopened layer off.
TEST(Sections, AReopenWithinACloseIsNotUndone) {
  struct Case {
    const char* name;
    std::function<void(UIManager&, const PlayerData&)> close, reopen;
    std::function<SceneObject*(UIManager&)> layer;
  };
  const Case cases[] = {
      {"exit panel by the back key three times", [](UIManager& ui, const PlayerData&) { ui.DisableExitPanelCanvas(); },
       [](UIManager& ui, const PlayerData&) { ui.SetupExitPanel(); },
       [](UIManager& ui) { return ui.exitPanelCanvas.get(); }},
      {"settings back from help", [](UIManager& ui, const PlayerData&) { ui.SetupHelpPanel(); },
       [](UIManager& ui, const PlayerData&) {
         ui.EnableSettingsMenuCanvasFromSubMenu();
         ui.DisableHelpPanel();
       },
       [](UIManager& ui) { return ui.settingsMenuCanvas.get(); }},
      {"settings menu folded and opened again", [](UIManager& ui, const PlayerData&) { ui.DisableSettingsMenuCanvas(); },
       [](UIManager& ui, const PlayerData& r) { ui.SetupSettingMenu(r); },
       [](UIManager& ui) { return ui.settingsMenuCanvas.get(); }},
  };
  for (const Case& c : cases) {
    Screens s;
    UIManager& ui = *s.ui;
    ui.SetupMainMenu(s.game->record);
    if (c.layer(ui) == ui.exitPanelCanvas.get()) ui.SetupExitPanel();
    else ui.SetupSettingMenu(s.game->record);
    s.t.advance(1);
    c.close(ui, s.game->record);
    s.t.advance(0.1);
    c.reopen(ui, s.game->record);
    s.t.advance(1);
    EXPECT_TRUE(c.layer(ui)->activeSelf()) << c.name;
    SceneObject* menu = c.layer(ui) == ui.exitPanelCanvas.get() ? ui.exitPanel.get() : ui.settingsMenu.get();
    EXPECT_EQ(menu->transform().localScale().x, 1.0f) << c.name;
    EXPECT_TRUE(CanvasGroup::interactableAt(*menu)) << c.name;
    for (Transform* button : ui.primary->buttonHolder->transform().children())
      EXPECT_TRUE(button->gameObject()->activeSelf()) << c.name << ": a stopped fold leaves its button hidden";
  }
}

TEST(Sections, ASecondManagerRemovesItselfAndKeepsItsObject) {
  Screens s;
  SceneObject* other = s.t->createObject("Other");
  auto* second = other->addComponent<UIManager>();
  EXPECT_EQ(UIManager::Instance(), s.ui);
  EXPECT_TRUE(second->isDestroying());
  s.t.step();
  EXPECT_EQ(UIManager::Instance(), s.ui);
  EXPECT_TRUE(s.t->find("Other"));
}

TEST(Sections, AClosingPanelsButtonsTakeNoClicks) {
  Screens s;
  UIManager& ui = *s.ui;
  int presses = 0;
  for (Button* b : ui.HandlerButtons("_CloseExitPanel")) b->onClick.addListener([&] { ++presses; });
  ui.SetupMainMenu(s.game->record);
  ui.SetupExitPanel();
  s.t.advance(1);
  Button* no = ui.HandlerButtons("_CloseExitPanel").at(0);
  s.click(*no->gameObject());
  EXPECT_EQ(presses, 1);
  ui.DisableExitPanelCanvas();
  EXPECT_FALSE(no->isInteractable());
  s.click(*no->gameObject());
  EXPECT_EQ(presses, 1) << "a second answer during the close";
}

TEST(Sections, OrientationSwitchWhileSettingsOpenFoldsIntoTheNewVariant) {
  Screens s;
  UIManager& ui = *s.ui;
  ui.SetupMainMenu(s.game->record);
  ui.SetupSettingMenu(s.game->record);
  s.t.advance(1);
  s.setOrientation(true);
  EXPECT_EQ(ui.primary, &ui.landscape);
  ui.DisableSettingsMenuCanvas();
  s.t.advance(0.2);
  EXPECT_FALSE(ui.landscape.buttonHolder->transform().child(3)->gameObject()->activeSelf());
  EXPECT_TRUE(ui.portrait.buttonHolder->transform().child(3)->gameObject()->activeSelf());
  s.t.advance(0.3);
  const Vector3 panel = ui.settingsMenu->transform().position();
  const Vector3 button = ui.landscape.settingsButton->transform().position();
  EXPECT_NEAR(panel.x, button.x, 0.5f);
  EXPECT_NEAR(panel.y, button.y, 0.5f);
  EXPECT_FALSE(ui.IsSectionOpen(UISections::Settings));
}

TEST(Sections, OrientationLayoutsSetReferenceResolutionsAndPlacements) {
  struct Case {
    const char* layer;
    Ref<SceneObject> UIManager::*field;
    Vector2 portrait, landscape;
  };
  const Case cases[] = {
      {"exit", &UIManager::exitPanelCanvas, {1080, 1920}, {1080, 1400}},
      {"currency", &UIManager::currencyPanelCanvas, {1080, 1920}, {1080, 1400}},
      {"main", &UIManager::mainCanvas, {1080, 1920}, {1080, 1920}},
      // In landscape a layer is as wide as its panel needs with its margins, so a 4:3 window
      // draws the panel smaller instead of cutting it.
      {"profile", &UIManager::profileMenuCanvas, {1080, 1920}, {2480, 1600}},
      {"shop", &UIManager::shopMenuCanvas, {1080, 1920}, {2700 + 2 * 32 * 1800 / 1400.0f + 80, 1800}},
      {"challenges", &UIManager::challengesMenuCanvas, {1080, 1920}, {2700 + 2 * 32 * 1800 / 1400.0f + 80, 1800}},
      {"settings", &UIManager::settingsMenuCanvas, {1080, 1920}, {2480, 1600}},
      {"help", &UIManager::helpPanelCanvas, {1080, 1920}, {2480, 1600}},
      {"credits", &UIManager::creditsPanelCanvas, {1080, 1920}, {1680, 1600}},
      {"HUD", &UIManager::gameHUDCanvas, {1080, 1920}, {1080, 1600}},
      {"end", &UIManager::endScreenCanvas, {1080, 1920}, {1085, 1600}},
  };
  Screens s;
  for (bool landscapeMode : {true, false}) {
    s.setOrientation(landscapeMode);
    for (const Case& c : cases) {
      const Vector2 expected = landscapeMode ? c.landscape : c.portrait;
      const Vector2 reference = (s.ui->*(c.field))->getComponent<Canvas>()->referenceResolution();
      EXPECT_NEAR(reference.x, expected.x, 0.01f) << c.layer;
      EXPECT_NEAR(reference.y, expected.y, 0.01f) << c.layer;
    }
    auto& shop = RectTransform::of(*s.ui->shopMenu);
    {
      const Vector2 rest = landscapeMode ? velmora::layout::landscape::kTallPanelPosition : Vector2(0, -90);
      EXPECT_NEAR(shop.anchoredPosition().x, rest.x, 1e-4f);
      EXPECT_NEAR(shop.anchoredPosition().y, rest.y, 1e-4f);
    }
    // Wide: against the right edge, under the currency strip's end.
    EXPECT_EQ(shop.anchorMin(), landscapeMode ? Vector2(1, 0.5f) : Vector2(0.5f, 0.5f));
    EXPECT_EQ(shop.pivot(), shop.anchorMin());
    EXPECT_EQ(RectTransform::of(*s.ui->challengesMenu).anchorMin(), shop.anchorMin());
    EXPECT_EQ(shop.sizeDelta(), landscapeMode ? Vector2(2700, 1720) : Vector2(1004.695f, 1658.686f));
    EXPECT_EQ(RectTransform::of(*s.ui->challengesMenu).sizeDelta(), shop.sizeDelta());
    EXPECT_EQ(RectTransform::of(*s.ui->helpPanel).sizeDelta(), landscapeMode ? Vector2(2400, 1150) : Vector2(1004.695f, 1400));
  }
}

TEST(Sections, ResetMainCanvasBlanksTheMenu) {
  Screens s;
  s.game->record.selectedDifficulty = 2;
  s.game->record.highScoreHard = 30;
  s.ui->SetupMainMenu(s.game->record);
  s.ui->CanvasSetup(UISections::Main);
  EXPECT_EQ(s.text(s.ui->primary->gameModeTextUI), "Normal");
  EXPECT_EQ(s.text(s.ui->primary->highScoreTextUI), "");
  EXPECT_FALSE(s.active(s.ui->primary->mainMenu));
}

TEST(Sections, TapToStartInBothVariants) {
  Screens s;
  s.ui->DisableTapToStart();
  for (auto* variant : {&s.ui->portrait, &s.ui->landscape}) {
    EXPECT_EQ(variant->tapToStartTextUI->getComponent<Text>()->text(), "Loading...");
    EXPECT_FALSE(variant->tapToStartTextUI->transform().parent()->gameObject()->getComponent<Button>()->interactable());
  }
  s.ui->EnableTapToStart();
  for (auto* variant : {&s.ui->portrait, &s.ui->landscape}) {
    EXPECT_EQ(variant->tapToStartTextUI->getComponent<Text>()->text(), "Tap to Start");
    EXPECT_TRUE(variant->tapToStartTextUI->transform().parent()->gameObject()->getComponent<Button>()->interactable());
  }
}

TEST(Sections, TapToStartHasADarkBackingThatHoldsEitherTextAtItsPulse) {
  Screens s;
  for (auto* variant : {&s.ui->portrait, &s.ui->landscape}) {
    SceneObject& label = *variant->tapToStartTextUI;
    Transform* backing = label.transform().parent()->find("TapBacking");
    ASSERT_TRUE(backing);
    EXPECT_LT(backing->siblingIndex(), label.transform().siblingIndex()) << "drawn behind the label";
    const Color c = backing->gameObject()->getComponent<Image>()->color();
    EXPECT_LT(c.r + c.g + c.b, 0.6f);
    EXPECT_GE(c.a, 0.6f);
    auto* text = label.getComponent<Text>();
    const Rect area = RectTransform::of(*backing->gameObject()).rect();
    for (const char* shown : {"Tap to Start", "Loading..."}) {
      const Vector2 need = text->measure(shown, static_cast<float>(text->fontSize())) * 1.1f;
      EXPECT_GT(area.width, need.x) << shown;
      EXPECT_GT(area.height, need.y) << shown;
    }
  }
}

TEST(Sections, ProfileAndSettingsRows) {
  Screens s;
  PlayerData& r = s.game->record;
  r.highScoreEasy = 1, r.highScore = 57.25f, r.highScoreHard = 0;
  r.currency = 340, r.keys = 7, r.totalGamesPlayed = 12, r.totalCollectiblesCollected = 99;
  s.ui->SetupProfileScreen(r);
  EXPECT_EQ(s.text(s.ui->highScoreEasyProfileTextUI), "1.0");
  EXPECT_EQ(s.text(s.ui->highScoreProfileTextUI), "57.3");
  EXPECT_EQ(s.text(s.ui->highScoreHardProfileTextUI), "0.0");
  EXPECT_EQ(s.text(s.ui->currencyProfileTextUI), "340");
  EXPECT_EQ(s.text(s.ui->keysProfileTextUI), "7");
  EXPECT_EQ(s.text(s.ui->gamesPlayedProfileTextUI), "12");
  EXPECT_EQ(s.text(s.ui->powerupsCollectedProfileTextUI), "99");

  r.isMusicEnabled = false, r.alternateControlMode = true, r.orientationMode = true;
  s.ui->SetupSettingMenu(r);
  EXPECT_EQ(s.text(s.ui->music.settingStateTextUI), "Off");
  EXPECT_EQ(s.ui->music.settingIcon->sprite(), s.ui->music.offStateIcon);
  EXPECT_EQ(s.text(s.ui->sound.settingStateTextUI), "On");
  EXPECT_EQ(s.text(s.ui->controls.settingStateTextUI), "On");
  EXPECT_EQ(s.text(s.ui->orientation.settingStateTextUI), "On");
  s.ui->SoundToggleUI(false);
  EXPECT_EQ(s.text(s.ui->sound.settingStateTextUI), "Off");
}

TEST(Sections, VersionLineAtStart) {
  Screens s;
  EXPECT_EQ(s.text(s.ui->SettingVersionTextUI), "v" + std::string(Application::version()));
}

}  // namespace
