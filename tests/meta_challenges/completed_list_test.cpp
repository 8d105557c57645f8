// The record's list of completed challenges is public and changes in many ways (a load, a
// completion, an edit in place); every answer of the challenges follows the list as it is now,
// however long it is. (Its speed is measured in bench/challenges_bench.cpp.)

#include <string>
#include <vector>

#include "challenges_fixture.h"

namespace velmora::test {
namespace {

using CT = CollectibleTypes;

// No setup runs between the steps, so each answer has to come from the list as it stands at the
// call. Some steps keep its size and storage, which a check of length alone would miss.
TEST_F(ChallengesTest, EveryAnswerFollowsTheCompletedListAsItIsNowHoweverItChanged) {
  useCatalogue({Collect("a", CT::KeysBundle, 5), Collect("b", CT::KeysBundle, 5), Score("c", 1000)});
  // Below level 10, where the set would count as finished whatever the list holds.
  rec().scoreMultiplierLevel = 2;
  std::vector<std::string> many;
  for (int i = 0; i < 3000; ++i) many.push_back("old_" + std::to_string(i));
  rec().completedChallengeIDs = many;
  setSlots({"a", "b", "c"}, {0, 0, -1});
  ASSERT_FALSE(cm().IsFinished());
  for (int j = 0; j < 3; ++j) EXPECT_TRUE(cm().IsSlotOpen(j)) << "slot " << j << ": none of 3000 old IDs is in the set";

  struct Step {
    const char* what;
    void (*change)(std::vector<std::string>&);
    bool finished;
    std::vector<bool> open;
  };
  // The steps build on each other. After the second, a, b and c are listed; turning entry 7 back
  // removes only b, so just slot 1 opens; filling the list with b then opens slots 0 and 2.
  const Step steps[] = {
      {"an entry edited in place (same length, same storage)", [](auto& l) { l[5] = "a"; }, false, {false, true, true}},
      {"two more edited in place", [](auto& l) { l[7] = "b", l[2999] = "c"; }, true, {false, false, false}},
      {"one of them edited back", [](auto& l) { l[7] = "old_7"; }, false, {false, true, false}},
      {"the list replaced by one of the same size", [](auto& l) { l.assign(l.size(), "b"); }, false, {true, false, true}},
      {"appended to", [](auto& l) { l.push_back("a"), l.push_back("c"); }, true, {false, false, false}},
      {"emptied", [](auto& l) { l.clear(); }, false, {true, true, true}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change(rec().completedChallengeIDs);
    EXPECT_EQ(cm().IsFinished(), s.finished);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(cm().IsSlotOpen(j), s.open[static_cast<size_t>(j)]) << "slot " << j;
  }
}

TEST_F(ChallengesTest, AScoreChallengeIsStillCompletedInARunWhenThousandsAreListed) {
  useCatalogue({Score("s", 300), Collect("a", CT::KeysBundle, 5), Collect("b", CT::KeysBundle, 5)});
  for (int i = 0; i < 3000; ++i) rec().completedChallengeIDs.push_back("old_" + std::to_string(i));
  // Must match the score challenge's own mode, since it counts in that difficulty.
  rec().selectedDifficulty = static_cast<int>(GameMode::Normal);
  setSlots({"s", "a", "b"}, {-1, 0, 0});
  g->startRun();
  // One short of the target, then exactly on it: reaching 300 is enough, and the entry is added
  // once, giving 3001.
  gm().currentScore = 299;
  g->step();
  EXPECT_FALSE(completed("s"));
  gm().currentScore = 300;
  g->step();
  EXPECT_TRUE(completed("s"));
  EXPECT_EQ(rec().completedChallengeIDs.size(), 3001u);
  EXPECT_FALSE(cm().IsSlotOpen(0));
}

}  // namespace
}  // namespace velmora::test
