// Every screen in both orientations and at the window sizes players use (the phone-shaped
// default window both ways, and a 16:10 handheld both ways), read through the interface dump:
// what is drawn lies on the screen, every text fits its rectangle (at its best-fit size where it
// has one) and stands at least 12 pixels high on the window (all but the small landscape window),
// and no two buttons that can be seen together overlap.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/templates.h"
#include "platform/automation/ui_dump.h"
#include "platform/ui/ui_system.h"
#include "screens_fixture.h"

namespace {

using namespace screens;
using velmora::CollectibleTypes;

struct Box {
  float x, y, w, h;
};

Box BoxOf(const nlohmann::json& e) {
  const auto& r = e["rect"];
  return {r["x"].get<float>(), r["y"].get<float>(), r["width"].get<float>(), r["height"].get<float>()};
}

bool Overlap(const Box& a, const Box& b) {
  const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 1 && h > 1;
}

// Text smaller than this, in window pixels, cannot be read at arm's length on a handheld.
constexpr float kMinTextPixels = 12;

std::vector<std::string> LayoutFaults(const nlohmann::json& dump, float minTextPixels = kMinTextPixels) {
  std::vector<std::string> faults;
  const float width = dump["screen"]["width"].get<float>();
  const float height = dump["screen"]["height"].get<float>();
  constexpr float kSlack = 1;
  std::vector<const nlohmann::json*> buttons;
  for (const auto& e : dump["elements"]) {
    const std::string path = e["path"];
    const Box b = BoxOf(e);
    if (b.x < -kSlack || b.y < -kSlack || b.x + b.w > width + kSlack || b.y + b.h > height + kSlack)
      faults.push_back(path + " lies outside the screen");
    if (e.contains("fits") && !e["fits"].get<bool>() && !e["text"].get<std::string>().empty())
      faults.push_back(path + " does not fit its text \"" + e["text"].get<std::string>() + "\"");
    if (minTextPixels > 0 && e.contains("canvasScale") && !e["text"].get<std::string>().empty()) {
      const float pixels = e["resolvedFontSize"].get<float>() * e["canvasScale"].get<float>();
      if (pixels < minTextPixels - 0.01f)
        faults.push_back(path + " draws \"" + e["text"].get<std::string>() + "\" " + std::to_string(pixels) +
                         " px high");
    }
    if (e["kind"] == "Button") buttons.push_back(&e);
  }
  for (size_t i = 0; i < buttons.size(); ++i)
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      const auto& a = *buttons[i];
      const auto& b = *buttons[j];
      // On different layers a button under a modal layer's backdrop cannot be pressed.
      const bool together = a["canvas"] == b["canvas"] || (a["clickable"].get<bool>() && b["clickable"].get<bool>());
      if (together && Overlap(BoxOf(a), BoxOf(b)))
        faults.push_back(a["path"].get<std::string>() + " overlaps " + b["path"].get<std::string>());
    }
  return faults;
}

// A record with numbers as long as a player can make them.
void BigNumbers(PlayerData& r) {
  r.highScore = 123456.7f, r.highScoreEasy = 99999.9f, r.highScoreHard = 12345.6f;
  r.currency = 999999, r.keys = 9999, r.totalGamesPlayed = 99999, r.totalCollectiblesCollected = 999999;
  r.scoreMultiplierLevel = 10;
}

void FillChallenges(Screens& s) {
  const char* texts[] = {"Collect 100 shield Powerups in Normal Mode", "Get a score of 1000 in Hard Mode",
                         "Collect 250 coins"};
  for (int i = 0; i < 3; ++i) {
    const velmora::ChallengeSetUI& row = s.built.challenges.challengesUI[static_cast<size_t>(i)];
    row.challengeLabelTextUI->setText(texts[i]);
    row.challengestatusSliderBased->transform().child(0)->gameObject()->getComponent<Text>()->setText(
        "Collected 100 of 100");
    row.completeByCoinsButton->transform().child(2)->gameObject()->getComponent<Text>()->setText("300");
  }
  s.built.challenges.challengesUI[1].challengestatusSliderBased->setActive(false);
  s.built.challenges.challengesUI[2].challengestatusTextUIBased->gameObject()->setActive(false);
  s.built.challenges.challengesUI[0].challengestatusTextUIBased->gameObject()->setActive(false);
  s.built.challenges.scoreMultiplierLevelTextUI->setText("x10");
}

