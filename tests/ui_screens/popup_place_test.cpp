// The popups' own place: a band below the HUD, so that no frame of any popup covers the
// score, the lives, the coins or the target; the challenge popup's heading above its text; and
// no popup of the run left on screen when the end screen opens.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/ui_dump.h"
#include "screens_fixture.h"

namespace {

using namespace screens;

struct Area {
  std::string path;
  float x, y, w, h;
  bool meets(const Area& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

// The visible elements whose path holds `part` (clipped to their masks, as the dump gives them).
std::vector<Area> Visible(Engine& e, const std::string& part) {
  std::vector<Area> out;
  const nlohmann::json dump = DumpInterface(e);
  for (const auto& el : dump["elements"]) {
    const std::string path = el["path"].get<std::string>();
    if (path.find(part) == std::string::npos) continue;
    const auto& r = el["rect"];
    out.push_back({path, r["x"].get<float>(), r["y"].get<float>(), r["width"].get<float>(), r["height"].get<float>()});
  }
  return out;
}

std::optional<std::string> TextOf(Engine& e, const std::string& pathEnd) {
  const nlohmann::json dump = DumpInterface(e);
  for (const auto& el : dump["elements"]) {
    const std::string path = el["path"].get<std::string>();
    if (path.size() < pathEnd.size() || path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) != 0) continue;
    if (!el.contains("text")) continue;
    return el["text"].get<std::string>();
  }
  return std::nullopt;
}

struct PopupCase {
  const char* what;
  std::function<void(UIManager&)> show;
  const char* name;
};

const std::vector<PopupCase>& Popups() {
  static const std::vector<PopupCase> cases = {
      {"challenge", [](UIManager& ui) { ui.EnableChallengePopup("Collect 10 coins"); }, "ChallengePopup"},
      {"warning", [](UIManager& ui) { ui.EnableWarningPopup("You don't have enough coins"); }, "WarningPopup"},
      {"unlock", [](UIManager& ui) { ui.EnableShopUnlockedPopup("Sprites/Icons/PlayerSkins/s_2", velmora::ShopType::Player); },
       "UnlockedPopup"},
      {"multiplier", [](UIManager& ui) { ui.EnableScoreMultiplierPopup(); }, "ScoreMultiplierPopup"},
  };
  return cases;
}

TEST(PopupPlace, NoFrameOfAnyPopupCoversTheScoreLivesCoinsOrTarget) {
  for (bool landscape : {false, true}) {
    for (const PopupCase& c : Popups()) {
      SCOPED_TRACE(std::string(c.what) + (landscape ? ", landscape" : ", portrait"));
      Screens s(landscape);
      s.ui->SetupGameHUD(57.3f, 2, 4);
      s.t.advance(0.5);
      std::vector<Area> hud;
      for (const char* part : {"GameHUD/Score", "GameHUD/Lives", "GameHUD/Coins", "GameHUD/Target"}) {
        const std::vector<Area> found = Visible(s.t.engine(), part);
        ASSERT_FALSE(found.empty()) << part << " shows";
        hud.insert(hud.end(), found.begin(), found.end());
      }
      c.show(*s.ui);
      int shownFrames = 0;
      for (int frame = 0; frame < 7 * 60; ++frame) {  // the longest popup takes 6.2 s
        s.t.step();
        const std::vector<Area> popup = Visible(s.t.engine(), c.name);
        shownFrames += !popup.empty();
        for (const Area& p : popup)
          for (const Area& h : hud)
            ASSERT_FALSE(p.meets(h)) << "frame " << frame << ": " << p.path << " over " << h.path;
      }
      EXPECT_GT(shownFrames, 60) << "the popup shows for a while";
      EXPECT_TRUE(Visible(s.t.engine(), c.name).empty()) << "and is gone at the end";
    }
  }
}

TEST(PopupPlace, AChallengeDoneIsHeadedAboveItsText) {
  Screens s;
  s.ui->SetupGameHUD(10, 1, 0);
  s.ui->EnableChallengePopup("Collect 10 coins");
  s.t.advance(1.0);
  const std::optional<std::string> heading = TextOf(s.t.engine(), "ChallengePopup/Heading");
  const std::optional<std::string> text = TextOf(s.t.engine(), "ChallengePopup/Label");
  ASSERT_TRUE(heading && text);
  EXPECT_EQ(*heading, "Challenge complete");
  EXPECT_EQ(*text, "Collect 10 coins");
  const std::vector<Area> h = Visible(s.t.engine(), "ChallengePopup/Heading");
  const std::vector<Area> t = Visible(s.t.engine(), "ChallengePopup/Label");
  ASSERT_EQ(h.size(), 1u);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_LE(h[0].y + h[0].h, t[0].y) << "the heading stands above the text";
}

// A popup started while the continue screen is up (a warning of a failed save, say) must not
// stay over the end screen that follows.
TEST(PopupPlace, APopupOfTheRunIsGoneWhenTheEndScreenOpens) {
  for (const PopupCase& c : Popups()) {
    SCOPED_TRACE(c.what);
    Screens s;
    s.game->record.scoreMultiplierLevel = 3;
    s.ui->SetupGameHUD(10, 1, 0);
    s.ui->SetupContinueScreen(s.game->record);
    s.t.advance(0.2);
    c.show(*s.ui);
    s.t.advance(std::string(c.what) == "multiplier" ? 4.0 : 0.9);
    EXPECT_FALSE(Visible(s.t.engine(), c.name).empty()) << "on screen over the continue screen";
    s.ui->DisableContinueScreen();
    s.ui->SetupEndScreen(s.game->record, 10, 1, 0);
    s.t.step();
    EXPECT_TRUE(Visible(s.t.engine(), c.name).empty()) << "not over the end screen";
    s.t.advance(3.0);
    EXPECT_TRUE(Visible(s.t.engine(), c.name).empty()) << "nor later";
  }
}

}  // namespace
