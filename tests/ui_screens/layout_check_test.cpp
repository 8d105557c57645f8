// Every screen in both orientations, at the window sizes players use (from the small landscape
// window to a large desktop, and the handhelds both ways) and at the smallest, normal and
// largest interface scale, read through the interface dump: what is drawn lies on the screen,
// every text fits its rectangle (at its best-fit size where it has one), no two buttons that
// can be seen together overlap, no control reaches past the window's sides (a layer larger
// than the window scrolls up and down only), no text is drawn under 14 pixels and no target a press can
// reach is under 44 × 44 pixels. One scene per screen and orientation is opened and then
// resized and rescaled, so the table costs few engine set-ups.

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <map>
#include <ostream>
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
    if (minTextPixels > 0 && (e.contains("fontPx") || e.contains("canvasScale")) &&
        !e["text"].get<std::string>().empty()) {
      const float pixels = e.contains("fontPx") ? e["fontPx"].get<float>()
                                                : e["resolvedFontSize"].get<float>() * e["canvasScale"].get<float>();
      if (pixels < minTextPixels - 0.01f)
        faults.push_back(path + " draws \"" + e["text"].get<std::string>() + "\" " + std::to_string(pixels) +
                         " px high");
    }
    // Clear buttons (a tab drawn by its children, a full-screen start control) stand under
    // others by design; only those that are drawn may not overlap.
    if (e["kind"] == "Button" && (!e.contains("alpha") || e["alpha"].get<float>() > 0)) buttons.push_back(&e);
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

// The floors of a readable interface, in window pixels: text height and the short side of a
// target a press can reach.
constexpr float kFloorTextPixels = 14;
constexpr float kFloorTargetPixels = 44;
constexpr const char* kSideways = "reaches past the window's sides";

struct FloorFault {
  std::string path;
  std::string what;
  float pixels;
};

std::vector<FloorFault> FloorFaults(const nlohmann::json& dump) {
  std::vector<FloorFault> faults;
  for (const auto& e : dump["elements"]) {
    const std::string path = e["path"];
    const bool drawn = e["alpha"].get<float>() > 0;
    if (drawn && e.contains("fontPx") && !e["text"].get<std::string>().empty()) {
      const float px = e["fontPx"].get<float>();
      if (px < kFloorTextPixels - 0.01f)
        faults.push_back({path, "text \"" + e["text"].get<std::string>() + "\" " + std::to_string(px) + " px", px});
    }
    // A larger interface scrolls a layer up and down; across, every control stays in reach (a
    // list that scrolls sideways clips its items to its own view).
    if (e.value("pressable", false) && e.value("beyondSides", false))
      faults.push_back({path, kSideways, 0});
    // A target cut by a scroll view's edge is whole once scrolled to.
    const bool clipped = e.contains("clipped") && e["clipped"].get<bool>();
    if (e.value("pressable", false) && e["clickable"].get<bool>() && !clipped) {
      const Box b = BoxOf(e);
      const float side = std::min(b.w, b.h);
      if (side < kFloorTargetPixels - 0.01f)
        faults.push_back({path, "target " + std::to_string(int(b.w)) + "x" + std::to_string(int(b.h)) + " px", side});
    }
  }
  return faults;
}

// What still falls short of the floors, or still reaches past the window's sides, while the
// sections' layouts are being redesigned: the floors skip these (and only the floors), the check
// reports them, and an entry that no longer matches anything fails, so the table can only
// shrink. Paths are shell patterns.
struct Shortfall {
  const char* scene;
  const char* orientation;  // "portrait" or "landscape"
  const char* path;
  const char* why;
  bool sideways = false;  // excuses only reaching past the window's sides
};


const std::vector<Shortfall>& KnownShortfalls() {
  static const std::vector<Shortfall> table = {
      // clang-format off
      // At 150 %, what a layer larger than the window still holds beyond its sides.
      // clang-format on
  };
  return table;
}

bool ForScreen(const Shortfall& entry, const std::string& scene, bool landscapeMode) {
  return scene == entry.scene && std::string(landscapeMode ? "landscape" : "portrait") == entry.orientation;
}

// Whether an entry covers a path of a screen in an orientation.
bool Matches(const Shortfall& entry, const std::string& scene, bool landscapeMode, const std::string& path) {
  return ForScreen(entry, scene, landscapeMode) && fnmatch(entry.path, path.c_str(), 0) == 0;
}

struct Setting {
  Vector2 window;
  float scale;
};

std::string Describe(const Setting& at) {
  return std::to_string(int(at.window.x)) + "x" + std::to_string(int(at.window.y)) + " at " +
         std::to_string(int(at.scale * 100 + 0.5f)) + " %";
}

