#pragma once
// Each test runs below its own data root with a clock it moves by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/game_service.h"
#include "platform/services/notifications.h"
#include "platform/services/paths.h"
#include "platform/services/wall_clock.h"
#include "support/test_engine.h"
#include "support/test_files.h"

namespace velmora::test {

// 2026-12-24T12:00:00Z
constexpr int64_t kChristmasEveNoon = 1798113600;

class GameServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Paths::setDataRoot(dir_.path());
    platform::GameServices::install(nullptr);
    platform::Notifications::install(nullptr);
  }
  void TearDown() override {
    platform::GameServices::install(nullptr);
    platform::Notifications::install(nullptr);
    platform::Notifications::setClock({});
  }

  platform::WallClock clock() {
    return [this] { return now_; };
  }

  const std::filesystem::path& root() const { return dir_.path(); }
  std::filesystem::path servicesDir() const { return root() / "data" / "Services"; }

  // Three leaderboards and nine achievements, as a deployment configures them.
  static platform::GameServiceConfig config() {
    platform::GameServiceConfig c;
    c.leaderboards = {{"LB_easy_000000000A", "Easy"}, {"LB_normal_0000000B", "Normal"}, {"LB_hard_000000000C", "Hard"}};
    const char* names[] = {"Score 50",  "Score 100", "Score 150",  "Score 200",  "25 games",
                           "50 games",  "100 games", "50 pickups", "100 pickups"};
    for (int i = 0; i < 9; ++i) c.achievements.push_back({"ACH_" + std::to_string(i) + "_00000000000", names[i]});
    return c;
  }

  // The files moved aside as damaged, by their contents.
  static std::vector<std::string> damagedCopies(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const std::string& name : namesIn(dir))
      if (name.find(".damaged-") != std::string::npos) out.push_back(readAll(dir / name));
    return out;
  }

  int64_t now_ = kChristmasEveNoon;

 private:
  TempDir dir_;
};

}  // namespace velmora::test
