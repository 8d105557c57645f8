// The challenges menu: composed texts, the progress widgets of each row, the set's progress,
// and when the finished view replaces the rows.

#include "challenges_fixture.h"

namespace velmora::test {
namespace {

using CT = CollectibleTypes;

ChallengeSet WithType(ChallengeSet c, CT type) {
  c.collectibleType = type;
  return c;
}

TEST_F(ChallengesTest, EachRowShowsItsComposedText) {
  struct Case {
    ChallengeSet challenge;
    const char* text;
  };
  const Case cases[] = {
      {Score("x", 300, GameMode::Normal), "Get a score of 300 in Normal Mode"},
      // A score challenge counts in its own difficulty, whatever pickup kind it carries.
      {WithType(Score("x", 45, GameMode::Hard), CT::CurrencyBundle), "Get a score of 45 in Hard Mode"},
      {Collect("x", CT::CurrencyBundle, 10, GameMode::Easy), "Collect 10 coins"},
      {Collect("x", CT::KeysBundle, 2, GameMode::Easy), "Collect 2 keys in Easy Mode"},
      {Collect("x", CT::Score2x, 3, GameMode::Hard), "Collect 3 2x Powerups in Hard Mode"},
      {Collect("x", CT::ExtraLife, 1, GameMode::Normal), "Collect 1 life Powerups in Normal Mode"},
      {Collect("x", CT::Shield, 4, GameMode::Normal), "Collect 4 shield Powerups in Normal Mode"},
      {Collect("x", CT::NumberOfTypes, 4, GameMode::Normal), "Collect 4 in Normal Mode"},
  };
  gm()._OpenChallengesMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    useCatalogue({c.challenge, Score("s1", 9000), Score("s2", 9000)});
    setSlots({"x", "s1", "s2"}, {0, -1, -1});
    EXPECT_EQ(row(0).challengeLabelTextUI->text(), c.text);
    EXPECT_EQ(cm().challenges.at(0).challengeDisplayText, c.text) << "the copy carries it for the popup";
  }
  EXPECT_EQ(DatabaseManager::Instance()->baseChallengesData.challengeSets.at(0).challengeDisplayText, "authored")
      << "the catalogue keeps its own";
}

TEST_F(ChallengesTest, RowsShowProgressForCollectingAndTheFixedTextForOneRun) {
  useCatalogue({Collect("k", CT::KeysBundle, 5), Score("s", 900), Collect("done", CT::Shield, 2)});
  rec().completedChallengeIDs = {"done"};
  gm()._OpenChallengesMenu();
  struct Case {
    int status;
    const char* label;
    float bar;
  };
  for (const Case c : {Case{-1, "Collected 0 of 5", 0}, Case{0, "Collected 0 of 5", 0}, Case{3, "Collected 3 of 5", 3}}) {
    SCOPED_TRACE(c.status);
    setSlots({"k", "s", "done"}, {c.status, -1, 2});
    platform::SceneObject* progress = row(0).challengestatusSliderBased.get();
    EXPECT_TRUE(progress->activeSelf());
    EXPECT_FALSE(row(0).challengestatusTextUIBased->gameObject()->activeSelf());
    EXPECT_EQ(TextOf(progress, 0), c.label);
    auto* bar = progress->transform().child(1)->gameObject()->getComponent<platform::Slider>();
    EXPECT_FLOAT_EQ(bar->maxValue(), 5);
    EXPECT_FLOAT_EQ(bar->value(), c.bar);
  }
  EXPECT_TRUE(row(1).challengestatusTextUIBased->gameObject()->activeSelf()) << "a one-run challenge";
  EXPECT_FALSE(row(1).challengestatusSliderBased->activeSelf());
  EXPECT_TRUE(row(2).completedButton->activeSelf());
  EXPECT_FALSE(row(2).completeByCoinsButton->activeSelf());
  EXPECT_FALSE(row(2).challengestatusSliderBased->activeSelf());
  EXPECT_FALSE(row(2).challengestatusTextUIBased->gameObject()->activeSelf());
  for (size_t j = 0; j < 3; ++j) EXPECT_FALSE(row(j).completeByAdButton->activeSelf());
  EXPECT_FLOAT_EQ(cm().currentChallengeSetsProgress->value(), 1);
  EXPECT_EQ(cm().scoreMultiplierLevelTextUI->text(), "x1");
  EXPECT_TRUE(cm().challengesHolder->activeSelf());
  EXPECT_FALSE(cm().completedPlaceholder->activeSelf());
}

TEST_F(ChallengesTest, TheFinishedViewComesAtLevelTenOrOnceEveryCatalogueChallengeIsDone) {
  struct Case {
    const char* what;
    int level;
    std::vector<std::string> completedIDs;
    bool finished;
    std::string heading, line;  // the finished view's texts
  };
  const std::string topLevel = "You have reached the top multiplier. Well flown!";
  const std::string everyChallenge = "You have completed every challenge. Well flown!";
  const Case cases[] = {
      {"level 9, one left", 9, {"a", "b"}, false, "", ""},
      {"level 10", 10, {}, true, topLevel, "Every run scores x1.9."},
      {"level 10, one done", 10, {"b"}, true, topLevel, "Every run scores x1.9."},
      {"level 10, all done", 10, {"a", "b", "c"}, true, topLevel, "Every run scores x1.9."},
      {"all three done", 2, {"a", "b", "c"}, true, everyChallenge, "Every run scores x1.1."},
      {"all done and one no longer in the catalogue", 2, {"a", "old", "b", "c"}, true, everyChallenge,
       "Every run scores x1.1."},
      {"as many entries as the catalogue, one twice", 2, {"a", "a", "b"}, false, "", ""},
      {"as many entries as the catalogue, one unknown", 2, {"a", "old", "b"}, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    useCatalogue({Collect("a", CT::KeysBundle, 5), Collect("b", CT::KeysBundle, 5), Collect("c", CT::KeysBundle, 5)});
    rec().scoreMultiplierLevel = c.level;
    rec().completedChallengeIDs = c.completedIDs;
    setSlots({"", "", ""}, {-1, -1, -1});
    gm()._OpenChallengesMenu();
    EXPECT_EQ(cm().IsFinished(), c.finished);
    EXPECT_EQ(cm().completedPlaceholder->activeSelf(), c.finished);
    EXPECT_EQ(cm().maxLevelReachedPlaceholder->activeSelf(), c.finished);
    EXPECT_EQ(cm().challengesHolder->activeSelf(), !c.finished);
    if (c.finished) {
      EXPECT_EQ(cm().completedPlaceholder->getComponent<platform::Text>()->text(), c.heading);
      EXPECT_EQ(cm().maxLevelReachedPlaceholder->getComponent<platform::Text>()->text(), c.line);
      EXPECT_EQ(cm().scoreMultiplierLevelTextUI->text(), "x" + std::to_string(c.level));
    } else {
      EXPECT_EQ(rec().currentChallengeIDs[0], "c") << "what is left is drawn";
    }
    gm()._CloseChallengesMenu();
  }
}

}  // namespace
}  // namespace velmora::test