const std::vector<Vector2>& WindowsOf(bool landscapeMode) {
  static const std::vector<Vector2> portrait = {{540, 960}, {800, 1280}, {1080, 1920}};
  static const std::vector<Vector2> landscape = {{960, 540}, {1024, 768}, {1280, 720}, {1280, 800}, {1920, 1080}, {2560, 1440}};
  return landscapeMode ? landscape : portrait;
}

// Where the earlier 12-pixel floor held at the normal scale: it still holds there, shortfalls or not.
bool KeepsTheOldFloor(const Setting& at) {
  return at.scale == 1 && (at.window == Vector2{540, 960} || at.window == Vector2{800, 1280} ||
                           at.window == Vector2{1280, 800});
}

struct Case {
  size_t scene;
  bool landscapeMode;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << Scenes()[c.scene].name << (c.landscapeMode ? " (landscape)" : " (portrait)");
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (size_t i = 0; i < Scenes().size(); ++i)
    for (bool landscapeMode : {false, true}) cases.push_back({i, landscapeMode});
  return cases;
}

// One screen in one orientation per test, so the screens run side by side.
class LayoutCheck : public ::testing::TestWithParam<Case> {};

TEST_P(LayoutCheck, AtEveryWindowAndInterfaceScale) {
  const Case c = GetParam();
  const Scene& scene = Scenes()[c.scene];
  const std::vector<Vector2>& windows = WindowsOf(c.landscapeMode);
  Screens s(c.landscapeMode, windows.front());
  scene.open(s);
  s.t.advance(0.65);  // opens done, popups at their shown place
  platform::UISystem& ui = platform::UISystem::of(s.t.engine());

  std::map<size_t, std::pair<int, float>> skipped;  // entry: cases, smallest pixels
  std::map<size_t, std::string> smallestAt;
  std::map<size_t, std::set<int>> scalesAt;  // entry: the interface scales (percent) it excused
  for (const Vector2 window : windows)
    for (const float scale : {0.8f, 1.0f, 1.5f}) {
      const Setting at{window, scale};
      if (ui.screenSize() != window || ui.interfaceScale() != scale) {
        s.window_ = window;
        ui.setScreenSize(window);
        ui.setInterfaceScale(scale);
        s.t.step();
      }
      const nlohmann::json dump = DumpInterface(s.t.engine());
      const std::string where = std::string(scene.name) + " at " + Describe(at) + ": ";
      EXPECT_FALSE(dump["elements"].empty()) << where;
      for (const std::string& fault : LayoutFaults(dump, KeepsTheOldFloor(at) ? kMinTextPixels : 0))
        ADD_FAILURE() << where << fault;
      for (const FloorFault& fault : FloorFaults(dump)) {
        const auto& table = KnownShortfalls();
        const auto known = std::find_if(table.begin(), table.end(), [&](const Shortfall& entry) {
          return entry.sideways == (fault.what == kSideways) && Matches(entry, scene.name, c.landscapeMode, fault.path);
        });
        if (known == table.end()) {
          ADD_FAILURE() << where << fault.path << ": " << fault.what;
          continue;
        }
        const size_t index = static_cast<size_t>(known - table.begin());
        scalesAt[index].insert(static_cast<int>(std::lround(scale * 100)));
        auto& [count, smallest] = skipped.try_emplace(index, 0, fault.pixels).first->second;
        ++count;
        if (fault.pixels <= smallest) {
          smallest = fault.pixels;
          smallestAt[index] = Describe(at) + ", " + fault.path + ": " + fault.what;
        }
      }
    }

  const auto& table = KnownShortfalls();
  for (size_t i = 0; i < table.size(); ++i) {
    if (!ForScreen(table[i], scene.name, c.landscapeMode)) continue;
    const auto used = skipped.find(i);
    if (used == skipped.end()) {
      ADD_FAILURE() << "known shortfall " << table[i].scene << " / " << table[i].orientation << " / " << table[i].path
                    << " no longer falls short anywhere: remove it from the table";
      continue;
    }
    std::string scales;
    for (int percent : scalesAt[i]) scales += (scales.empty() ? "" : ", ") + std::to_string(percent) + " %";
    std::printf("known shortfall %s / %s / %s (%s): %d cases (at %s), smallest %s\n", table[i].scene,
                table[i].orientation, table[i].path, table[i].why, used->second.first, scales.c_str(),
                smallestAt[i].c_str());
  }
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = Scenes()[info.param.scene].name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name + (info.param.landscapeMode ? "_landscape" : "_portrait");
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutCheck, ::testing::ValuesIn(Cases()), CaseName);

