#pragma once
// The hub of the main scene: the game state, the run's life cycle, scoring, continues and
// power-ups, start-up and cosmetics, and the menus' button handlers. One class split by
// concern:
//   game_manager.cpp            creation, first frame, the frame loop, the back key, focus/quit
//   game_manager_run.cpp        StartGame, PauseGame, FinalRestart, EndGame, reloads, saving
//   game_manager_scoring.cpp    score, coins, high scores, rewards
//   game_manager_continue.cpp   continue and resume countdowns, power-up routines
//   game_manager_setup.cpp      GameSetup and its steps, cosmetics, orientation, graphics
//   game_manager_commands.cpp   button handlers and forwarding operations
//   game_manager_outward.cpp    version check, rating prompt, store links and sharing
//   game_manager_meta_host.cpp  what the shop and the challenges change of the record
//
// Choices made once per panel opening: the first press on the continue screen, the resume
// screen or the rating panel makes that panel's buttons inert, so two presses landing in one
// frame (or during the panel's close) cannot charge keys twice or end a run twice.

#include <string>
#include <vector>

#include "data/block.h"
#include "data/color_palette_group.h"
#include "data/color_vision.h"
#include "data/game_types.h"
#include "data/player_data.h"
#include "data/player_skin.h"
#include "data/theme.h"
#include "meta/meta_host.h"
#include "platform/engine.h"
#include "ui/game_view.h"
#include "world/run_host.h"

namespace platform {
class Camera;
class PostProcessVolume;
class Text;
}  // namespace platform

