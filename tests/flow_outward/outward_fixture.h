#pragma once
// The real main scene for the outward features: a game started on a directory whose first
// start is done, its version check pointed at a server of the test's own on 127.0.0.1.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "flow/flow_fixture.h"
#include "platform/net/http.h"

namespace velmora::test {

// Frames paced a little in real time, so that the local server's answers arrive.
inline bool StepPaced(Game& g, const std::function<bool()>& condition, int maxFrames = 3000) {
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    g.step();
  }
  return condition();
}

// The next start of the game on dir, with its version check asking url; returns once the
// answer came and the frames that act on it ran.
inline std::unique_ptr<Game> StartWithVersionCheck(const std::filesystem::path& dir, const std::string& url) {
  MainSceneOptions options;
  options.versionURL = url;
  auto g = std::make_unique<Game>(dir, true, options);
  EXPECT_EQ(g->gm().versionChecksStarted, 1) << "a later start checks for updates";
  platform::HttpClient& http = platform::HttpClient::of(g->engine());
  EXPECT_TRUE(StepPaced(*g, [&] { return http.activeCount() == 0; })) << url << ": no answer";
  g->step(3);  // the routine's last frame, then the frame loop's announcement
  return g;
}

}  // namespace velmora::test
