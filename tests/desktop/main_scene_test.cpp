// The real main scene in a window on the offscreen driver: closing the window is the phone's
// quit (the game saves), the settings turn the window and change the pacing live, and the
// music plays through the mixer.

#include <SDL2/SDL_mixer.h>

#include "data/save_file.h"
#include "desktop_fixture.h"
#include "flow/game_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/desktop/mixer_audio.h"
#include "platform/services/paths.h"
#include "platform/services/preferences.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/selectable.h"
#include "scenes/game_scenes.h"
#include "ui/ui_manager.h"
#include "world/player_controller.h"
#include "scenes/main_scene.h"
#include "support/test_engine.h"

namespace velmora::test {
namespace {

// Runs the real main scene in a Desktop, with its data in a temporary directory. A fatal failure
// in SetUp keeps the test body from running, so the tests can use the game without checking it
// again.
struct WindowedGame : ::testing::Test {
  TempDir dir;
  std::unique_ptr<Desktop> d;

  void SetUp() override {
    // The data root moves before preferences are reloaded and before the scene is built, so that
    // the game starts from the empty temporary directory. The fixed random seed makes runs
    // repeatable.
    platform::Paths::setDataRoot(dir.path());
    platform::Preferences::reload();
    platform::Random::initState(7);
    RegisterGameComponents();
    d = std::make_unique<Desktop>();
    ASSERT_TRUE(d->ok());
    d->engine->scenes().addScene("Main", [](platform::Engine& e) { BuildMainScene(e); });
    d->engine->scenes().loadScene(0);
    platform::Application::notifyFocus(true);
    d->step(2);
    ASSERT_NE(GameManager::Instance(), nullptr);
  }
  void TearDown() override {
    // The game is taken down first, while dir still exists; its directory must outlast both this
    // and the save below.
    d.reset();
    platform::Preferences::save();
  }
  // Valid only once SetUp has built the scene and until TearDown resets d, as it dereferences the
  // instance without a check.
  GameManager& gm() { return *GameManager::Instance(); }
  std::filesystem::path saveFile() const { return dir.path() / "data" / "Data" / "velmora.dat"; }
};

TEST_F(WindowedGame, ClosingTheWindowSavesTheGame) {
  // Added to whatever a new game starts with, so the test does not depend on the starting amount.
  gm().playerData.currency += 1234;
  const int expected = gm().playerData.currency;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(d->engine->run(100), 0);
  // The count includes the two frames of SetUp.
  EXPECT_LT(d->engine->time().frameCount, 10u) << "the loop ends on the close";
  // Read from disk while the game is still alive, so the save must come from the close and not
  // from TearDown.
  SaveFileRead read = ReadSaveFile(saveFile());
  ASSERT_TRUE(read.save) << "no save after closing the window";
  EXPECT_EQ(read.save->record.currency, expected);
}

TEST_F(WindowedGame, MinimisingSavesAndSilencesAsAPhoneGoingToTheBackground) {
  gm().playerData.keys += 3;
  const int expected = gm().playerData.keys;
  auto* mixer = dynamic_cast<platform::MixerAudio*>(&platform::AudioSystem::of(*d->engine).backend());
  ASSERT_NE(mixer, nullptr);
  ASSERT_NE(mixer->streamVoice(), 0u) << "the music plays";
  d->send(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  // SDL_mixer counts a paused channel as playing too, so equal counts mean that no channel can be
  // heard. The music has no channel, hence the separate check of the stream.
  EXPECT_EQ(Mix_Paused(-1), Mix_Playing(-1)) << "a minimised game is silent";
  EXPECT_TRUE(mixer->streamHeld()) << "and its track waits";
  SaveFileRead read = ReadSaveFile(saveFile());
  ASSERT_TRUE(read.save);
  EXPECT_EQ(read.save->record.keys, expected);
}

TEST_F(WindowedGame, FocusLossPausesARunAndLetsGoOfTheKeyButNotTheMenu) {
  // The same focus loss is tried twice: first on the main menu, where it must not pause, and then
  // during a run, where it must.
  gm()._CloseFirstRunMenu();
  d->step();
  d->send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(platform::Application::isPaused()) << "the main menu goes on";
  d->send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));