namespace velmora {

class AudioManager;
class ChallengesManager;
class DatabaseManager;
class GameConfig;
class LevelController;
class PlayerController;
class UIManager;

class GameManager : public platform::Component,
                    public platform::Singleton<GameManager>,
                    public GameView,
                    public RunHost,
                    public MetaHost {
 public:
  // What the screens read of the game.
  const PlayerData* ViewedPlayerData() const override { return recordReady_ ? &playerData : nullptr; }

  // What the corridor, the avatar and the pickups read of the run.
  bool IsRunGoing() const override { return isGameStarted; }
  platform::SceneObject* Avatar() const override { return player.get(); }
  const PlayerData& Record() const override { return playerData; }
  const Theme& CurrentTheme() const override { return currentTheme; }
  const Block& CurrentBlockType() const override { return currentBlockType; }
  const ColorPaletteGroup& CurrentColorPaletteGroup() const override { return currentColorPaletteGroup; }
  platform::Camera* MainCamera() const override;
  platform::PostProcessVolume* Volume() const override;

  // What the shop, the challenges and the game service ask (Record and IsRunGoing above
  // serve them too; game_manager_meta_host.cpp).
  float RunScore() const override { return currentScore; }
  bool Spend(int coins) override;
  void GrantItem(ShopType section, const std::string& id) override;
  void GrantPowerupSecond(CollectibleTypes powerup) override;
  void SetChallengeSlots(std::vector<std::string> ids, std::vector<int> statuses) override;
  void SetChallengeStatus(int slot, int value) override;
  void AddCompletedChallenge(const std::string& id) override;
  void RaiseScoreMultiplierLevel() override;
  void EquipSkin(const PlayerSkin& skin) override;
  void EquipTheme(const Theme& theme) override;
  void EquipBlock(const Block& block) override;
  void SaveRecord() override;

  // --- scene settings ------------------------------------------------------------------
  std::string versionCheckURI;
  // Store pages of the rating, update and more-games links (the web store on storeHost).
  std::string storeHost = "play.google.com";
  std::string ratingPackageID = "org.velmora.game";
  std::string updatePackageID = "org.velmora.game";
  std::string developerStoreName = "Velmora";
  float score2CurrencyCoversionRate = 0.5f;
  // Seconds the start control may read "Loading..." while the game service signs in.
  float signInTimeout = 3.0f;
  // The orientation setting asked for at launch (0 portrait, 1 landscape; -1 none).
  int launchOrientation = -1;
  platform::Ref<platform::SceneObject> player;
  platform::Ref<platform::Camera> mainCamera, portraitCamera, landscapeCamera;
  platform::Ref<platform::PostProcessVolume> volume;
  platform::Ref<platform::Text> TargetTxt;
  platform::Ref<platform::SceneObject> SatAnim;

  // --- the record and the cosmetics in use ---------------------------------------------
  PlayerData playerData;
  Theme currentTheme;
  Block currentBlockType;
  ColorPaletteGroup currentColorPaletteGroup;
  ColorVision appliedVision_ = ColorVision::Standard;  // the vision currentColorPaletteGroup is for

  // --- state ---------------------------------------------------------------------------
  GameState currentGameState = GameState::Pre;
  bool isGameStarted = false;
  bool directPlayOnLoad = false;
  bool inBackground = false;
  int currentSessionGames = 0;
  float Target = 0;
  std::string getRequestResult;
  bool isUpdateAvailable = false;

  // --- the run -------------------------------------------------------------------------
  float currentScore = 0;
  float scoreMultiplier = 1;
  std::vector<int> currencyBundles;
  std::vector<CollectibleTypes> collectedCollectibles;
  platform::Ref<platform::SceneObject> crashedBlockInstance;
  int playerLives = 1;
  int keysToContinue = 1;
  int scoreBasedCurrency = 0;
  int bundleBasedCurrency = 0;
  // Whether the last ended run beat the best of its difficulty (kept for every redraw of the
  // end screen, after the best itself has been raised).
  bool isNewHighScore = false;

  // --- continue and power-ups ----------------------------------------------------------
  bool disableContinueTimer = false;
  platform::RoutineHandle continueTimerInstance;
  bool isScore2xInUse = false, isShieldInUse = false;
  platform::RoutineHandle score2xInstance, shieldInstance;
  float runtime2xScoreTimer = 0, runtimeShieldTimer = 0;

  // --- collaborators, taken at creation ------------------------------------------------
  platform::Ref<UIManager> uiManager;
  platform::Ref<DatabaseManager> dbManager;
  platform::Ref<AudioManager> audioManager;
  platform::Ref<LevelController> levelController;
  platform::Ref<PlayerController> pController;
  platform::Ref<ChallengesManager> challengesManager;

  // Whether the start control can be pressed ("Tap to Start") rather than "Loading...".
  bool tapToStartEnabled = false;
  // Version checks started in this scene.
  int versionChecksStarted = 0;

  // --- lifecycle -----------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // --- state machine and the run (game_manager_run.cpp) --------------------------------
  void StartGame();
  // A crash against crashBlock (the root of the block that was hit).
  void PauseGame(platform::SceneObject* crashBlock) override;
  void FinalRestart();
  // After a start, and after the resume countdown of a continue, the run waits for the first press:
  // the avatar hovers, the corridor, its timers and the score wait, and the HUD asks the
  // player to hold. A press already held then counts at once. (A continue paid with keys must
  // buy a chance to react, not a fall into the next block.)
  bool IsAwaitingFirstPress() const { return awaitingFirstPress_; }
  // The first press: the flight starts (or goes on) from here.
  void StartFlight();
  void EndGame();
  void ResetScene();
  void ResetGame();
  void ReplayGame();
  void QuitGame();
  // The record is written at the end of the frame, once however often this is called in it
  // (at once outside a frame); a quit, a pause, a focus loss and a crash write it at once.
  void SaveGame();
  void DifficultyMultiplier();
  void BackKey();

  // --- scoring (game_manager_scoring.cpp) ----------------------------------------------
  // Points per second for a multiplier level (the challenges' rule).
  static float ScoreMultiplierFor(int level);
  void AddBundles(CollectibleTypes bundleType, int bundle) override;
  void GameCurrencyHandler();
  void GameScoreHandler();
  void EndScreenExtraRewards();
  void EnableFreeRewards();
  void DisableFreeRewards();
  void GiveFreeReward();
  void GiveCurrency(int i);
  void ChallengesRewardByAd();
  void UpdateCurrencyPanel() override;
  // The high score of the selected difficulty; nullptr for a difficulty outside the table.
  float* SelectedHighScore();
  static float* HighScoreField(PlayerData& data);

  // --- continue, resume, power-ups (game_manager_continue.cpp) -------------------------
  platform::Routine ContinueTimer();
  void PauseContinueTimer();
  void ResumeContinueTimer();
  void _ContinueWithKeyButton();
  void _ContinueWithAdsButton();
  void _EndGameButton();
  void ResumeGameSetup();
  void _ResumeGameButton();
  void ResumeGame();
  void ResumeGame(int time);
  platform::Routine ResumeTimer(int time);
  void CollectiblePowerup(CollectibleTypes type) override;
  platform::Routine Score2xHandler();
  platform::Routine ShieldHandler();
  // The power-up durations of the record, limited to what the shop can sell (logged once).
  int Score2xDuration();
  int ShieldDuration();

  // --- start-up and cosmetics (game_manager_setup.cpp) ---------------------------------
  void GameSetup();
  bool LoadGameFiles();
  void FirstRunSetup();
  void SceneSetup(bool isFirstRun);
  void SetupPlayerSkin(const PlayerSkin& selectedSkin);
  void SetupTheme(const Theme& selectedTheme);
  void SetupTheme(const Theme& selectedTheme, bool fromShop);
  void SetupBlockType(const Block& selectedBlock);
  void SetupBlockType(const Block& selectedBlock, bool fromShop);
  void OrientationManager(bool orientationValue);
  void GraphicsManager(bool graphicsValue);
  // The leaderboards' bests (scores callback of the game service).
  void ScoresReceived(float easy, float normal, float hard);
  // Whether the game service has signed the player in.
  bool IsSignedIn() const;
  platform::Routine TapToStartFallback();

  // --- button handlers and forwarding (game_manager_commands.cpp) ----------------------
  void _CloseExitPanel();
  void _StartTutorial();
  void _NextTip();
  void _PreviousTip();
  void _CloseFirstRunMenu();
  void _SelectNextGameMode();
  void _SelectPrevGameMode();
  void _OpenProfileMenu();
  void _CloseProfileMenu();
  void _OpenAchievementsMenu();
  void _OpenLeaderboardsMenu();
  void _OpenShop();
  void _CloseShop();
  void _OpenShopPlayerSection();
  void _OpenShopThemeSection();
  void _OpenShopBlockSection();
  void _OpenShopPowerupSection();
  void _Powerup_Score2xUpgrade();
  void _Powerup_ShieldUpgrade();
  void _OpenChallengesMenu();
  void _CloseChallengesMenu();
  void _Challenge1_CompleteByCoin();
  void _Challenge2_CompleteByCoin();
  void _Challenge3_CompleteByCoin();
  void _Challenge1_CompleteByAd();
  void _Challenge2_CompleteByAd();
  void _Challenge3_CompleteByAd();
  void _Settings_MusicToggle();
  void _Settings_SoundToggle();
  void _Settings_VibrationToggle();
  void _Settings_ControlsToggle();
  void _Settings_GraphicsToggle();
  void _Settings_OrientationToggle();
  void _OpenSettings();
  void _CloseSettings();
  void _OpenCreditsPanel();
  void _CloseCreditsPanel();
  void _OpenHelpPanel();
  void _NextTipHelpPanel();
  void _PreviousTipHelpPanel();
  void _CloseHelpPanel();
  void _OpenAccessibilityPanel();
  void _CloseAccessibilityPanel();
  void _FreeCoinsButton();
  void _FreeRewardVideoButton();
  void _CloseFreeRewardsPanel();
  void ChallengePopupNotify(const std::string& text) override;
  void WarningPopupNotify(const std::string& text) override;
  void UnlockPopupNotify(const std::string& imageToShow, ShopType shopType) override;
  void ScoreMultiplierPopupNotify() override;
  void AnimateButtonCaller(platform::SceneObject* button) override;
  void AnimateButtonPopup(platform::SceneObject* button) override;
  void AnimateButtonShake(platform::SceneObject* button) override;
  void PlayUISoundEffect() override;
  void PlayUIDenySoundEffect() override;
  void PlayRewardSoundEffect() override;
  void SetupTapToStart();

  // --- version check, rating, links and sharing (game_manager_outward.cpp) ------------
  // A version text longer than this fails the check: no real one comes near it.
  static constexpr size_t kMaxVersionTextBytes = 1024;
  // A version text is 1 to this many printable characters (one trailing line break aside).
  static constexpr size_t kMaxVersionTextChars = 64;
  // Why a version file's body is no version text (an empty answer, a captive portal's page,
  // binary bytes), or empty when it is one.
  static std::string_view NotAVersionText(std::string_view body);
  // The end screen's picture, in the temporary cache folder.
  static constexpr const char* kScreenshotFile = "RUVO_ss.png";
  platform::Routine CheckForUpdates(std::string uri);
  void SetupRateGame();
  void _RateGame();
  void _NeverRate();
  void _AskRatingsLater();
  void _UpdateGame();
  void _CloseUpdateAvailablePanel();
  void _CloseUpdateDetailsPanel();
  void _Setting_Rate();
  void _Setting_MoreGames();
  void _Setting_Share();
  void _ShareButton();
  platform::Routine ScreenshotAndShare(float highScore);
  platform::Routine ShareOnSocial();

 private:
  void findCollaborators();
  void fetchLeaderboardBests();
  void firstRunMenu();
  void cancelPowerups();
  void openContinueScreen();
  void awaitFirstPress();
  void closeMenuToMain();
  void redrawEndScreen();
  // Shows SatAnim when the run that ended reached the load's target score.
  void showTargetMark();
  void answerRating(int tracker);
  void cycleGameMode(int step);
  void completeChallengeByCoin(int slot);
  void completeChallengeByAd(int slot);
  void logOnce(unsigned flag, const std::string& line);
  // Picks the palette group of the theme and block style in use for the player's colour
  // vision, and rebuilds the level's colours when asked.
  void applyPalettes(bool rebuildLevel);
  GameConfig* config() const;
  // The save itself, and what the player hears when it fails.
  void writeSave();

  // The continue screen, the resume screen and the rating panel take one choice each time
  // they open.
  bool continueChoiceOpen_ = false;
  bool resumeChoiceOpen_ = false;
  bool awaitingFirstPress_ = false;
  bool levelStarted_ = false;  // the corridor of this run has been started (at its first press)
  bool ratingChoiceOpen_ = false;
  // Each countdown started gets a new number; only the newest may end the run.
  unsigned continueTimerGeneration_ = 0;
  // The fixed step in which the last crash was handled (-1: none yet).
  double lastCrashStepTime_ = -1;
  // Pickups unlocked at a crash, given back once the rebuilt level runs again.
  std::vector<CollectibleTypes> crashUnlocks_;
  platform::RoutineHandle tapToStartInstance_;
  unsigned loggedFlags_ = 0;
  bool recordReady_ = false;
  bool setUp_ = false;  // this scene's start-up ran GameSetup (the real main scene)
  float bestBeforeRun_ = 0;  // the selected difficulty's best when the last run ended
  platform::PendingWrite save_{[this] { writeSave(); }};
};

}  // namespace velmora
