// Drawing a set of three and reading the record's slots: a new record, short draws, stored IDs
// the catalogue lacks, slot lists of other lengths, and a drawn set being counted afresh.

#include <algorithm>
#include <set>

#include "challenges_fixture.h"

namespace velmora::test {
namespace {

using CT = CollectibleTypes;

TEST(ChallengesStart, AFirstStartDrawsNothingAndTheNextStartDrawsThreeWithTheirStatuses) {
  TempDir dir;
  {
    Game first(dir.path());
    ChallengesManager& cm = *ChallengesManager::Instance();
    EXPECT_TRUE(cm.challenges.empty()) << "a new record is not set up on its first start";
    first.gm().AddBundles(CT::CurrencyBundle, 5);
    EXPECT_EQ(first.gm().playerData.currentChallengeStatuses, (std::vector<int>{-1, -1, -1}));
    first.gm()._CloseFirstRunMenu();
    first.step();
  }
  Game g(dir.path());
  const PlayerData& r = g.gm().playerData;
  ChallengesManager& cm = *ChallengesManager::Instance();
  ASSERT_EQ(r.currentChallengeIDs.size(), 3u);
  ASSERT_EQ(r.currentChallengeStatuses.size(), 3u);
  ASSERT_EQ(cm.challenges.size(), 3u);
  EXPECT_EQ(std::set<std::string>(r.currentChallengeIDs.begin(), r.currentChallengeIDs.end()).size(), 3u)
      << "no challenge is drawn twice";
  EXPECT_EQ(cm.completedChallengesPerGame, 0);
  for (size_t j = 0; j < 3; ++j) {
    const ChallengeSet& c = cm.challenges[j];
    SCOPED_TRACE(c.challengeID);
    EXPECT_EQ(c.challengeID, r.currentChallengeIDs[j]);
    EXPECT_LE(c.minLevelRequired, 1);
    EXPECT_EQ(r.currentChallengeStatuses[j], c.challengeType == ChallengeType::Collect ? 0 : -1);
    EXPECT_TRUE(cm.IsSlotOpen(static_cast<int>(j)));
  }
}

TEST_F(ChallengesTest, TheDrawTakesOnlyEligibleChallengesInEveryOrder) {
  useCatalogue({Collect("a", CT::KeysBundle, 3), Score("b", 50), Collect("c", CT::Shield, 2), Score("done", 20),
                Score("high", 90, GameMode::Normal, 4), Collect("d", CT::Score2x, 2, GameMode::Normal, 2)});
  rec().scoreMultiplierLevel = 2;
  rec().completedChallengeIDs = {"done"};
  std::set<std::string> seen;
  for (int draw = 0; draw < 40; ++draw) {
    setSlots({"", "", ""}, {-1, -1, -1});
    std::set<std::string> ids(rec().currentChallengeIDs.begin(), rec().currentChallengeIDs.end());
    ASSERT_EQ(ids.size(), 3u);
    for (const auto& id : ids) {
      EXPECT_TRUE(id == "a" || id == "b" || id == "c" || id == "d") << id << " is not eligible";
      seen.insert(id);
    }
  }
  EXPECT_EQ(seen.size(), 4u) << "every eligible challenge can be drawn";
}

TEST_F(ChallengesTest, FewerThanThreeEligibleFillWhatTheyCanAndTheEmptySlotsCountAsDone) {
  useCatalogue({Collect("a", CT::KeysBundle, 1), Collect("b", CT::KeysBundle, 1), Score("later", 90, GameMode::Normal, 5)});
  rec().scoreMultiplierLevel = 2;
  setSlots({"", "", ""}, {-1, -1, -1});
  std::vector<std::string> ids = rec().currentChallengeIDs;
  ASSERT_EQ(ids.size(), 3u);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"", "a", "b"}));
  EXPECT_EQ(cm().completedChallengesPerGame, 1);
  for (size_t j = 0; j < 3; ++j) {
    const bool empty = rec().currentChallengeIDs[j].empty();
    EXPECT_EQ(status(j), empty ? -1 : 0);
    EXPECT_EQ(rowObject(j)->activeSelf(), !empty) << "an empty slot shows no row";
  }

  gm().AddBundles(CT::KeysBundle, 1);  // completes both
  EXPECT_TRUE(completed("a"));
  EXPECT_TRUE(completed("b"));
  EXPECT_EQ(rec().scoreMultiplierLevel, 3) << "the short set still raises the level";
}

