// Leaderboards and achievements through the real main scene: posting in tenths, the fetch
// and its merge, the service's screens, and a game that goes on when the service does not.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/game_service_panel.h"
#include "services_fixture.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

using Services = PlayServicesGameCenterManager;

// Gives the position of the first captured line equal to the text, or -1 if there is none, so that
// tests can compare the order of two log lines. As -1 is below every real position, the earliest
// line of a chain has to be checked against 0.
int indexOf(const LogCapture& log, std::string_view line) {
  auto it = std::find(log.lines.begin(), log.lines.end(), line);
  return it == log.lines.end() ? -1 : static_cast<int>(it - log.lines.begin());
}

TEST(LeaderboardValue, ScoresGoUpInTenthsWithTiesToTheEvenDigit) {
  struct Case {
    float score;
    int64_t tenths;
  };
  // Ties are 57.25 (572.5, down to 572), 57.75 (577.5, up to 578) and 0.25 (2.5, down to 2). The
  // float 57.35f times ten is about 573.49998; a product rounded to float would become 573.5 and
  // then go to 574, so the extra precision has to be kept until the rounding.
  const Case cases[] = {
      {57.25f, 572}, {57.75f, 578}, {57.26f, 573}, {57.35f, 573},  // 57.35f is just below 57.35
      {0.0f, 0},     {0.25f, 2},    {12.0f, 120},  {199.95f, 1999},
  };
  for (const Case& c : cases) EXPECT_EQ(Services::ToLeaderboardValue(c.score), c.tenths) << c.score;
  // NaN and infinity have no value in tenths and must give a result that tests false. Converting
  // them to an integer directly would be undefined behaviour.
  EXPECT_FALSE(Services::ToLeaderboardValue(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(Services::ToLeaderboardValue(std::numeric_limits<float>::infinity()));
  // A fetched score is tenths divided by ten as a float, so 57.2 is not exact; rounding brings it
  // back to 572. The -1 that stands for no entry becomes -10, still below a score of 0.
  EXPECT_EQ(Services::FetchedToLeaderboardValue(572 / 10.0f), 572);
  EXPECT_EQ(Services::FetchedToLeaderboardValue(-1), -10);
}

struct Leaderboards : ServicesTest {};

TEST_F(Leaderboards, ARunsNewBestGoesToItsDifficultysBoardAndReadsBackAtTheNextStart) {
  const struct {
    GameMode mode;
    std::string_view board;
    const char* line;
  } cases[] = {
      {GameMode::Easy, GPGSIds::leaderboard_highscore_easy_mode, "Received easy score -> 57.2"},
      {GameMode::Normal, GPGSIds::leaderboard_highscore_normal_mode, "Received normal score -> 57.2"},
      {GameMode::Hard, GPGSIds::leaderboard_highscore_hard_mode, "Received hard score -> 57.2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Each mode gets its own directory, so a board or a best from the previous mode cannot leak
    // into this one. The old game is reset first because make_unique builds the new one before the
    // assignment would destroy the old.
    TempDir fresh;
    game.reset();
    FirstStartDone(fresh.path());
    game = std::make_unique<Game>(fresh.path());
    game->settleServices();
    ASSERT_TRUE(services().isSignedIn);
    // The difficulty of the live record decides which board receives the score, so it is set
    // before the run ends.
    game->gm().playerData.selectedDifficulty = static_cast<int>(c.mode);
    endRunWith(57.25f);
    EXPECT_EQ(board(c.board), 572) << "the tie goes to the even digit";
    for (GameMode other : {GameMode::Easy, GameMode::Normal, GameMode::Hard}) {
      if (other == c.mode) continue;
      // -1 means the board has no entry: the score went to its own difficulty's board and to
      // neither of the others.
      EXPECT_EQ(board(Services::LeaderboardFor(other)), -1);
    }

    // The capture begins only now, so the one line counted below comes from the second start.
    LogCapture log;
    game.reset();
    game = std::make_unique<Game>(fresh.path());
    game->settleServices();
    EXPECT_EQ(log.count(c.line), 1);
    EXPECT_FLOAT_EQ(*GameManager::HighScoreField(game->gm().playerData), 57.25f) << "57.2 is not above 57.25";
  }
}

TEST_F(Leaderboards, ARunThatDoesNotBeatTheBestPostsNothing) {
  firstStartDone();
  // The local best of 30 and the board's 300 tenths agree, so the merge at the start has nothing
  // to post. A score call counted at the end could then only come from one of the runs.
  editSave([](PlayerData& d) { d.highScore = 30; });
  auto scripted = std::make_unique<ScriptedGameService>();
  ScriptedGameService& s = *scripted;
  s.boards[std::string(GPGSIds::leaderboard_highscore_normal_mode)] = {{"me", 300, 0}};
  platform::GameServices::install(std::move(scripted));
  start(false);
  s.finishSignIn(true);
  game->settleServices();
  // A run that equals the best does not beat it. The second run, at 29.9, stays just below.
  endRunWith(30.0f);
  game->gm().ResetScene();
  game->step(2);
  endRunWith(29.9f);
  EXPECT_EQ(game->saved().totalGamesPlayed, 2) << "both runs ended";
  EXPECT_EQ(s.count("score"), 0);
}

TEST_F(Leaderboards, SignedOutNothingIsPostedNoScreenOpensAndTheFetchNeverAnswers) {
  firstStartDone();
  platform::LocalGameServiceSettings settings{.config = GPGSIds::ServiceConfig(), .file = serviceFile()};
  settings.signInSucceeds = false;
  platform::GameServices::install(std::make_unique<platform::LocalGameService>(settings));
  LogCapture log;
  // The attempt ends in failure, and the two flags tell this apart: the check is complete, but
  // nobody is signed in. Waiting for the sign-in flag alone would leave the start control locked.
  Game& g = start();
  EXPECT_TRUE(services().signInCheckComplete);
  EXPECT_FALSE(services().isSignedIn);
  EXPECT_FALSE(g.gm().IsSignedIn());
  EXPECT_TRUE(g.gm().tapToStartEnabled) << "the end of the attempt frees the start control";

  endRunWith(57.25f);
  EXPECT_EQ(board(GPGSIds::leaderboard_highscore_normal_mode), -1);
  // The ended run leaves another state behind. Going back to Main by hand means the closed panel
  // below is due to the missing sign-in and not to the state.
  g.gm().currentGameState = GameState::Main;
  g.gm()._OpenLeaderboardsMenu();
  g.gm()._OpenAchievementsMenu();
  g.step();
  EXPECT_FALSE(platform::GameServicePanel::isOpen());
  // Thirty more frames give a late fetch the time to show itself before the log is counted.
  g.step(30);
  EXPECT_EQ(log.count("rece starting score fetch"), 0);
  EXPECT_EQ(log.count("Received all scores"), 0);
  EXPECT_FALSE(services().IsFetching());
}

TEST_F(Leaderboards, AchievementsFollowTheNormalBestGamesAndPickups) {
  const auto& ids = GPGSIds::ServiceConfig().achievements;
  // Ids are taken by their position in the service configuration, so the expected lists depend on
  // its order: position 0 goes with a Normal best of 50 and position 4 with 25 games.
  auto id = [&](size_t i) { return ids[i].id; };
  struct Case {
    const char* what;
    float normalBest, easyBest;
    int gamesBefore, pickups;
    std::vector<std::string> expected;
  };
  // The run ended by the test adds one game, so the counts are seeded one lower: 24 becomes 25 and
  // 99 becomes 100, while 23 becomes 24 and falls short.
  const Case cases[] = {
      {"a Normal best of 50 and the 25th game", 50, 0, 24, 0, {id(0), id(4)}},
      {"just short of each", 49.9f, 0, 23, 49, {}},
      {"an Easy best counts for nothing", 0, 300, 0, 0, {}},
      {"everything", 200, 0, 99, 100, {id(0), id(1), id(2), id(3), id(4), id(5), id(6), id(7), id(8)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir fresh;
    game.reset();
    FirstStartDone(fresh.path());
    {
      // The record is edited on disk while no game is alive, so the next start loads it and no
      // running game can write over it.
      SaveFileRead read = ReadSaveFile(fresh.path() / "data" / "Data" / "velmora.dat");
      ASSERT_TRUE(read.save);
      PlayerData d = read.save->record;
      d.highScore = c.normalBest;
      d.highScoreEasy = c.easyBest;
      d.totalGamesPlayed = c.gamesBefore;
      d.totalCollectiblesCollected = c.pickups;
      WriteSave(fresh.path(), d);
    }
    game = std::make_unique<Game>(fresh.path());
    game->settleServices();
    EXPECT_TRUE(unlocked().empty()) << "nothing is reported before a run ends";
    // A score of 1 cannot lift a best to 50, so whatever is unlocked comes from the seeded record
    // and the one added game.
    endRunWith(1.0f);
    EXPECT_EQ(unlocked(), c.expected);
  }
}

TEST_F(Leaderboards, AchievementsAreReportedEvenWhileSignedOut) {
  firstStartDone();
  editSave([](PlayerData& d) { d.totalGamesPlayed = 30; });
  auto scripted = std::make_unique<ScriptedGameService>();
  ScriptedGameService& s = *scripted;
  platform::GameServices::install(std::move(scripted));
  // The scripted sign-in is never finished in this test, so both runs end while signed out.
  start(false);
  game->step(3);
  endRunWith(1.0f);
  EXPECT_EQ(s.count("progress " + std::string(GPGSIds::achievement_played_25_games)), 1);
  // Scores are held back while signed out, unlike achievements, although this run beats an empty
  // best.
  EXPECT_EQ(s.count("score"), 0);
  // Every end of a run reports them again.
  game->gm().ResetScene();
  game->step(2);
  endRunWith(1.0f);
  EXPECT_EQ(s.count("progress " + std::string(GPGSIds::achievement_played_25_games)), 2);
}

TEST_F(Leaderboards, AFirstStartWithASuccessfulSignInKeepsTheTutorialShowing) {
  seedBoards({{GPGSIds::leaderboard_highscore_normal_mode, 572}});  // from an earlier installation
  LogCapture log;
  Game& g = start();
  ASSERT_EQ(log.count("Received all scores -> -1, 57.2, -1"), 1);
  UIManager& ui = *g.gm().uiManager;
  EXPECT_EQ(g.gm().currentGameState, GameState::Pre);
  EXPECT_TRUE(ui.IsSectionOpen(UISections::FirstRun));
  EXPECT_FALSE(ui.IsSectionOpen(UISections::Main)) << "the main menu must not cover the tutorial";
  EXPECT_FLOAT_EQ(g.saved().highScore, 57.2f) << "the best is merged and saved all the same";
  // Closing the tutorial is what leads to the main menu, even though the answer of the fetch came
  // earlier.
  g.gm()._CloseFirstRunMenu();
  g.step();
  EXPECT_TRUE(ui.IsSectionOpen(UISections::Main));
}

TEST_F(Leaderboards, TheFetchReadsEasyThenNormalThenHardAndLogsEachScore) {
  firstStartDone();
  // Boards hold tenths: 12345670 is 1234567.0, which must be logged with neither a decimal nor an
  // exponent. The Normal board is left empty on purpose.
  seedBoards({{GPGSIds::leaderboard_highscore_easy_mode, 572}, {GPGSIds::leaderboard_highscore_hard_mode, 12345670}});
  LogCapture log;
  Game& g = start();
  const int started = indexOf(log, "rece starting score fetch");
  const int easy = indexOf(log, "Received easy score -> 57.2");
  const int hard = indexOf(log, "Received hard score -> 1234567");
  const int all = indexOf(log, "Received all scores -> 57.2, -1, 1234567");
  // A missing line has index -1, so starting from 0 and asking for strictly rising positions
  // proves that all four lines exist as well as their order.
  EXPECT_GE(started, 0);
  EXPECT_GT(easy, started);
  EXPECT_GT(hard, easy);
  EXPECT_GT(all, hard);
  EXPECT_EQ(log.count("Received normal score"), 0) << "no entry: -1, and no line";
  EXPECT_FLOAT_EQ(g.saved().highScoreEasy, 57.2f);
  EXPECT_FLOAT_EQ(g.saved().highScoreHard, 1234567.0f);
  EXPECT_TRUE(g.gm().uiManager->IsSectionOpen(UISections::Main));
}

TEST_F(Leaderboards, EachLeaderboardIsAskedOnlyOnceThePreviousOneAnswered) {
  firstStartDone();
  auto scripted = std::make_unique<ScriptedGameService>();
  ScriptedGameService& s = *scripted;
  platform::GameServices::install(std::move(scripted));
  start(false);
  game->step(5);
  EXPECT_EQ(s.count("load"), 0) << "the fetch waits for the end of the sign-in";
  s.finishSignIn(true);
  std::vector<std::string> asked;
  // Three boards need at most one request per frame, so six frames leave room to spare. A service
  // asked for all of them at once would break the bound in the first frame.
  for (int frame = 0; frame < 6; ++frame) {
    game->step();
    const int loads = s.count("load");
    EXPECT_LE(loads, frame + 1) << "one leaderboard per answer";
  }
  // The recorded calls include other kinds, so only those that begin with "load" are kept; rfind
  // with position 0 is a prefix test.
  for (const auto& c : s.calls)
    if (c.rfind("load", 0) == 0) asked.push_back(c);
  EXPECT_EQ(asked, (std::vector<std::string>{"load " + std::string(GPGSIds::leaderboard_highscore_easy_mode),
                                             "load " + std::string(GPGSIds::leaderboard_highscore_normal_mode),
                                             "load " + std::string(GPGSIds::leaderboard_highscore_hard_mode)}));
}

// The merge compares at the leaderboard's precision, and a local best above the board goes up.
TEST_F(Leaderboards, TheMergeComparesInTenthsAndPostsALocalBestAboveTheBoard) {
  struct Case {
    const char* what;
    float local;
    int64_t boardBefore;  // -1: no entry
    float localAfter;
    int64_t boardAfter;
  };
  // The local 57.26 counts as 573. Against 573 nothing changes, against 574 the local best becomes
  // 57.4, and against 572 the board is raised to 573. A plain float comparison would take 57.3
  // over 57.26 and store a score that was never reached.
  const Case cases[] = {
      {"57.26 went up as 573: not raised to 57.3", 57.26f, 573, 57.26f, 573},
      {"a better score on the board is taken", 57.26f, 574, 57.4f, 574},
      {"a lower board gets the local best", 57.26f, 572, 57.26f, 573},
      {"a best made while signed out goes up", 40.0f, -1, 40.0f, 400},
      {"no best, nothing to post", 0.0f, -1, 0.0f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.reset();
    TempDir fresh;
    FirstStartDone(fresh.path());
    SaveFileRead read = ReadSaveFile(fresh.path() / "data" / "Data" / "velmora.dat");
    ASSERT_TRUE(read.save);
    PlayerData d = read.save->record;
    d.highScore = c.local;
    WriteSave(fresh.path(), d);
    std::map<std::string_view, int64_t> boards;
    // For -1 the map stays empty, so the file has no entry for the board at all, instead of an
    // entry with the value -1.
    if (c.boardBefore >= 0) boards[GPGSIds::leaderboard_highscore_normal_mode] = c.boardBefore;
    {
      // The file below the fresh directory, as seedBoards writes it.
      const auto file = fresh.path() / "data" / "Services" / "game_service.json";
      std::string entries;
      // The map holds one board at most, so a plain assignment is enough and no comma is needed
      // between entries.
      for (const auto& [id, v] : boards)
        entries = "\"" + std::string(id) + "\": {\"best\": " + std::to_string(v) + ", \"at\": 1798000000}";
      std::filesystem::create_directories(file.parent_path());
      // The temporary stream is destroyed at the end of this statement, which closes the file, so
      // its content is complete before the game below reads it.
      std::ofstream(file, std::ios::trunc) << "{\"format\": 1, \"player\": {\"id\": \"" << kLocalPlayer
                                           << "\"}, \"leaderboards\": {" << entries << "}, \"achievements\": {}}";
    }
    game = std::make_unique<Game>(fresh.path());
    game->settleServices();
    EXPECT_FLOAT_EQ(game->gm().playerData.highScore, c.localAfter);
    EXPECT_FLOAT_EQ(game->saved().highScore, c.localAfter);
    // The merged best is checked first; the two extra frames are for a post that follows the merge
    // to reach the board.
    game->step(2);
    EXPECT_EQ(board(GPGSIds::leaderboard_highscore_normal_mode), c.boardAfter);
  }
}

TEST_F(Leaderboards, ABestMadeWhileSignedOutIsPostedAtTheNextStartThatSignsIn) {
  firstStartDone();
  {
    platform::LocalGameServiceSettings settings{.config = GPGSIds::ServiceConfig(), .file = serviceFile()};
    settings.signInSucceeds = false;
    platform::GameServices::install(std::make_unique<platform::LocalGameService>(settings));
    Game& g = start();
    g.gm().playerData.selectedDifficulty = static_cast<int>(GameMode::Easy);
    endRunWith(40.0f);
    // The game goes before its service, so nothing in it can still call a service that has been
    // taken away. The save and the service's file stay on disk for the next start.
    game.reset();
    platform::GameServices::install(nullptr);
  }
  start();
  // The Easy board has no entry, so the 40.0 loaded from the save is above it and goes up as 400
  // without a new run.
  game->step(2);
  EXPECT_EQ(board(GPGSIds::leaderboard_highscore_easy_mode), 400);
}

// Fetches started by earlier loads of the scene are replaced: one answer, to the live hub.
TEST_F(Leaderboards, OnlyTheLatestFetchAnswersAndOnlyToTheLiveHub) {
  firstStartDone();
  auto scripted = std::make_unique<ScriptedGameService>();
  ScriptedGameService& s = *scripted;
  // The first entry belongs to another player and is higher. Taking it would give a best of 90.0
  // instead of the player's own 57.2.
  s.boards[std::string(GPGSIds::leaderboard_highscore_normal_mode)] = {{"someone", 900, 0}, {"me", 572, 0}};
  platform::GameServices::install(std::move(scripted));
  LogCapture log;
  Game& g = start(false);
  g.gm().playerData.currency = 5;
  g.gm().SaveGame();
  // The sign-in is still open, so the first load and both reloads each have a reason to wait for
  // it with a fetch of their own. Only the last may remain.
  for (int reload = 0; reload < 2; ++reload) {
    g.gm().ResetScene();
    g.step(2);
  }
  // The disk held 5 when the earlier scenes were alive. If one of their hubs answered and saved
  // its own record, 5 would come back in place of 100.
  g.gm().playerData.currency = 100;  // progress of the live scene
  g.gm().SaveGame();
  s.finishSignIn(true);
  g.step(10);
  EXPECT_EQ(log.count("rece starting score fetch"), 1);
  EXPECT_EQ(log.count("Received all scores -> -1, 57.2, -1"), 1);
  // One load for each of the three boards; three fetches running side by side would have made
  // nine.
  EXPECT_EQ(s.count("load"), 3);
  EXPECT_EQ(g.saved().currency, 100) << "no older record saved over the live one";
  EXPECT_FLOAT_EQ(g.saved().highScore, 57.2f) << "the first entry that is the player's own";
  EXPECT_FALSE(services().IsFetching());
}

// The answer lands on whatever screen is showing; only the main menu is redrawn.
TEST_F(Leaderboards, AnAnswerOverAnotherScreenMergesAndSavesAndLeavesTheScreen) {
  struct Case {
    const char* what;
    void (*open)(Game&);
    GameState state;
    UISections section;
  };
  const Case cases[] = {
      {"the continue screen", [](Game& g) { g.startRun(); g.crash(); }, GameState::Game, UISections::GameHUD},
      {"the end screen", [](Game& g) { g.startRun(); g.crash(); g.gm()._EndGameButton(); }, GameState::End,
       UISections::EndScreen},
      {"the shop", [](Game& g) { g.gm()._OpenShop(); }, GameState::Main_Sub, UISections::Shop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.reset();
    TempDir fresh;
    FirstStartDone(fresh.path());
    auto scripted = std::make_unique<ScriptedGameService>();
    ScriptedGameService& s = *scripted;
    s.boards[std::string(GPGSIds::leaderboard_highscore_hard_mode)] = {{"me", 8000, 0}};
    platform::GameServices::install(std::move(scripted));
    game = std::make_unique<Game>(fresh.path());
    // The screen is opened while the sign-in is still pending, so the answer is certain to arrive
    // on top of it.
    c.open(*game);
    game->step();
    s.finishSignIn(true);
    game->step(10);
    EXPECT_EQ(game->gm().currentGameState, c.state);
    EXPECT_TRUE(game->gm().uiManager->IsSectionOpen(c.section));
    EXPECT_FALSE(game->gm().uiManager->IsSectionOpen(UISections::Main));
    // 8000 tenths are 800.0: the merge and the save take place even though the main menu is not
    // redrawn.
    EXPECT_FLOAT_EQ(game->saved().highScoreHard, 800.0f);
    game.reset();
    platform::GameServices::install(nullptr);
  }
}

TEST_F(Leaderboards, TheMenuOpensTheServiceScreensAndTheBackKeyClosesThem) {
  firstStartDone();
  Game& g = start();
  g.gm().currentGameState = GameState::Main;
  // Both screens go through the same steps, called by pointer to member, and the second opens only
  // after the back key has closed the first.
  for (void (GameManager::*open)() : {&GameManager::_OpenLeaderboardsMenu, &GameManager::_OpenAchievementsMenu}) {
    (g.gm().*open)();
    g.step();
    EXPECT_TRUE(platform::GameServicePanel::isOpen());
    EXPECT_EQ(g.gm().currentGameState, GameState::Main);
    g.back();
    EXPECT_FALSE(platform::GameServicePanel::isOpen());
    EXPECT_EQ(g.gm().currentGameState, GameState::Main) << "the back key closed the screen, not the menu";
  }
}

TEST_F(Leaderboards, SigningOutStopsPostingAndSigningInAgainResumesIt) {
  firstStartDone();
  Game& g = start();
  services().SignOutOfServices();
  EXPECT_FALSE(g.gm().IsSignedIn());
  // The best of 20.0 stays in the local record while signed out, which is what the later fetch
  // compares with the board.
  endRunWith(20.0f);
  EXPECT_EQ(board(GPGSIds::leaderboard_highscore_normal_mode), -1);
  services().SignInToServices();
  EXPECT_FALSE(services().signInCheckComplete) << "a new attempt is running";
  ASSERT_TRUE(g.t->stepUntil([] { return services().signInCheckComplete; }, 10));
  EXPECT_TRUE(g.gm().IsSignedIn());
  // The scene load starts a new fetch. It finds no entry on the Normal board, so the local 20.0 is
  // higher and is posted as 200.
  g.gm().ResetScene();
  g.step(2);
  g.settleServices();
  EXPECT_EQ(board(GPGSIds::leaderboard_highscore_normal_mode), 200) << "the fetch posts the best it missed";
}

// Neither a missing manager nor a service that fails may stop the end of a run half-way.
TEST_F(Leaderboards, TheEndOfARunIsCompleteWithoutAWorkingService) {
  struct Case {
    const char* what;
    bool removeManager;
  };
  for (const Case& c : {Case{"no manager", true}, Case{"a service that throws", false}}) {
    SCOPED_TRACE(c.what);
    game.reset();
    TempDir fresh;
    FirstStartDone(fresh.path());
    auto scripted = std::make_unique<ScriptedGameService>();
    ScriptedGameService& s = *scripted;
    s.throws = true;
    platform::GameServices::install(std::move(scripted));
    game = std::make_unique<Game>(fresh.path());
    s.finishSignIn(true);
    game->step(2);
    if (c.removeManager) {
      // The manager is removed in the middle of a session, and the step gives the removal a frame
      // to take effect. The hub must then answer that nobody is signed in, without relying on the
      // manager.
      platform::Destroy(services().gameObject());
      game->step();
      EXPECT_FALSE(game->gm().IsSignedIn());
    }
    // Both records are read from disk, so the checks cover what the end of the run really saved.
    // An exception escaping from the post would leave the game count, the coins, the best or the
    // End state behind.
    const PlayerData before = game->saved();
    endRunWith(57.25f);
    const PlayerData after = game->saved();
    EXPECT_EQ(after.totalGamesPlayed, before.totalGamesPlayed + 1);
    EXPECT_GT(after.currency, before.currency);
    EXPECT_FLOAT_EQ(after.highScore, 57.25f);
    EXPECT_EQ(game->gm().currentGameState, GameState::End);
    // No result is checked for these two calls: they only have to return, with no manager or with
    // a service that throws.
    game->gm()._OpenAchievementsMenu();
    game->gm()._OpenLeaderboardsMenu();
    game.reset();
    platform::GameServices::install(nullptr);
  }
}

}  // namespace
}  // namespace velmora::test
