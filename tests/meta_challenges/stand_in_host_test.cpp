// The challenges work against any MetaHost: a scene without the game flow, a stand-in host
// and a catalogue of three challenges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/database_manager.h"
#include "meta/challenges_manager.h"
#include "support/stand_in_meta_host.h"
#include "support/test_engine.h"

namespace velmora::test {
namespace {

using platform::Engine;
using Calls = std::vector<std::string>;

ChallengeSet Challenge(std::string id, ChallengeType type, int value,
                       CollectibleTypes collectible = CollectibleTypes::CurrencyBundle) {
  ChallengeSet c;
  c.challengeID = std::move(id);
  c.challengeType = type;
  c.value = value;
  c.collectibleType = collectible;
  c.difficultyType = GameMode::Normal;
  c.minLevelRequired = 1;
  c.inOneTurn = type == ChallengeType::ScoreReach;
  return c;
}

struct ChallengesOnStandIn : ::testing::Test {
  StandInMetaHost* host = nullptr;
  ChallengesManager* challenges = nullptr;
  DatabaseManager* db = nullptr;
  // Declared below the three pointers because members initialise in order: placed above them,
  // their nullptr initialisers could wipe what this callback stored.
  TestEngine t{[this](Engine& e) {
    platform::SceneObject* meta = e.createObject("meta");
    db = meta->addComponent<DatabaseManager>();
    challenges = meta->addComponent<ChallengesManager>();
    host = e.createObject("host")->addComponent<StandInMetaHost>();
    challenges->gameManager = host;
  }};

  void SetUp() override {
    t.step();
    db->baseChallengesData.challengeSets = {Challenge("coins", ChallengeType::Collect, 2),
                                            Challenge("keys", ChallengeType::Collect, 1, CollectibleTypes::KeysBundle),
                                            Challenge("score", ChallengeType::ScoreReach, 40),
                                            Challenge("later", ChallengeType::Collect, 1)};
    host->record.selectedDifficulty = static_cast<int>(GameMode::Normal);
    host->record.currency = 150;
    host->record.currentChallengeIDs = {"coins", "keys", "score"};
    // Collect slots count up from 0, while a score slot holds -1, as an empty slot does.
    host->record.currentChallengeStatuses = {0, 0, -1};
    challenges->SetupChallenges();
    // Drops what the set up itself caused, so each test sees only its own calls.
    host->calls.clear();
  }
};

TEST_F(ChallengesOnStandIn, PickupsAndTheRunScoreCompleteASetAndRaiseTheLevel) {
  challenges->CollectibleChallengeChecker(CollectibleTypes::CurrencyBundle);
  EXPECT_EQ(host->record.currentChallengeStatuses, (std::vector<int>{1, 0, -1}));
  EXPECT_TRUE(host->calls.empty()) << "a count alone is neither announced nor saved";
  challenges->CollectibleChallengeChecker(CollectibleTypes::CurrencyBundle);
  EXPECT_EQ(host->calls, (Calls{"complete coins", "reward sound", "challenge: Collect 2 coins", "save"}));

  // The score counts only while a run goes.
  host->score = 50;
  // 50 already passes the goal of 40, so only runGoing keeps slot 2 open in this frame.
  t.step();
  EXPECT_FALSE(challenges->IsSlotCompleted(2));
  host->runGoing = true;
  t.step();
  EXPECT_TRUE(challenges->IsSlotCompleted(2));

  host->calls.clear();
  // The last open slot: one key completes it, and with it the set, so the level rises before the
  // single save.
  challenges->CollectibleChallengeChecker(CollectibleTypes::KeysBundle);
  EXPECT_EQ(host->calls, (Calls{"complete keys", "reward sound", "challenge: Collect 1 keys in Normal Mode",
                                "raise level", "reward sound", "multiplier popup", "save"}));
  EXPECT_EQ(host->record.scoreMultiplierLevel, 2);
  // Listed in the order of completion, not of the slots.
  EXPECT_EQ(host->record.completedChallengeIDs, (Calls{"coins", "score", "keys"}));

  // The next set up draws what is left.
  challenges->SetupChallenges();
  // Three of the four catalogue entries are completed, so one slot is filled and two stay blank.
  EXPECT_EQ(host->record.currentChallengeIDs, (Calls{"later", "", ""}));
  EXPECT_EQ(host->record.currentChallengeStatuses, (std::vector<int>{0, -1, -1}));
}

TEST_F(ChallengesOnStandIn, CompletingWithCoinsPaysTheHostOnce) {
  challenges->CompleteWithCoins(1);
  EXPECT_EQ(host->record.currency, 50);
  EXPECT_EQ(host->record.completedChallengeIDs, (Calls{"keys"}));
  EXPECT_EQ(host->count("spend 100"), 1);

  host->calls.clear();
  challenges->CompleteWithCoins(1);  // done already: nothing to pay
  challenges->CompleteWithCoins(0);  // 50 coins are not enough
  EXPECT_EQ(host->record.currency, 50);
  // The first two calls answer the finished slot, where no payment is tried. For the other the
  // host is asked for 100, refuses, and the 50 coins stay.
  EXPECT_EQ(host->calls, (Calls{"deny sound", "shake", "spend 100", "deny sound", "shake",
                                "warning: You don't have enough coins"}));
}

}  // namespace
}  // namespace velmora::test
