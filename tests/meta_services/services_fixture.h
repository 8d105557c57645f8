#pragma once
// The real main scene with the game service and the reminders: each test runs below its own
// data root, with the local services (or a scripted game service) and a notification clock it
// moves by hand.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../flow/flow_fixture.h"
#include "meta/gpgs_ids.h"
#include "meta/notifications_manager.h"
#include "meta/play_services_game_center_manager.h"
#include "platform/services/local_game_service.h"
#include "platform/services/local_notifications.h"
#include "platform/services/notifications.h"
#include "platform/services/service_answers.h"

namespace velmora::test {

// 2026-12-24T12:00:00Z
constexpr int64_t kNoon = 1798113600;
constexpr const char* kLocalPlayer = "local-00000000000000a1";

// A game service the test drives: sign-in ends when the test says, leaderboards answer with
// what the test put in them, and every call is written down.
class ScriptedGameService final : public platform::GameService {
 public:
  std::map<std::string, std::vector<platform::ScoreEntry>, std::less<>> boards;
  std::vector<std::string> calls;  // "score <id> <value>", "progress <id>", "load <id>"
  bool throws = false;             // every report fails with an exception

  void finishSignIn(bool ok) {
    signedIn_ = ok;
    complete_ = true;
    auto waiters = std::move(waiters_);
    waiters_.clear();
    for (const auto& w : waiters) w.call(ok);
  }
  int count(std::string_view prefix) const {
    int n = 0;
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }

  void signIn(const platform::Component* owner, Done done) override {
    if (done) waiters_.emplace_back(owner, std::move(done));
  }
  void signOut() override { signedIn_ = false; }
  bool isSignedIn() const override { return signedIn_; }
  bool signInCheckComplete() const override { return complete_; }
  std::string localUserId() const override { return signedIn_ ? "me" : ""; }
  void reportScore(std::string_view id, int64_t value, const platform::Component*, Done) override {
    if (throws) throw std::runtime_error("service down");
    calls.push_back("score " + std::string(id) + " " + std::to_string(value));
  }
  void reportProgress(std::string_view id, double, const platform::Component*, Done) override {
    if (throws) throw std::runtime_error("service down");
    calls.push_back("progress " + std::string(id));
  }
  platform::ScoreLoad loadScores(std::string_view id) override {
    calls.push_back("load " + std::string(id));
    auto state = std::make_shared<platform::detail::ScoreLoadState>();
    state->done = true;
    state->answer.ok = signedIn_;
    state->answer.localUserId = localUserId();
    if (auto it = boards.find(id); it != boards.end() && signedIn_) state->answer.entries = it->second;
    return platform::ScoreLoad(std::move(state));
  }
  void loadScores(std::string_view, const platform::Component*, ScoresDone) override {}
  void showLeaderboardsUI() override { calls.push_back("show leaderboards"); }
  void showAchievementsUI() override { calls.push_back("show achievements"); }
  void closeUI() override {}
  bool isUIOpen() const override { return false; }

 private:
  bool signedIn_ = false;
  bool complete_ = false;
  std::vector<platform::BoundCallback<bool>> waiters_;
};

class ServicesTest : public ::testing::Test {
 public:
  void SetUp() override {
    platform::GameServices::install(nullptr);
    platform::Notifications::install(nullptr);
    platform::Notifications::setClock([this] { return now; });
  }
  void TearDown() override {
    game.reset();
    platform::GameServices::install(nullptr);
    platform::Notifications::install(nullptr);
    platform::Notifications::setClock({});
  }

  const std::filesystem::path& root() const { return dir.path(); }
  std::filesystem::path serviceFile() const { return root() / "data" / "Services" / "game_service.json"; }

  // A start of the application on this test's directory (the previous one closes first).
  Game& start(bool settle = true) {
    game.reset();
    game = std::make_unique<Game>(root());
    if (settle) game->settleServices();
    return *game;
  }
  // The player has been through the first-run menu once.
  void firstStartDone() {
    FirstStartDone(root());
  }
  // The record in the save file, changed by edit, as the next start will read it.
  template <class F>
  void editSave(F edit) {
    game.reset();
    SaveFileRead read = ReadSaveFile(root() / "data" / "Data" / "velmora.dat");
    PlayerData record = read.save ? read.save->record : PlayerData();
    edit(record);
    WriteSave(root(), record);
  }
  // The leaderboards as the local service keeps them for the local player (values in tenths).
  void seedBoards(const std::map<std::string_view, int64_t>& bests) {
    std::string boards;
    for (const auto& [id, value] : bests) {
      if (!boards.empty()) boards += ", ";
      boards += "\"" + std::string(id) + "\": {\"best\": " + std::to_string(value) + ", \"at\": 1798000000}";
    }
    std::filesystem::create_directories(serviceFile().parent_path());
    std::ofstream(serviceFile(), std::ios::trunc)
        << "{\"format\": 1, \"player\": {\"id\": \"" << kLocalPlayer << "\"}, \"leaderboards\": {" << boards
        << "}, \"achievements\": {}}";
  }

  static platform::LocalGameService& local() {
    return dynamic_cast<platform::LocalGameService&>(platform::GameServices::get());
  }
  static platform::LocalNotificationService& reminders() {
    return dynamic_cast<platform::LocalNotificationService&>(platform::Notifications::get());
  }
  static PlayServicesGameCenterManager& services() { return *PlayServicesGameCenterManager::Instance(); }
  // The best kept on a leaderboard, in tenths; -1 for none.
  static int64_t board(std::string_view id) {
    for (const auto& b : local().bests())
      if (b.id == id) return b.hasScore ? b.value : -1;
    return -1;
  }
  static std::vector<std::string> unlocked() {
    std::vector<std::string> ids;
    for (const auto& a : local().achievements())
      if (a.unlocked) ids.push_back(a.id);
    return ids;
  }
  // A run on the current difficulty that ends, declined at the continue screen, with score.
  void endRunWith(float score) {
    game->startRun();
    game->crash();
    game->gm().currentScore = score;
    game->gm()._EndGameButton();
    game->step();
  }

  TempDir dir;
  std::unique_ptr<Game> game;
  int64_t now = kNoon;
};

}  // namespace velmora::test