  gm().StartGame();
  d->step();
  d->send(Key(SDLK_SPACE, true));
  d->step();
  ASSERT_TRUE(gm().isGameStarted);
  ASSERT_TRUE(PlayerController::Instance()->controlJump);
  // Changed just before the focus loss, so that an earlier save could not hold this number.
  gm().playerData.keys += 2;
  const int keys = gm().playerData.keys;
  d->send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(platform::Application::isPaused());
  EXPECT_TRUE(d->window->asleep()) << "the run stands still";
  EXPECT_FALSE(d->input().mouseHeld(0)) << "the held key is let go";
  SaveFileRead read = ReadSaveFile(saveFile());
  ASSERT_TRUE(read.save);
  EXPECT_EQ(read.save->record.keys, keys) << "saved as a phone's pause saves";
  d->send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_FALSE(platform::Application::isPaused());
  // The player needs a frame after the wake-up to read the input again; controlJump was true when
  // the run stopped.
  d->step();
  EXPECT_TRUE(gm().isGameStarted) << "the run goes on";
  EXPECT_FALSE(PlayerController::Instance()->controlJump) << "no key is still down";
}

TEST_F(WindowedGame, SettingsTurnTheWindowAndPaceTheLoopLive) {
  gm().GraphicsManager(false);
  // The checks follow a step so that the new setting has reached the window.
  d->step();
  EXPECT_DOUBLE_EQ(d->window->frameBudget(), 1.0 / 30) << "low graphics: 30 fps";
  EXPECT_EQ(d->window->swapInterval(), 1) << "low graphics: vsync";
  gm().GraphicsManager(true);
  d->step();
  EXPECT_DOUBLE_EQ(d->window->frameBudget(), 1.0 / platform::Screen::currentRefreshRate()) << "high: the display's rate";
  EXPECT_EQ(d->window->swapInterval(), 0);

  gm()._Settings_OrientationToggle();
  d->step();
  // The sides of the 540 x 960 window are swapped, and the second toggle below must bring them
  // back. The extra parentheses shield the comma in the braces from the macro.
  EXPECT_EQ(d->window->windowSize(), (platform::WindowSize{960, 540}));
  EXPECT_GT(platform::Screen::width(), platform::Screen::height());
  gm()._Settings_OrientationToggle();
  d->step();
  EXPECT_EQ(d->window->windowSize(), (platform::WindowSize{540, 960}));
}

TEST_F(WindowedGame, SpacePressesTheFocusNeverTheButtonUnderAnIdleCursor) {
  gm()._CloseFirstRunMenu();
  platform::UISystem* ui = platform::UISystem::current();
  ASSERT_NE(ui, nullptr);
  // The cursor rests on the shop's button, once the first-run panel has gone from over it.
  platform::SceneObject* shop = d->engine->find("ShopButton");
  ASSERT_NE(shop, nullptr);
  const platform::Vector2 at = platform::RectTransform::of(*shop).worldRect().center();
  // Asks the UI what a press at that point would hit, so it stays false for as long as something
  // else covers the button.
  auto shopUnder = [&] { return ui->selectableAt(at) == shop->getComponent<platform::Button>(); };
  // Waits at most 600 frames, 10 seconds of game time, and stops as soon as the button is
  // uncovered.
  for (int i = 0; i < 600 && !shopUnder(); ++i) d->step();
  ASSERT_TRUE(shopUnder());
  ASSERT_EQ(gm().currentGameState, GameState::Main);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = static_cast<int>(at.x);
  // UI positions count from the bottom and SDL's from the top, so y is flipped before it goes into
  // the event.
  move.motion.y = static_cast<int>(960 - at.y);
  d->send(move);

  d->send(Key(SDLK_SPACE, true));
  d->step();
  EXPECT_EQ(gm().currentGameState, GameState::Game) << "Space pressed the focused Tap to Start";
  EXPECT_FALSE(PlayerController::InputHeld()) << "the press that started the run is the menu's, not a climb";
  // Space has been down since the menu, so it must be released before it can count as a new press.
  d->send(Key(SDLK_SPACE, false));
  d->send(Key(SDLK_SPACE, true));
  EXPECT_TRUE(PlayerController::InputHeld()) << "the next press flies";
  EXPECT_FALSE(UIManager::Instance()->IsSectionOpen(UISections::Shop)) << "the shop under the cursor was never pressed";
}

TEST_F(WindowedGame, MusicPlaysThroughTheMixer) {
  auto* mixer = dynamic_cast<platform::MixerAudio*>(&platform::AudioSystem::of(*d->engine).backend());
  ASSERT_NE(mixer, nullptr);
  ASSERT_TRUE(mixer->hasDevice());
  ASSERT_TRUE(gm().playerData.isMusicEnabled);
  EXPECT_NE(mixer->streamVoice(), 0u) << "the music is on from the start";
  // The hook data is the mixer object itself, so a match shows that the installed hook is this
  // backend's own.
  EXPECT_EQ(Mix_GetMusicHookData(), mixer) << "the track is pulled through the mixer's music hook";
}

}  // namespace
}  // namespace velmora::test