TEST_F(ChallengesTest, NothingEligibleLeavesThreeEmptySlotsAndNothingBreaks) {
  useCatalogue({Score("x", 90, GameMode::Normal, 5), Score("y", 90, GameMode::Normal, 5), Score("z", 90, GameMode::Normal, 5)});
  setSlots({"", "", ""}, {-1, -1, -1});
  EXPECT_EQ(rec().currentChallengeIDs, (std::vector<std::string>{"", "", ""}));
  const int coins = rec().currency;
  gm()._OpenChallengesMenu();
  gm()._Challenge1_CompleteByCoin();
  gm()._CloseChallengesMenu();
  gm().AddBundles(CT::CurrencyBundle, 3);
  g->startRun();
  gm().currentScore = 1000;
  g->step(3);
  EXPECT_EQ(rec().currency, coins) << "no coins taken for an empty slot";
  EXPECT_TRUE(rec().completedChallengeIDs.empty());
  EXPECT_EQ(rec().scoreMultiplierLevel, 1);
}

TEST_F(ChallengesTest, AStoredIDTheCatalogueLacksCountsAsDoneIsLoggedOnceAndCannotBeBought) {
  useCatalogue({Collect("a", CT::KeysBundle, 1), Collect("b", CT::KeysBundle, 2), Score("c", 50)});
  setSlots({"gone", "a", "b"}, {4, 0, 0});
  cm().SetupChallenges();
  gm()._OpenChallengesMenu();
  EXPECT_EQ(log.count("\"gone\""), 1) << "logged once";
  EXPECT_EQ(cm().completedChallengesPerGame, 1);
  EXPECT_FALSE(rowObject(0)->activeSelf());

  const int coins = rec().currency = 500;
  gm()._Challenge1_CompleteByCoin();
  EXPECT_EQ(rec().currency, coins);
  EXPECT_FALSE(completed("gone"));
  gm().AddBundles(CT::CurrencyBundle, 1);
  EXPECT_EQ(status(0), 4) << "nothing counts for it";

  gm().AddBundles(CT::KeysBundle, 1);
  gm().AddBundles(CT::KeysBundle, 1);
  EXPECT_TRUE(completed("a"));
  EXPECT_TRUE(completed("b"));
  EXPECT_EQ(rec().scoreMultiplierLevel, 2) << "the other two finish the set";
  gm()._OpenChallengesMenu();
  EXPECT_EQ(std::count(rec().currentChallengeIDs.begin(), rec().currentChallengeIDs.end(), "gone"), 0)
      << "the next set replaces it";
}

TEST_F(ChallengesTest, SlotListsOfOtherLengthsAreReadAsThreeSlots) {
  useCatalogue({Collect("a", CT::KeysBundle, 5), Collect("b", CT::KeysBundle, 5), Collect("c", CT::KeysBundle, 5),
                Collect("d", CT::KeysBundle, 5)});
  struct Case {
    const char* what;
    std::vector<std::string> ids;
    std::vector<int> statuses;
    std::vector<int> afterOnePickup;  // the first three statuses
    int done;
  };
  const Case cases[] = {
      {"one slot, its status", {"a"}, {2}, {3, -1, -1}, 2},
      {"four slots", {"a", "b", "c", "d"}, {0, 1, 2, 3}, {1, 2, 3}, 0},
      {"no statuses", {"a", "b", "c"}, {}, {1, 1, 1}, 0},
      {"two statuses", {"a", "b", "c"}, {1, 1}, {2, 2, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setSlots(c.ids, c.statuses);
    EXPECT_EQ(cm().completedChallengesPerGame, c.done);
    gm().AddBundles(CT::KeysBundle, 1);
    for (size_t j = 0; j < 3; ++j) EXPECT_EQ(status(j), c.afterOnePickup[j]) << "slot " << j;
    EXPECT_EQ(rec().currentChallengeIDs.size(), c.ids.size()) << "the slots are not rewritten";
  }
  EXPECT_TRUE(rec().completedChallengeIDs.empty());
}

// Drawing a new set starts its count at zero: the second set in a row raises the level too.
TEST_F(ChallengesTest, EachDrawnSetCountsAfreshSoConsecutiveSetsEachRaiseTheLevel) {
  std::vector<ChallengeSet> list;
  for (int i = 0; i < 9; ++i) list.push_back(Collect("k" + std::to_string(i), CT::KeysBundle, 1));
  useCatalogue(list);
  setSlots({"", "", ""}, {-1, -1, -1});
  for (int set = 1; set <= 3; ++set) {
    SCOPED_TRACE(set);
    EXPECT_EQ(cm().completedChallengesPerGame, 0);
    gm().AddBundles(CT::KeysBundle, 1);
    EXPECT_EQ(rec().scoreMultiplierLevel, 1 + set);
    EXPECT_EQ(cm().completedChallengesPerGame, 3);
    gm()._OpenChallengesMenu();  // draws the next set
    gm()._CloseChallengesMenu();
  }
  EXPECT_EQ(rec().completedChallengeIDs.size(), 9u);
}

}  // namespace
}  // namespace velmora::test
