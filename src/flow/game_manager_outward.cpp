// The outward-facing features: the version check, the rating prompt, the store links and
// sharing.
//
// The version file is outside input: a body over kMaxVersionTextBytes, or one that is no
// version text (NotAVersionText), fails the check; a version text is kept and compared byte
// for byte; what reaches the log is escaped and bounded so that a hostile answer cannot
// forge, break or flood log lines.

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "data/game_config.h"
#include "flow/game_manager.h"
#include "meta/play_services_game_center_manager.h"
#include "platform/core/log.h"
#include "platform/net/http.h"
#include "platform/services/application.h"
#include "platform/services/clipboard.h"
#include "platform/services/paths.h"
#include "platform/services/preferences.h"
#include "platform/automation/screen_capture.h"
#include "platform/text/utf8.h"
#include "ui/number_format.h"
#include "ui/ui_manager.h"

namespace velmora {

namespace {

// An error text can carry the server's status line, which may be as long as the server likes.
constexpr size_t kMaxLoggedErrorBytes = 256;

// Printable UTF-8 for the log: control characters (C0, DEL, C1) and ill-formed bytes
// become \xNN escapes, so a line stays one line and valid text.
std::string ForLog(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  auto escape = [&out](unsigned char c) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", c);
    out += hex;
  };
  size_t i = 0;
  while (i < text.size()) {
    const size_t start = i;
    const char32_t cp = platform::DecodeUtf8(text, i);
    const std::string_view bytes = text.substr(start, i - start);
    if (cp < 0x20 || cp == 0x7F) {
      escape(static_cast<unsigned char>(bytes[0]));
    } else if ((cp == 0xFFFD && bytes != "\xEF\xBF\xBD") || (cp >= 0x80 && cp < 0xA0)) {
      for (char c : bytes) escape(static_cast<unsigned char>(c));  // ill-formed, or a C1 control
    } else {
      out += bytes;
    }
  }
  return out;
}

// The address's last segment, after its final "/".
std::string_view LastSegment(std::string_view uri) {
  const size_t slash = uri.rfind('/');
  return slash == std::string_view::npos ? uri : uri.substr(slash + 1);
}

// A page of the web store.
std::string WebStorePage(const std::string& host, std::string_view page, std::string_view query) {
  return "https://" + host + "/store/apps/" + std::string(page) + "?id=" + std::string(query);
}


}  // namespace

// --- version check --------------------------------------------------------------------------

std::string_view GameManager::NotAVersionText(std::string_view body) {
  if (body.ends_with("\r\n")) body.remove_suffix(2);
  else if (body.ends_with('\n')) body.remove_suffix(1);
  if (body.empty()) return "empty response body";
  size_t chars = 0;
  size_t i = 0;
  while (i < body.size()) {
    const size_t start = i;
    const char32_t cp = platform::DecodeUtf8(body, i);
    const bool illFormed = cp == 0xFFFD && body.substr(start, i - start) != "\xEF\xBF\xBD";
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || illFormed)
      return "response body is not printable text";
    // Markup: a web page (a captive portal's sign-in) answered in place of the file.
    if (cp == '<' || cp == '>') return "response body is a web page, not a version text";
    static_assert(kMaxVersionTextChars == 64, "the reason names the limit");
    if (++chars > kMaxVersionTextChars) return "response body is longer than 64 characters";
  }
  return {};
}

platform::Routine GameManager::CheckForUpdates(std::string uri) {
  ++versionChecksStarted;
  platform::HttpOptions options;
  options.maxBodyBytes = kMaxVersionTextBytes;
  // Released with the routine's frame, also when the scene ends the routine early.
  platform::HttpRequest request = platform::HttpRequest::get(uri, options);
  co_await request.wait();
  if (request.failed()) {
    std::string error = request.error();
    if (error.size() > kMaxLoggedErrorBytes) {
      error.resize(kMaxLoggedErrorBytes);
      error += "...";
    }
    platform::Log::line(ForLog(std::string(LastSegment(uri)) + ": Error: " + error));
    co_return;
  }
  const std::string& body = request.body();
  if (std::string_view problem = NotAVersionText(body); !problem.empty()) {
    platform::Log::line(ForLog(std::string(LastSegment(uri)) + ": Error: " + std::string(problem)));
    co_return;
  }
  // Plain inequality, no trimming: any other text counts as newer, and a text announced once
  // is stored (when its panel shows) so it is not announced again.
  GameConfig* c = config();
  if (body != platform::Application::version() && (!c || body != c->GetUpdateVersion())) {
    getRequestResult = body;
    isUpdateAvailable = true;
    co_await platform::NextFrame{};
  }
}

