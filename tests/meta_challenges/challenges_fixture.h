#pragma once
// The real main scene with a small catalogue of challenges of the test's own, and the helpers
// that set the record's slots and read the challenges menu and its popups.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/flow_fixture.h"
#include "data/database_manager.h"
#include "flow/game_sounds.h"
#include "meta/challenges_manager.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui/ui_manager.h"

namespace velmora::test {

inline ChallengeSet Collect(std::string id, CollectibleTypes type, int value, GameMode mode = GameMode::Normal,
                            int minLevel = 1) {
  ChallengeSet c;
  c.challengeID = std::move(id);
  c.challengeType = ChallengeType::Collect;
  c.challengeDisplayText = "authored";
  c.value = value;
  c.collectibleType = type;
  c.difficultyType = mode;
  c.minLevelRequired = minLevel;
  return c;
}

inline ChallengeSet Score(std::string id, int value, GameMode mode = GameMode::Normal, int minLevel = 1) {
  ChallengeSet c;
  c.challengeID = std::move(id);
  c.challengeType = ChallengeType::ScoreReach;
  c.inOneTurn = true;
  c.challengeDisplayText = "authored";
  c.value = value;
  c.difficultyType = mode;
  c.minLevelRequired = minLevel;
  return c;
}

inline std::string TextOf(platform::SceneObject* object, int child) {
  if (!object) return "<none>";
  platform::Transform* t = object->transform().child(child);
  auto* text = t ? t->gameObject()->getComponent<platform::Text>() : nullptr;
  return text ? text->text() : "<none>";
}

struct ChallengesTest : ::testing::Test {
  TempDir dir;
  std::unique_ptr<Game> g;
  LogCapture log;

  void SetUp() override {
    FirstStartDone(dir.path());
    g = std::make_unique<Game>(dir.path());
  }
  GameManager& gm() { return g->gm(); }
  PlayerData& rec() { return gm().playerData; }
  ChallengesManager& cm() { return *ChallengesManager::Instance(); }
  UIManager& ui() { return *UIManager::Instance(); }

  // Replaces this scene's catalogue of challenges (a reload brings the shipped one back).
  void useCatalogue(std::vector<ChallengeSet> list) {
    DatabaseManager::Instance()->baseChallengesData.challengeSets = std::move(list);
  }
  // Puts the given IDs and statuses in the record and sets the challenges up again.
  void setSlots(std::vector<std::string> ids, std::vector<int> statuses) {
    rec().currentChallengeIDs = std::move(ids);
    rec().currentChallengeStatuses = std::move(statuses);
    cm().SetupChallenges();
  }
  int status(size_t slot) { return slot < rec().currentChallengeStatuses.size() ? rec().currentChallengeStatuses[slot] : -99; }
  bool completed(const std::string& id) {
    int n = 0;
    for (const auto& c : rec().completedChallengeIDs) n += c == id;
    EXPECT_LE(n, 1) << id << " listed more than once";
    return n > 0;
  }
  std::string popupText(platform::Ref<platform::RectTransform>& popup) {
    return popup ? TextOf(popup->gameObject(), 0) : "<none>";
  }
  const ChallengeSetUI& row(size_t j) { return cm().challengesUI[j]; }
  platform::SceneObject* rowObject(size_t j) { return row(j).challengeLabelTextUI->transform().parent()->gameObject(); }
  // The next start of the application on the same directory.
  void restart() {
    g.reset();
    g = std::make_unique<Game>(dir.path());
  }
  // Ends the run on the continue screen and reloads the scene from the end screen.
  void endRunAndReload() {
    g->crash();
    gm()._EndGameButton();
    gm().ResetGame();
    g->step();
  }
};

}  // namespace velmora::test