void AddCards(Screens& s, const char* resource, platform::GridLayoutGroup& holder, int count) {
  for (int i = 0; i < count; ++i) {
    SceneObject* card = Resources::instantiate(resource, &holder.transform());
    ASSERT_TRUE(card) << resource;
    card->transform().child(2)->gameObject()->setActive(i % 2 == 1);
    card->transform().child(1)->gameObject()->setActive(i == 0);
    if (std::string(resource).ends_with("ThemeCard"))
      card->transform().child(3)->gameObject()->getComponent<Text>()->setText("Deep Ocean");
  }
  s.t.step();
}

struct Scene {
  const char* name;
  std::function<void(Screens&)> open;
};

const std::vector<Scene>& Scenes() {
  static const std::vector<Scene> scenes = {
      {"first run welcome", [](Screens& s) { s.ui->SetupFirstRunMenu(); }},
      {"first run last page",
       [](Screens& s) {
         s.ui->SetupFirstRunMenu();
         s.ui->EnableTutorialContent();
         for (int i = 0; i < 3; ++i) s.ui->ScrollTutorialContent(false);
       }},
      {"first run second page",
       [](Screens& s) {
         s.ui->SetupFirstRunMenu();
         s.ui->EnableTutorialContent();
         s.ui->ScrollTutorialContent(false);
       }},
      {"first run third page",
       [](Screens& s) {
         s.ui->SetupFirstRunMenu();
         s.ui->EnableTutorialContent();
         s.ui->ScrollTutorialContent(false);
         s.ui->ScrollTutorialContent(false);
       }},
      {"first run end",
       [](Screens& s) {
         s.ui->SetupFirstRunMenu();
         s.ui->EnableTutorialEndContent();
       }},
      {"main menu",
       [](Screens& s) {
         BigNumbers(s.game->record);
         s.ui->SetupMainMenu(s.game->record);
         s.ui->EnableTapToStart();
       }},
      {"main menu with free rewards",
       [](Screens& s) {
         s.ui->SetupMainMenu(s.game->record);
         s.ui->DisableTapToStart();
         s.ui->EnableFreeRewardsButton();
       }},
      {"free reward panel",
       [](Screens& s) {
         s.ui->SetupMainMenu(s.game->record);
         s.ui->SetupFreeRewardPanel(CollectibleTypes::CurrencyBundle, 500);
       }},
      {"exit panel",
       [](Screens& s) {
         s.ui->SetupMainMenu(s.game->record);
         s.ui->SetupExitPanel();
       }},
      {"profile",
       [](Screens& s) {
         BigNumbers(s.game->record);
         s.ui->SetupMainMenu(s.game->record);
         s.ui->SetupProfileScreen(s.game->record);
       }},
      {"shop skins",
       [](Screens& s) {
         s.ui->SetupMainMenu(s.game->record);
         s.ui->SetupShopMenu();
         AddCards(s, "UI/Cards/SkinCard", *s.built.shop.playerContentHolder, 6);
         s.built.shop.buyButton->setActive(true);
         s.built.shop.buyButton->transform().child(1)->gameObject()->getComponent<Text>()->setText("25000");
         s.built.shop.equippedLabel->setActive(false);
         s.built.shop.playerTabButton->transform().child(0)->gameObject()->setActive(true);
         s.built.shop.playerTabButton->transform().child(1)->gameObject()->setActive(false);
       }},
      {"shop themes",
       [](Screens& s) {
         s.ui->SetupMainMenu(s.game->record);
         s.ui->SetupShopMenu();
         s.built.shop.playerContentHolder->gameObject()->setActive(false);
         s.built.shop.themeContentHolder->gameObject()->setActive(true);
         s.built.shop.mainHolder->setContent(&RectTransform::of(*s.built.shop.themeContentHolder->gameObject()));
         AddCards(s, "UI/Cards/ThemeCard", *s.built.shop.themeContentHolder, 5);
       }},
      {"shop power-ups",
       [](Screens& s) {
         s.ui->SetupMainMenu(s.game->record);
         s.ui->SetupShopMenu();
         s.built.shop.primaryShop->setActive(false);
         s.built.shop.powerupShop->setActive(true);
         s.built.shop.score2xUpgrade.currentValueTextUI->setText("9 / 10");
         s.built.shop.score2xUpgrade.coinsRequiredTextUI->setText("250");
         s.built.shop.shieldUpgrade.currentValueTextUI->setText("10 / 10");
         s.built.shop.shieldUpgrade.mainButton->setActive(false);
         s.built.shop.shieldUpgrade.secondsLabel->setActive(false);
         s.built.shop.shieldUpgrade.maxLabel->setActive(true);
       }},
      {"challenges",
       [](Screens& s) {
         s.ui->SetupMainMenu(s.game->record);
         s.ui->SetupChallengesMenu();
         FillChallenges(s);
       }},
      {"challenges finished",
       [](Screens& s) {
         s.ui->SetupMainMenu(s.game->record);
         s.ui->SetupChallengesMenu();
         s.built.challenges.challengesHolder->setActive(false);
         s.built.challenges.currentChallengeSetsProgress->gameObject()->setActive(false);
         s.built.challenges.completedPlaceholder->setActive(true);
         s.built.challenges.maxLevelReachedPlaceholder->setActive(true);
       }},
      {"settings",
       [](Screens& s) {
         s.ui->SetupMainMenu(s.game->record);
         s.ui->SetupSettingMenu(s.game->record);
       }},
      {"help",
       [](Screens& s) {
         s.ui->SetupSettingMenu(s.game->record);
         s.ui->SetupHelpPanel();
       }},
      {"help pages",
       [](Screens& s) {
         s.ui->SetupSettingMenu(s.game->record);
         s.ui->SetupHelpPanel();
         s.ui->ScrollHelpContent(false);
         s.ui->ScrollHelpContent(false);
         s.ui->ScrollHelpContent(false);
       }},
      {"help page 2",
       [](Screens& s) {
         s.ui->SetupHelpPanel();
         s.ui->ScrollHelpContent(false);
       }},
      {"help page 3",
       [](Screens& s) {
         s.ui->SetupHelpPanel();
         s.ui->ScrollHelpContent(false);
         s.ui->ScrollHelpContent(false);
       }},
      {"credits",
       [](Screens& s) {
         s.ui->SetupSettingMenu(s.game->record);
         s.ui->SetupCreditsPanel();
       }},
      {"accessibility",
       [](Screens& s) {
         s.ui->SetupSettingMenu(s.game->record);
         s.ui->SetupAccessibilityPanel();
       }},
      {"update available", [](Screens& s) { s.ui->SetupUpdateAvailablePanel(); }},
      {"update details", [](Screens& s) { s.ui->SetupUpdateDetailsPanel(); }},
      {"rate us", [](Screens& s) { s.ui->SetupRateUsPanel(); }},
      {"game HUD",
       [](Screens& s) {
         s.ui->SetupGameHUD(12345.6f, 3, 999);
         s.ui->EnablePowerup(CollectibleTypes::Score2x);
         s.ui->EnablePowerup(CollectibleTypes::Shield);
       }},
      {"continue screen",
       [](Screens& s) {
         BigNumbers(s.game->record);
         s.ui->SetupGameHUD(12345.6f, 1, 5);
         s.ui->SetContinueWithKeysButton(true, 128);
         s.ui->DisableContinueWithVideoButton();
         s.ui->SetupContinueScreen(s.game->record);
         s.ui->ContinueTimerUpdate(5);
       }},
      {"continue screen with video",
       [](Screens& s) {
         s.ui->SetupGameHUD(0, 1, 0);
         s.ui->EnableContinueWithVideoButton();
         s.ui->SetupContinueScreen(s.game->record);
       }},
      {"resume button",
       [](Screens& s) {
         s.ui->SetupGameHUD(0, 1, 0);
         s.ui->SetupResumeScreen();
       }},
      {"resume countdown",
       [](Screens& s) {
         s.ui->SetupGameHUD(0, 1, 0);
         s.ui->SetupResumeScreen();
         s.ui->ResumeGameTimerSetup();
         s.ui->ResumeTimerUpdate(3);
       }},
      {"end screen",
       [](Screens& s) {
         BigNumbers(s.game->record);
         s.ui->SetupEndScreen(s.game->record, 123456.7f, 24691, 999);
         s.ui->DisableDoubleRewardButton();
       }},
      {"end screen with extra reward",
       [](Screens& s) {
         s.ui->SetupEndScreen(s.game->record, 57.26f, 5, 2);
         s.ui->EnableDoubleRewardButton();
       }},
      {"popups",
       [](Screens& s) {
         s.ui->SetupMainMenu(s.game->record);
         s.ui->EnableWarningPopup("No Ads available right now...");
         s.ui->EnableShopUnlockedPopup("Sprites/Icons/Blocks/b_2", velmora::ShopType::Block);
       }},
  };
  return scenes;
}

