#include "flow/game_manager.h"

#include <algorithm>
#include <charconv>

#include "data/color_vision.h"
#include "data/comfort_settings.h"
#include "data/database_manager.h"
#include "data/game_config.h"
#include "flow/audio_manager.h"
#include "meta/challenges_manager.h"
#include "meta/play_services_game_center_manager.h"
#include "platform/render/camera.h"
#include "platform/render/post_processing.h"
#include "platform/render/render_settings.h"
#include "platform/services/application.h"
#include "platform/services/game_service.h"
#include "platform/services/preferences.h"
#include "platform/core/screen.h"
#include "platform/ui/text.h"
#include "ui/ui_manager.h"
#include "world/level_controller.h"
#include "world/player_controller.h"

namespace velmora {

namespace {

constexpr unsigned kLoggedBlock = 1u << 4;
constexpr unsigned kLoggedTheme = 1u << 5;
constexpr unsigned kLoggedSkin = 1u << 6;
constexpr unsigned kLoggedDifficulty = 1u << 7;

// The palettes for the theme and block style in use, as the player's colour vision asks, and
// whether block edges get lines. (A stored value that is no palette choice is logged where the
// comfort settings are read, and keeps the standard palettes.)
struct PaletteChoice {
  std::optional<ColorPaletteGroup> group;
  std::string outlineTag;  // "Block" for the colour-blind palettes, else none
};

PaletteChoice choosePalettes(const DatabaseManager* db, const Theme& theme, const Block& block, ColorVision vision) {
  PaletteChoice choice;
  if (vision != ColorVision::Standard) choice.outlineTag = "Block";
  const std::string& id = block.isGlowing ? theme.glowColorPaletteGroupID : theme.colorPaletteGroupID;
  if (db) choice.group = db->FetchColorPaletteGroup(id, vision);
  return choice;
}

void keepOwned(std::vector<std::string>& owned, const std::string& id) {
  if (std::find(owned.begin(), owned.end(), id) == owned.end()) owned.push_back(id);
}

// Plain decimals (800, 57.2, 1234567), never exponents.
std::string formatScore(float v) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
  return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

}  // namespace

void GameManager::GameSetup() {
  currentGameState = GameState::Pre;
  GameConfig* c = config();
  const bool preferencesSayFirstRun = c && c->CheckForFirstRun();
  // The save file is read even when the preferences say "first run": losing prefs.json must
  // not replace a good record with a new one.
  const bool loaded = LoadGameFiles();
  const bool isFirstRun = preferencesSayFirstRun || !loaded;
  if (!loaded) {
    FirstRunSetup();
  } else if (preferencesSayFirstRun) {
    firstRunMenu();  // the tutorial again, over the record from the file
  }

  if (launchOrientation == 0 || launchOrientation == 1) playerData.orientationMode = launchOrientation == 1;
  recordReady_ = true;
  Target = static_cast<float>(platform::Random::Range(20, 30));
  if (platform::Text* label = TargetTxt.get()) label->setText(std::to_string(static_cast<int>(Target)));
  SceneSetup(isFirstRun);
  fetchLeaderboardBests();
  // A save file that could not be read is left alone and never written this session: say so.
  if (c && c->IsSavingBlocked()) WarningPopupNotify(c->SavingBlockedMessage());
}

bool GameManager::LoadGameFiles() {
  GameConfig* c = config();
  if (!c) return false;
  std::optional<PlayerData> data = c->LoadGameData();
  if (!data) return false;
  playerData = std::move(*data);
  return true;
}

void GameManager::FirstRunSetup() {
  if (DatabaseManager* db = dbManager.get()) playerData = db->ReturnInitialPlayerData();
  else playerData = PlayerData();
  firstRunMenu();
}

void GameManager::firstRunMenu() {
  if (GameConfig* c = config()) c->SetFreeRewardCounter(0);
  platform::Preferences::setInt(prefs::directPlayOnLoad, 0);
  platform::Preferences::saveAtEndOfFrame();
  OrientationManager(playerData.orientationMode);
  if (UIManager* ui = uiManager.get()) ui->SetupFirstRunMenu();
}

void GameManager::SceneSetup(bool isFirstRun) {
  if (AudioManager* audio = audioManager.get()) audio->ToggleMusic(playerData.isMusicEnabled);
  OrientationManager(playerData.orientationMode);
  GraphicsManager(playerData.graphicsMode);

  const int mode = playerData.selectedDifficulty;
  if (mode < 0 || mode > 2)
    logOnce(kLoggedDifficulty, "selectedDifficulty " + std::to_string(mode) + " is not a difficulty; the level keeps its own");

  // An equipped ID that the catalogue lacks falls back to the first-run item, which the
  // player owns from the start.
  DatabaseManager* db = dbManager.get();
  const PlayerData initial;  // the first-run values (not through the catalogue: that marks the record new)
  auto equippedOrFirstRun = [this](auto fetch, const std::string& stored, const std::string& firstRun,
                                   std::vector<std::string>& owned, const char* what, unsigned flag) {
    auto item = fetch(stored);
    if (!item) {
      logOnce(flag, std::string(what) + " \"" + stored + "\" is not in the catalogue; using \"" + firstRun + "\"");
      item = fetch(firstRun);
      if (item) keepOwned(owned, firstRun);
    }
    return item;
  };
  if (db) {
    auto block = equippedOrFirstRun([&](const std::string& id) { return db->FetchBlockFromDB(id); },
                                    playerData.selectedBlockID, initial.selectedBlockID, playerData.unlockedBlockIds,
                                    "block style", kLoggedBlock);
    if (block) SetupBlockType(*block);
    auto theme = equippedOrFirstRun([&](const std::string& id) { return db->FetchThemeFromDB(id); },
                                    playerData.selectedThemeID, initial.selectedThemeID, playerData.unlockedThemeIds,
                                    "theme", kLoggedTheme);
    if (theme) SetupTheme(*theme);
  }

  if (LevelController* level = levelController.get()) level->SetupLevel();

  if (db) {
    auto skin = equippedOrFirstRun([&](const std::string& id) { return db->FetchPlayerSkinFromDB(id); },
                                   playerData.selectedSkinID, initial.selectedSkinID, playerData.unlockedSkinIds,
                                   "skin", kLoggedSkin);
    if (skin) SetupPlayerSkin(*skin);
  }
  if (PlayerController* avatar = pController.get()) avatar->SetupPlayer();

  if (isFirstRun) return;

  UIManager* ui = uiManager.get();
  if (ChallengesManager* challenges = challengesManager.get()) challenges->SetupChallenges();
  if (ui) ui->SetupMainMenu(playerData);
  currentGameState = GameState::Main;

  if (platform::Preferences::hasKey(prefs::directPlayOnLoad) && platform::Preferences::getInt(prefs::directPlayOnLoad) == 1) {
    directPlayOnLoad = false;
    platform::Preferences::setInt(prefs::directPlayOnLoad, 0);
    platform::Preferences::saveAtEndOfFrame();
    StartGame();
    SaveGame();
    return;
  }
  directPlayOnLoad = false;

  GameConfig* c = config();
  currentSessionGames = c ? c->GetCurrentSessionGames() : 0;
  if (currentSessionGames > 0 || IsSignedIn()) {
    tapToStartEnabled = true;
    if (ui) ui->EnableTapToStart();
  } else {
    tapToStartEnabled = false;
    if (ui) ui->DisableTapToStart();
    // Never leave the start control on "Loading...": the sign-in attempt ends within a
    // timeout, signed in or not.
    tapToStartInstance_ = startRoutine(TapToStartFallback());
  }

  const std::string_view version = platform::Application::version();
  if (c && c->saveFileApplicationVersion != version) {
    if (ui) ui->SetupUpdateDetailsPanel();
    currentGameState = GameState::Main_Sub;
    c->saveFileApplicationVersion = std::string(version);
  } else if (!versionCheckURI.empty()) {  // no address: no check (autoplay sessions, replays)
    startRoutine(CheckForUpdates(versionCheckURI));
  }
  SaveGame();
}

void GameManager::fetchLeaderboardBests() {
  // The answer goes to whichever hub is live when it comes, never to one of an earlier load
  // (its record may be older than what has been saved since).
  if (PlayServicesGameCenterManager* services = PlayServicesGameCenterManager::Instance())
    services->GetScoreFromLeaderboard([](float easy, float normal, float hard) {
      if (GameManager* hub = GameManager::Instance()) hub->ScoresReceived(easy, normal, hard);
    });
}

// No manager (or a service that failed) is the same as not signed in.
bool GameManager::IsSignedIn() const {
  const PlayServicesGameCenterManager* services = PlayServicesGameCenterManager::Instance();
  return services && services->IsSignedIn();
}

platform::Routine GameManager::TapToStartFallback() {
  // The end of the sign-in attempt, signed in or not, makes the control pressable; an
  // attempt that never ends does so after the timeout.
  const double until = platform::Time::unscaledTime() + signInTimeout;
  co_await platform::WaitUntil{[until] {
    const PlayServicesGameCenterManager* services = PlayServicesGameCenterManager::Instance();
    if (services && (services->isSignedIn || services->signInCheckComplete)) return true;
    return platform::Time::unscaledTime() >= until;
  }};
  SetupTapToStart();
}

void GameManager::ScoresReceived(float easy, float normal, float hard) {
  platform::Log::line("Received all scores -> " + formatScore(easy) + ", " + formatScore(normal) + ", " + formatScore(hard));
  using Services = PlayServicesGameCenterManager;
  struct Best {
    GameMode mode;
    float fetched;
    float& local;
  };
  const Best bests[] = {{GameMode::Easy, easy, playerData.highScoreEasy},
                        {GameMode::Normal, normal, playerData.highScore},
                        {GameMode::Hard, hard, playerData.highScoreHard}};
  for (const Best& b : bests) {
    // Compared in the leaderboard's tenths: a local 57.26 went up as 57.3 and must not come
    // back raised to a score never made.
    const std::optional<int64_t> mine = Services::ToLeaderboardValue(b.local);
    const int64_t theirs = Services::FetchedToLeaderboardValue(b.fetched);
    if (!mine) {
      if (b.fetched > b.local) b.local = b.fetched;
    } else if (theirs > *mine) {
      b.local = b.fetched;
    } else if (*mine > theirs && b.local > 0) {
      // A best made while signed out (or posted and lost) goes up now.
      if (Services* services = Services::Instance()) services->UpdateScoreToLeaderboard(b.mode, b.local);
    }
  }
  // Only the main menu shows the bests; any other screen keeps what it shows.
  if (currentGameState == GameState::Main && !isGameStarted)
    if (UIManager* ui = uiManager.get()) ui->SetupMainMenu(playerData);
  SaveGame();
}

void GameManager::applyPalettes(bool rebuildLevel) {
  appliedVision_ = ColorVisionPreference();
  PaletteChoice palettes = choosePalettes(dbManager.get(), currentTheme, currentBlockType, appliedVision_);
  if (palettes.group) currentColorPaletteGroup = std::move(*palettes.group);
  platform::RenderSettings::of(engine()).outlineTag = palettes.outlineTag;
  if (rebuildLevel)
    if (LevelController* level = levelController.get()) level->SetupLevel();
}

void GameManager::SetupBlockType(const Block& selectedBlock) { SetupBlockType(selectedBlock, false); }

void GameManager::SetupBlockType(const Block& selectedBlock, bool fromShop) {
  if (!isGameStarted) {
    playerData.selectedBlockID = selectedBlock.blockID;
    currentBlockType = selectedBlock;
    if (fromShop) {
      // Glowing and plain styles use different palette groups of the same theme.
      applyPalettes(true);
    }
  }
  SaveGame();
}

void GameManager::SetupTheme(const Theme& selectedTheme) {
  if (!isGameStarted) {
    SetupTheme(selectedTheme, false);
    auto& look = platform::RenderSettings::of(engine());
    look.fog = true;
    look.fogDensity = currentTheme.fogValue;
    return;
  }
  SaveGame();
}

void GameManager::SetupTheme(const Theme& selectedTheme, bool fromShop) {
  if (!isGameStarted) {
    playerData.selectedThemeID = selectedTheme.themeID;
    currentTheme = selectedTheme;
    applyPalettes(fromShop);
  }
  SaveGame();
}

void GameManager::SetupPlayerSkin(const PlayerSkin& selectedSkin) {
  if (!isGameStarted) {
    playerData.selectedSkinID = selectedSkin.skinID;
    std::string error;
    if (const auto* model = platform::Resources::loadTemplate("Prefabs/PlayerSkins/" + selectedSkin.skinSlug, &error)) {
      if (PlayerController* avatar = pController.get()) avatar->UpdateSkin(*model);
    } else {
      platform::Log::error("SetupPlayerSkin: " + error);
    }
  }
  SaveGame();
}

void GameManager::OrientationManager(bool orientationValue) {
  using platform::Screen;
  using platform::ScreenOrientation;
  platform::Camera* next = orientationValue ? landscapeCamera.get() : portraitCamera.get();
  platform::Camera* other = orientationValue ? portraitCamera.get() : landscapeCamera.get();
  if (orientationValue) {
    Screen::setOrientation(ScreenOrientation::LandscapeLeft);
    Screen::setAutorotateToLandscapeRight(true);
    Screen::setAutorotateToLandscapeLeft(true);
    Screen::setAutorotateToPortrait(false);
    Screen::setAutorotateToPortraitUpsideDown(false);
    Screen::setOrientation(ScreenOrientation::AutoRotation);
  } else {
    Screen::setOrientation(ScreenOrientation::Portrait);
  }
  if (platform::Camera* current = mainCamera.get()) current->gameObject()->setActive(false);
  if (other) other->gameObject()->setActive(false);
  mainCamera = next;
  if (next) {
    next->gameObject()->setActive(true);
    // The camera now in use takes the quality setting, whatever it had before.
    if (auto* bloom = next->gameObject()->getComponent<platform::BloomEffect>()) bloom->setEnabled(playerData.graphicsMode);
  }
  if (UIManager* ui = uiManager.get()) {
    if (orientationValue) ui->UpdateUIForLandscape();
    else ui->UpdateUIForPortrait();
  }
  if (LevelController* level = levelController.get()) level->ChangeAmbientColor();
}

void GameManager::GraphicsManager(bool graphicsValue) {
  if (platform::Camera* camera = mainCamera.get())
    if (auto* bloom = camera->gameObject()->getComponent<platform::BloomEffect>()) bloom->setEnabled(graphicsValue);
  if (graphicsValue) {
    platform::Application::setTargetFrameRate(platform::Screen::currentRefreshRate());
    platform::Application::setVSyncCount(0);
  } else {
    platform::Application::setTargetFrameRate(30);
    platform::Application::setVSyncCount(1);
  }
  if (platform::PostProcessVolume* v = volume.get()) v->gameObject()->setActive(graphicsValue);
  platform::Log::line("Setting Refresh Rate :: " + std::to_string(platform::Application::targetFrameRate()));
}

}  // namespace velmora