// 80 % shrinks a screen as far as its smallest text and target allow: all the way in a large
// window, less in a small one where those already stand near the floors.
TEST(LayoutCheck, ASmallerInterfaceShrinksDownToTheFloors) {
  struct Row {
    bool landscapeMode;
    Vector2 window;
    bool shrinksFully;
  };
  const Row rows[] = {
      {false, {1080, 1920}, true}, {true, {2560, 1440}, true}, {false, {540, 960}, false}, {true, {960, 540}, false}};
  for (const Row& row : rows) {
    Screens s(row.landscapeMode, row.window);
    s.ui->SetupMainMenu(s.game->record);
    s.ui->SetupSettingMenu(s.game->record);
    s.t.advance(0.65);
    platform::UISystem& ui = platform::UISystem::of(s.t.engine());
    auto title = [&] {
      const nlohmann::json dump = DumpInterface(s.t.engine());
      for (const auto& e : dump["elements"])
        if (e["path"] == "SettingsMenuCanvas/SettingsMenu/Title") return e["fontPx"].get<float>();
      return 0.0f;
    };
    const float normal = title();
    ui.setInterfaceScale(0.8f);
    s.t.step();
    const float smaller = title();
    const std::string where = Describe({row.window, 0.8f});
    ASSERT_GT(normal, 0) << where;
    if (row.shrinksFully) EXPECT_NEAR(smaller / normal, 0.8f, 0.01f) << where;
    else EXPECT_GT(smaller / normal, 0.81f) << where << ": stops at the floors";
    EXPECT_LE(smaller, normal) << where;
    for (const FloorFault& fault : FloorFaults(DumpInterface(s.t.engine())))
      ADD_FAILURE() << where << ": " << fault.path << " " << fault.what;
  }
}

TEST(LayoutCheck, EveryKnownShortfallNamesAScreenAndAnOrientation) {
  for (const Shortfall& entry : KnownShortfalls()) {
    const bool known = std::any_of(Scenes().begin(), Scenes().end(),
                                   [&](const Scene& scene) { return entry.scene == std::string(scene.name); });
    EXPECT_TRUE(known) << entry.scene;
    EXPECT_TRUE(entry.orientation == std::string("portrait") || entry.orientation == std::string("landscape"))
        << entry.scene << ": " << entry.orientation;
    EXPECT_NE(std::string(entry.why), "") << entry.scene << " " << entry.path;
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

TEST(LayoutCheck, TheFloorsFindSmallTextAndSmallTargetsAPressReaches) {
  nlohmann::json dump = {{"screen", {{"width", 500}, {"height", 500}}}, {"elements", nlohmann::json::array()}};
  auto element = [&](const char* path, float w, float h, bool pressable, bool clickable) {
    nlohmann::json e{{"path", path}, {"kind", "Button"}, {"canvas", "L"}, {"alpha", 1}, {"pressable", pressable},
                     {"clickable", clickable}, {"rect", {{"x", 0}, {"y", 0}, {"width", w}, {"height", h}}}};
    dump["elements"].push_back(e);
    return &dump["elements"].back();
  };
  element("Big", 44, 44, true, true);
  element("Thin", 200, 43, true, true);
  element("Covered", 20, 20, true, false);
  element("Plain", 20, 20, false, false);
  (*element("Cut", 20, 20, true, true))["clipped"] = true;
  (*element("Clear", 20, 20, true, true))["alpha"] = 0;  // a clear tab is still a target
  (*element("Across", 60, 60, true, false))["beyondSides"] = true;  // on a layer scrolled sideways
  (*element("Inside", 60, 60, true, true))["beyondSides"] = false;
  auto text = [&](const char* path, float px, const char* value, float alpha) {
    nlohmann::json* e = element(path, 100, 40, false, false);
    (*e)["kind"] = "Text", (*e)["text"] = value, (*e)["fontPx"] = px, (*e)["alpha"] = alpha;
  };
  text("Small", 13.5f, "Small", 1);
  text("Ok", 14, "Ok", 1);
  text("Empty", 8, "", 1);
  text("Hidden", 8, "Hidden", 0);
  std::vector<std::string> found;
  for (const FloorFault& f : FloorFaults(dump)) found.push_back(f.path + ": " + f.what);
  const std::vector<std::string> expected = {"Thin: target 200x43 px", "Clear: target 20x20 px",
                                             "Across: reaches past the window's sides",
                                             "Small: text \"Small\" 13.500000 px"};
  EXPECT_EQ(found, expected);

  const Shortfall entry{"shop skins", "landscape", "ShopMenuCanvas/*/Tab?", "why"};
  EXPECT_TRUE(Matches(entry, "shop skins", true, "ShopMenuCanvas/ShopMenu/Tab1"));
  EXPECT_FALSE(Matches(entry, "shop skins", false, "ShopMenuCanvas/ShopMenu/Tab1")) << "the other orientation";
  EXPECT_FALSE(Matches(entry, "shop themes", true, "ShopMenuCanvas/ShopMenu/Tab1")) << "another screen";
  EXPECT_FALSE(Matches(entry, "shop skins", true, "ShopMenuCanvas/ShopMenu/Tab12"));
}

}  // namespace