void GameManager::_UpdateGame() {
  currentGameState = GameState::Main;
  SaveGame();
  if (UIManager* ui = uiManager.get()) ui->SetupMainMenu(playerData);
  // A desktop has no store app: the URL opener shows the same page of the web store.
  platform::Application::openURL("market://details?id=" + platform::percentEncode(updatePackageID));
}

void GameManager::_CloseUpdateAvailablePanel() {
  currentGameState = GameState::Main;
  SaveGame();
  if (UIManager* ui = uiManager.get()) ui->SetupMainMenu(playerData);
}

void GameManager::_CloseUpdateDetailsPanel() { _CloseUpdateAvailablePanel(); }

// --- rating ---------------------------------------------------------------------------------

void GameManager::SetupRateGame() {
  platform::Preferences::setInt(prefs::ratingAskedOnce, 1);
  if (GameConfig* c = config()) c->SetRateGameTracker(playerData.totalGamesPlayed);
  if (UIManager* ui = uiManager.get()) ui->SetupRateUsPanel();
  ratingChoiceOpen_ = true;
  currentGameState = GameState::Pre_End;
}

void GameManager::redrawEndScreen() {
  UIManager* ui = uiManager.get();
  if (!ui) return;
  // The end screen compares the run with the best it beat; by now the record holds the run
  // itself as the best, so the redraw is shown the best from before the run.
  PlayerData shown = playerData;
  if (float* best = HighScoreField(shown)) *best = bestBeforeRun_;
  ui->SetupEndScreen(shown, currentScore, scoreBasedCurrency, bundleBasedCurrency);
  // The set-up clears the mark; the run reached the target all the same.
  showTargetMark();
}

void GameManager::answerRating(int tracker) {
  ratingChoiceOpen_ = false;
  if (GameConfig* c = config()) c->SetRateGameTracker(tracker);
  currentGameState = GameState::End;
  SaveGame();
  redrawEndScreen();
}

void GameManager::_RateGame() {
  if (!ratingChoiceOpen_) return;
  if (PlayServicesGameCenterManager* services = PlayServicesGameCenterManager::Instance())
    services->RateGame();
  else
    platform::Application::openURL("market://details?id=" + platform::percentEncode(ratingPackageID));
  answerRating(-1);
}

void GameManager::_NeverRate() {
  if (!ratingChoiceOpen_) return;
  answerRating(-1);
}

void GameManager::_AskRatingsLater() {
  if (!ratingChoiceOpen_) return;
  answerRating(playerData.totalGamesPlayed);
}

// --- settings links -------------------------------------------------------------------------

void GameManager::_Setting_Rate() {
  if (UIManager* ui = uiManager.get()) ui->AnimateButton();
  platform::Application::openURL(WebStorePage(storeHost, "details", platform::percentEncode(ratingPackageID)));
}

void GameManager::_Setting_MoreGames() {
  if (UIManager* ui = uiManager.get()) ui->AnimateButton();
  platform::Application::openURL(WebStorePage(storeHost, "developer", platform::percentEncode(developerStoreName)));
}

// --- sharing --------------------------------------------------------------------------------
// A desktop has no share sheet: the share text goes to the clipboard and a popup says so (and
// where the picture is), for the player to paste wherever they like.

void GameManager::_Setting_Share() {
  if (UIManager* ui = uiManager.get()) ui->AnimateButton();
  startRoutine(ShareOnSocial());
}

void GameManager::_ShareButton() {
  if (UIManager* ui = uiManager.get()) ui->AnimateButton();
  const int mode = playerData.selectedDifficulty;
  if (mode >= static_cast<int>(GameMode::Easy) && mode <= static_cast<int>(GameMode::Hard))
    startRoutine(ScreenshotAndShare(currentScore));
}

platform::Routine GameManager::ScreenshotAndShare(float highScore) {
  // The finished frame, end screen and all, is what the picture shows.
  co_await platform::EndOfFrame{};
  const std::filesystem::path file = platform::Paths::temporaryCachePath() / kScreenshotFile;
  if (!platform::ScreenCapture::of(engine()).capture(file)) co_return;  // logged by the capture
  platform::Clipboard::setText("I scored " + FormatOneDecimal(highScore) + " in RUVO!");
  if (UIManager* ui = uiManager.get())
    ui->EnableSharePopup("Screenshot saved to " + file.string() + "\nShare text copied to the clipboard");
}

platform::Routine GameManager::ShareOnSocial() {
  co_await platform::EndOfFrame{};
  platform::Clipboard::setText("Fly through RUVO with me! " +
                               WebStorePage(storeHost, "details", platform::percentEncode(ratingPackageID)));
  if (UIManager* ui = uiManager.get()) ui->EnableSharePopup("Share text copied to the clipboard");
}

}  // namespace velmora
