#include <gtest/gtest.h>

#include <functional>

#include "screens_fixture.h"
#include "ui/layouts/layout_kit.h"

namespace {

using namespace screens;
using velmora::ShopType;

// Seconds until nothing animates the object any more (stepping 1/60 s frames).
double SecondsUntilStill(Screens& s, SceneObject& object) {
  const double start = s.t->time().unscaledTime;
  s.t.stepUntil([&] { return !Tweens::isTweening(object); }, 2000);
  return s.t->time().unscaledTime - start;
}

TEST(Animations, PopupsTakeTheirTimeAndRestWhereTheyEnd) {
  struct Case {
    const char* name;
    std::function<void(UIManager&)> show;
    Ref<RectTransform> UIManager::*popup;
    double seconds;
    Vector2 end;
  };
  const Case cases[] = {
      {"warning", [](UIManager& ui) { ui.EnableWarningPopup("You don't have enough coins"); }, &UIManager::warningPopup,
       1.8, {0, 200}},
      {"challenge", [](UIManager& ui) { ui.EnableChallengePopup("Collect 5 keys in Normal Mode"); },
       &UIManager::challengePopup, 3.2, {0, 200}},
      {"unlock", [](UIManager& ui) { ui.EnableShopUnlockedPopup("Sprites/Icons/PlayerSkins/s_2", ShopType::Player); },
       &UIManager::unlockedPopup, 2.2, {0, 400}},
      {"multiplier", [](UIManager& ui) { ui.EnableScoreMultiplierPopup(); }, &UIManager::scoreMultiplierPopup, 6.2,
       {0, 200}},
  };
  for (const Case& c : cases) {
    Screens s;
    s.game->record.scoreMultiplierLevel = 4;
    c.show(*s.ui);
    RectTransform& popup = *(s.ui->*(c.popup));
    EXPECT_TRUE(popup.gameObject()->activeSelf()) << c.name;
    EXPECT_NEAR(SecondsUntilStill(s, *popup.gameObject()), c.seconds, 1.5 / 60) << c.name;
    EXPECT_EQ(popup.anchoredPosition(), c.end) << c.name;
    EXPECT_TRUE(popup.gameObject()->activeSelf()) << c.name << " is never hidden again";
  }
  Screens s;
  s.game->record.scoreMultiplierLevel = 4;
  s.ui->EnableScoreMultiplierPopup();
  EXPECT_EQ(s.ui->scoreMultiplierPopup->transform().child(0)->gameObject()->getComponent<Text>()->text(), "x4");
  s.t.advance(2.9);
  EXPECT_EQ(s.ui->scoreMultiplierPopup->anchoredPosition(), Vector2(0, 200)) << "still for its first 3 s";
}

TEST(Animations, UnlockPopupShowsTheChildOfItsKind) {
  struct Case {
    ShopType type;
    const char* label;
    bool skin, theme, block;
  };
  const Case cases[] = {
      {ShopType::Player, "New skin unlocked!", true, false, false},
      {ShopType::Theme, "New theme unlocked!", false, true, false},
      {ShopType::Block, "New block type unlocked!", false, false, true},
  };
  for (const Case& c : cases) {
    Screens s;
    s.ui->EnableShopUnlockedPopup("Sprites/Icons/X", c.type);
    Transform& popup = s.ui->unlockedPopup->transform();
    EXPECT_EQ(popup.child(0)->gameObject()->getComponent<Text>()->text(), c.label);
    EXPECT_EQ(popup.child(1)->gameObject()->activeSelf(), c.skin) << c.label;
    EXPECT_EQ(popup.child(2)->gameObject()->activeSelf(), c.theme) << c.label;
    EXPECT_EQ(popup.child(3)->gameObject()->activeSelf(), c.block) << c.label;
    Image* shown = c.type == ShopType::Player  ? popup.child(1)->gameObject()->getComponent<Image>()
                   : c.type == ShopType::Block ? popup.child(3)->gameObject()->getComponent<Image>()
                                               : popup.child(2)->child(0)->child(0)->gameObject()->getComponent<Image>();
    EXPECT_EQ(shown->sprite(), "Sprites/Icons/X") << c.label;
  }
}

// A popup started again while it shows starts over from its rest place: it does not stack a
// second run on the first.
TEST(Animations, APopupRestartedWhileShowingStartsOver) {
  Screens s;
  UIManager& ui = *s.ui;
  ui.EnableChallengePopup("first");
  s.t.advance(1);
  ui.EnableChallengePopup("second");
  EXPECT_EQ(ui.challengePopup->anchoredPosition(), Vector2(0, 200));
  EXPECT_NEAR(SecondsUntilStill(s, *ui.challengePopup->gameObject()), 3.2, 1.5 / 60);
  EXPECT_EQ(ui.challengePopup->anchoredPosition(), Vector2(0, 200));
}

TEST(Animations, PlainCloseLeavesTheFadedShrunkPanelAndTheOpenRestoresIt) {
  Screens s;
  UIManager& ui = *s.ui;
  ui.SetupMainMenu(s.game->record);
  ui.SetupCreditsPanel();
  s.t.advance(1);
  Image* body = ui.creditsPanel->getComponent<Image>();
  Image* backdrop = ui.creditsPanelCanvas->transform().child(0)->gameObject()->getComponent<Image>();
  EXPECT_FLOAT_EQ(backdrop->alpha(), 0.4f);
  EXPECT_EQ(ui.creditsPanel->transform().localScale(), Vector3(1, 1, 1));
  ui.DisableCreditsPanel();
  s.t.advance(0.3);
  EXPECT_TRUE(ui.creditsPanelCanvas->activeSelf());
  s.t.advance(0.2);
  EXPECT_FALSE(ui.creditsPanelCanvas->activeSelf());
  EXPECT_NEAR(body->alpha(), 0.1f, 1e-5);
  EXPECT_EQ(ui.creditsPanel->transform().localScale(), Vector3(0, 0, 1));
  EXPECT_FLOAT_EQ(body->cornerFactor(), 0.01f);
  ui.EnableCreditsPanel();
  EXPECT_EQ(body->color(), Color(25 / 255.0f, 25 / 255.0f, 25 / 255.0f, 1));
  EXPECT_FLOAT_EQ(body->cornerFactor(), 2);
  s.t.advance(0.5);
  EXPECT_NEAR(ui.creditsPanel->transform().localScale().x, 1.04f, 1e-4) << "grows past its size";
  s.t.advance(0.2);
  EXPECT_EQ(ui.creditsPanel->transform().localScale(), Vector3(1, 1, 1));
}

TEST(Animations, SectionsGrowOutOfTheirButtonInEachOrientation) {
  for (bool landscapeMode : {false, true}) {
    Screens s(landscapeMode);
    UIManager& ui = *s.ui;
    ui.SetupMainMenu(s.game->record);
    s.t.advance(1);
    const Vector3 button = ui.primary->shopButton->transform().position();
    ui.SetupShopMenu();
    const Vector3 start = ui.shopMenu->transform().position();
    EXPECT_NEAR(start.x, button.x, 0.5f);
    EXPECT_NEAR(start.y, button.y, 0.5f);
    EXPECT_NEAR(ui.shopMenu->transform().localScale().y, landscapeMode ? 0.0115f : 0.0103f, 1e-6);
    EXPECT_FALSE(ui.shopMenu->transform().child(ui.shopMenu->transform().childCount() - 1)->gameObject()->activeSelf())
        << "the cover is hidden while the menu is open";
    s.t.advance(1);
    {
      const Vector2 rest = landscapeMode ? velmora::layout::landscape::kTallPanelPosition : Vector2(0, -90);
      EXPECT_NEAR(RectTransform::of(*ui.shopMenu).anchoredPosition().x, rest.x, 1e-4f);
      EXPECT_NEAR(RectTransform::of(*ui.shopMenu).anchoredPosition().y, rest.y, 1e-4f);
    }
    EXPECT_EQ(ui.shopMenu->transform().localScale(), Vector3(1, 1, 1));
    ui.DisableShopMenuCanvas();
    s.t.advance(0.5);
    EXPECT_NEAR(ui.shopMenu->transform().localScale().y, landscapeMode ? 0.115f : 0.103f, 1e-5);
    EXPECT_EQ(ui.shopMenu->getComponent<Image>()->color(), Color(1, 1, 1, 0));
  }
}

TEST(Animations, AFoldInLandscapeGoesToTheLandscapeButtonEvenWhenOpenedInPortrait) {
  Screens s;
  UIManager& ui = *s.ui;
  ui.SetupMainMenu(s.game->record);
  ui.SetupProfileScreen(s.game->record);
  s.t.advance(1);
  s.game->record.orientationMode = true;  // the record alone says landscape
  ui.DisableProfileMenuCanvas();
  s.t.advance(0.45);
  const Vector3 panel = ui.profileMenu->transform().position();
  const Vector3 target = ui.landscape.profileButton->transform().position();
  EXPECT_NEAR(panel.x, target.x, 0.5f);
  EXPECT_NEAR(panel.y, target.y, 0.5f);
  EXPECT_NEAR(ui.profileMenu->transform().localScale().y, 0.12f, 1e-5);
}

TEST(Animations, CornerRoutineReachesItsGoalAfterItsDuration) {
  Screens s;
  Image* image = s.ui->exitPanel->getComponent<Image>();
  s.ui->startRoutine(s.ui->CustomImageCornerTween(image, 0.25f));
  EXPECT_LT(image->cornerFactor(), 2) << "the first step runs at once";
  s.t.advance(0.2);
  EXPECT_GT(image->cornerFactor(), 0.01f);
  s.t.advance(0.1);
  EXPECT_FLOAT_EQ(image->cornerFactor(), 0.01f);
}

TEST(Animations, ButtonFeedbackRestartedMidWayEndsAtRest) {
  struct Case {
    const char* name;
    std::function<void(UIManager&, SceneObject*)> first, second;
  };
  const Case cases[] = {
      {"press twice", [](UIManager& ui, SceneObject* b) { ui.AnimateButton(b); },
       [](UIManager& ui, SceneObject* b) { ui.AnimateButton(b); }},
      {"shake twice", [](UIManager& ui, SceneObject* b) { ui.ButtonShake(b); },
       [](UIManager& ui, SceneObject* b) { ui.ButtonShake(b); }},
      {"pop during a shake", [](UIManager& ui, SceneObject* b) { ui.ButtonShake(b); },
       [](UIManager& ui, SceneObject* b) { ui.ButtonPop(b); }},
      {"shake during a pop", [](UIManager& ui, SceneObject* b) { ui.ButtonPop(b); },
       [](UIManager& ui, SceneObject* b) { ui.ButtonShake(b); }},
      {"pop during a press", [](UIManager& ui, SceneObject* b) { ui.AnimateButton(b); },
       [](UIManager& ui, SceneObject* b) { ui.ButtonPop(b); }},
  };
  for (const Case& c : cases) {
    Screens s;
    SceneObject* buy = s.built.shop.buyButton.get();
    const Vector2 rest = AnchoredOf(*buy);
    c.first(*s.ui, buy);
    s.t.advance(0.1);
    c.second(*s.ui, buy);
    s.t.advance(0.5);
    if (std::string(c.name) == "shake during a pop") {
      EXPECT_TRUE(Tweens::isTweening(buy->transform())) << "the pop's end leaves the shake running";
    }
    s.t.advance(1.2);
    EXPECT_EQ(AnchoredOf(*buy), rest) << c.name;
    EXPECT_EQ(buy->transform().localScale(), Vector3(1, 1, 1)) << c.name;
  }
}

TEST(Animations, PressFeedbackGoesToTheSelectedElement) {
  Screens s;
  UIManager& ui = *s.ui;
  ui.AnimateButton();  // nothing selected: nothing happens
  ui.SetupMainMenu(s.game->record);
  s.t.step();
  SceneObject* shop = ui.primary->shopButton->gameObject();
  s.click(*shop);
  ASSERT_EQ(UISystem::of(s.t.engine()).currentSelectedGameObject(), shop);
  ui.AnimateButton();
  EXPECT_TRUE(Tweens::isTweening(shop->transform()));
  s.t.advance(0.3);
  EXPECT_EQ(shop->transform().localScale(), Vector3(1, 1, 1));
}

TEST(Animations, EachOrientationSwitchKeepsOnePulse) {
  Screens s;
  SceneObject* label = s.ui->portrait.tapToStartTextUI.get();
  s.t.advance(0.5);
  const size_t running = TweenSystem::of(s.t.engine()).activeCount();
  s.setOrientation(false);
  s.setOrientation(false);
  EXPECT_EQ(TweenSystem::of(s.t.engine()).activeCount(), running);
  EXPECT_EQ(label->transform().localScale(), Vector3(1, 1, 1));
  s.t.advance(1);
  EXPECT_NEAR(label->transform().localScale().x, 1.1f, 1e-4);
  s.t.advance(1);
  EXPECT_NEAR(label->transform().localScale().x, 1.0f, 1e-4) << "the pulse swings between 1 and 1.1";
}

TEST(Animations, FreeRewardsButtonShownDuringItsFoldTakesItsOpenShape) {
  Screens s;
  UIManager& ui = *s.ui;
  SceneObject* button = ui.freeRewardsButton->gameObject();
  Image* label = button->transform().child(0)->gameObject()->getComponent<Image>();
  ui.EnableFreeRewardsButton();
  ui.DisableFreeRewardsButton();
  s.t.advance(0.2);
  ui.EnableFreeRewardsButton();
  s.t.advance(1);
  EXPECT_TRUE(button->activeSelf());
  EXPECT_EQ(RectTransform::of(*button).anchoredPosition(), Vector2(-222, 0));
  EXPECT_EQ(RectTransform::of(*button).sizeDelta(), Vector2(300, 125));
  EXPECT_FLOAT_EQ(label->alpha(), 1);

  ui.DisableFreeRewardsButton();
  s.t.advance(0.45);
  EXPECT_FALSE(button->activeSelf());
  EXPECT_EQ(RectTransform::of(*button).anchoredPosition(), Vector2(-85, 0));
  EXPECT_EQ(RectTransform::of(*button).sizeDelta(), Vector2(170, 125));
  EXPECT_FLOAT_EQ(label->alpha(), 0);
}

}  // namespace