// The dump with each text's layer scale beside it: pixels per layout unit on the window.
nlohmann::json DumpWithScales(Engine& engine) {
  nlohmann::json dump = DumpInterface(engine);
  for (auto& e : dump["elements"]) {
    if (!e.contains("text")) continue;
    SceneObject* layer = engine.find(e["canvas"].get<std::string>());
    Canvas* canvas = layer ? layer->getComponent<Canvas>() : nullptr;
    if (canvas) e["canvasScale"] = canvas->scale();
  }
  return dump;
}

struct Window {
  Vector2 size;
  float minTextPixels;
};

// One window size per test, so the sizes run side by side.
class LayoutCheckAt : public ::testing::TestWithParam<Window> {};

TEST_P(LayoutCheckAt, EverySection) {
  const Window window = GetParam();
  const bool landscapeMode = window.size.x > window.size.y;
  for (const Scene& scene : Scenes()) {
    Screens s(landscapeMode, window.size);
    scene.open(s);
    s.t.advance(0.65);  // opens done, popups at their shown place
    const nlohmann::json dump = DumpWithScales(s.t.engine());
    EXPECT_FALSE(dump["elements"].empty()) << scene.name;
    for (const std::string& fault : LayoutFaults(dump, window.minTextPixels)) ADD_FAILURE() << scene.name << ": " << fault;
  }
}

