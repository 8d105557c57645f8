// How often the game writes its files: what a frame changes is written once, at its end, and
// a file that already holds the bytes is not written again. Counted through the atomic
// writer's own count of the files it replaced.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "flow_fixture.h"
#include "platform/services/atomic_file.h"
#include "support/test_files.h"

namespace velmora::test {
namespace {

// Runs an action at step 5 of the next frame, where the game's button presses land.
class DuringFrame final : public platform::EngineSystem {
 public:
  std::function<void()> action;
  void afterUpdate(platform::Engine&) override {
    if (action) std::exchange(action, {})();
  }
};

void InFrame(Game& g, std::function<void()> action) {
  auto* during = g.engine().system<DuringFrame>();
  if (!during) during = g.engine().addSystem(std::make_unique<DuringFrame>());
  during->action = std::move(action);
  g.step();
}

// Writes of the save and the preferences below a data directory since the counter was made.
struct Writes {
  std::filesystem::path saveFile, prefsFile;
  size_t save0, prefs0;
  explicit Writes(const std::filesystem::path& dir)
      : saveFile(dir / "data" / "Data" / "velmora.dat"),
        prefsFile(dir / "config" / "prefs.json"),
        save0(platform::AtomicWriteCount(saveFile)),
        prefs0(platform::AtomicWriteCount(prefsFile)) {}
  size_t save() const { return platform::AtomicWriteCount(saveFile) - save0; }
  size_t prefs() const { return platform::AtomicWriteCount(prefsFile) - prefs0; }
};

TEST(SaveWrites, AQuietStartWritesTheSaveAtMostOnceAndAnUnchangedOneNotAtAll) {
  TempDir dir;
  {
    // The first start writes its new record, so the count sees this path.
    Writes writes(dir.path());
    Game first(dir.path());
    ASSERT_GE(writes.save(), 1u);
    first.gm()._CloseFirstRunMenu();
    first.step();
  }
  for (const char* start : {"second start", "third start"}) {
    const std::string before = readAll(dir.path() / "data" / "Data" / "velmora.dat");
    Writes writes(dir.path());
    Game g(dir.path());
    g.settleServices();
    g.advance(5.0);  // the menu idles: sign-in, score fetch, version check, tap to start
    g.engine().sendQuit();
    EXPECT_LE(writes.save(), 1u) << start;
    EXPECT_LE(writes.prefs(), 1u) << start;
    if (std::string(start) == "third start") {
      EXPECT_EQ(writes.save(), 0u) << "nothing changed since the second start";
      EXPECT_EQ(readAll(g.saveFile()), before);
    }
  }
}

// A whole played run: started from the menu, keys and coins picked up, a crash continued
// with a key, a second crash that ends it, and "Play again" into the next run.
TEST(SaveWrites, APlayedRunWritesTheSaveAtMostThreeTimesAndTheEndOfARunThePreferencesOnce) {
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  g.settleServices();
  ASSERT_EQ(g.gm().currentGameState, GameState::Main);
  Writes writes(dir.path());
  if (auto* shape = g.player().getComponent<platform::SphereCollider>()) shape->setEnabled(false);
  InFrame(g, [&] { g.gm().StartGame(); });
  g.hold(true);  // the first press, held through the run
  g.advance(1.0);
  InFrame(g, [&] {
    g.gm().AddBundles(CollectibleTypes::KeysBundle, 2);
    g.gm().AddBundles(CollectibleTypes::CurrencyBundle, 5);
  });
  g.advance(1.0);
  InFrame(g, [&] { g.crash(); });
  ASSERT_GE(g.gm().playerData.keys, g.gm().keysToContinue);
  InFrame(g, [&] { g.gm()._ContinueWithKeyButton(); });
  InFrame(g, [&] { g.gm()._ResumeGameButton(); });
  ASSERT_TRUE(g.t->stepUntil([&] { return g.gm().isGameStarted; }, 600)) << "the resume countdown ends";
  g.advance(1.0);
  InFrame(g, [&] { g.crash(); });
  const size_t prefsBeforeEnd = writes.prefs();
  const size_t saveBeforeEnd = writes.save();
  InFrame(g, [&] { g.gm()._EndGameButton(); });
  ASSERT_EQ(g.gm().currentGameState, GameState::End);
  EXPECT_EQ(writes.prefs() - prefsBeforeEnd, 1u) << "the three counters of the run's end are one write";
  EXPECT_EQ(writes.save() - saveBeforeEnd, 1u) << "the run's end is on disk when its frame ends";
  const PlayerData ended = g.gm().playerData;
  EXPECT_EQ(g.saved(), ended);
  g.advance(1.0);
  InFrame(g, [&] { g.gm().ReplayGame(); });
  ASSERT_TRUE(g.t->stepUntil([&] { return GameManager::Instance() && GameManager::Instance()->isGameStarted; }, 120))
      << "the next run starts";
  g.settleServices();
  g.advance(1.0);
  EXPECT_LE(writes.save(), 3u);
  EXPECT_EQ(g.saved().currency, ended.currency) << "the next run's start kept what the last one gave";
}

// Each of the moments that must not wait for the frame's end writes at once.
TEST(SaveWrites, AFocusLossAPauseAQuitAndACrashWriteTheSaveAtOnce) {
  struct Case {
    const char* what;
    std::function<void(Game&)> event;
  };
  const Case cases[] = {
      {"focus loss", [](Game& g) { g.gm().OnApplicationFocus(false); }},
      {"pause", [](Game& g) { g.gm().OnApplicationPause(true); }},
      {"quit", [](Game& g) { g.gm().OnApplicationQuit(); }},
      {"quit button", [](Game& g) { g.gm().QuitGame(); }},
      {"crash", [](Game& g) { g.crash(); }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    FirstStartDone(dir.path());
    Game g(dir.path());
    g.settleServices();
    g.startRun();
    int saved = -1;
    InFrame(g, [&] {
      g.gm().playerData.keys += 3;
      g.gm().SaveGame();  // waits for the frame's end...
      c.event(g);         // ...unless this writes it now
      saved = g.saved().keys;
    });
    EXPECT_EQ(saved, g.gm().playerData.keys) << c.what;
  }
}

}  // namespace
}  // namespace velmora::test