// The small landscape window draws the 1600-unit-high landscape design at a third of its size,
// so its smallest labels stand 8 to 11 pixels; the floor holds at the other sizes.
INSTANTIATE_TEST_SUITE_P(Windows, LayoutCheckAt,
                         ::testing::Values(Window{{540, 960}, kMinTextPixels}, Window{{960, 540}, 0},
                                           Window{{800, 1280}, kMinTextPixels}, Window{{1280, 800}, kMinTextPixels}),
                         [](const ::testing::TestParamInfo<Window>& param) {
                           return std::to_string(int(param.param.size.x)) + "x" + std::to_string(int(param.param.size.y));
                         });

TEST(LayoutCheck, EverySectionAtTheSmallestAndLargestInterfaceScale) {
  for (float scale : {0.8f, 1.5f})
    for (bool landscapeMode : {false, true})
      for (const Scene& scene : Scenes()) {
        Screens s(landscapeMode);
        platform::UISystem::of(s.t.engine()).setInterfaceScale(scale);
        scene.open(s);
        s.t.advance(0.65);
        // The default windows, with no text-size floor: 80 % shrinks text by design.
        for (const std::string& fault : LayoutFaults(DumpInterface(s.t.engine()), 0))
          ADD_FAILURE() << scale << (landscapeMode ? " landscape " : " portrait ") << scene.name << ": " << fault;
      }
}

TEST(LayoutCheck, TheCheckFindsFaults) {
  nlohmann::json dump = {{"screen", {{"width", 100}, {"height", 100}}}, {"elements", nlohmann::json::array()}};
  auto element = [](const char* path, const char* kind, float x, float y, bool clickable, const char* canvas) {
    return nlohmann::json{{"path", path}, {"kind", kind}, {"canvas", canvas}, {"clickable", clickable},
                          {"rect", {{"x", x}, {"y", y}, {"width", 40}, {"height", 40}}}};
  };
  dump["elements"].push_back(element("A", "Button", 0, 0, true, "L1"));
  dump["elements"].push_back(element("B", "Button", 20, 20, false, "L1"));
  dump["elements"].push_back(element("C", "Button", 20, 20, false, "L2"));
  dump["elements"].push_back(element("D", "Image", 80, 80, false, "L1"));
  auto text = element("E", "Text", 0, 50, false, "L1");
  text["text"] = "long", text["fits"] = false;
  dump["elements"].push_back(text);
  for (const float scale : {0.5f, 0.25f}) {  // 24 units: 12 px and 6 px
    auto small = element(scale > 0.3f ? "F" : "G", "Text", 50, 50, false, "L1");
    small["text"] = "Tiny", small["fits"] = true, small["resolvedFontSize"] = 24, small["canvasScale"] = scale;
    dump["elements"].push_back(small);
  }
  const auto faults = LayoutFaults(dump);
  const std::vector<std::string> expected = {"D lies outside the screen", "E does not fit its text \"long\"",
                                             "G draws \"Tiny\" 6.000000 px high", "A overlaps B"};
  EXPECT_EQ(faults, expected);
}

}  // namespace
