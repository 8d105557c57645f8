// The main scene with the online game service: a run started from the menu asks for its
// ticket, a finished run is delivered, and the leaderboards screen says whether it shows the
// global boards or the bests kept on this device.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "platform/net/http.h"
#include "platform/services/online_game_service.h"
#include "platform/services/wall_clock.h"
#include "platform/ui/game_service_panel.h"
#include "platform/ui/ui.h"
#include "services_fixture.h"
#include "support/fake_game_server.h"

namespace velmora::test {
namespace {

using platform::GameServicePanel;
using platform::OnlineGameService;

// Runs the main scene against three settings of the online service: no address, an address nobody
// answers, and a fake server in this process. Each case installs its address, starts a fresh game,
// waits for the network to settle and then reads the leaderboards screen by object path. When the
// server is up, a run is also started and submitted, so its ticket and score can be followed to
// the server and back into the rows. The order matters: sign-in, ticket, submission, then the
// screen.
struct OnlineBoards : ServicesTest {
  void TearDown() override {
    ServicesTest::TearDown();
    // The address is static and outlives the fixture, so it is cleared for the next test, after
    // the base class has closed the game.
    platform::GameServices::setServiceURL("");
  }
  // Null when the installed service is of another type, which the case without an address relies
  // on.
  static OnlineGameService* online() { return dynamic_cast<OnlineGameService*>(&platform::GameServices::get()); }
  // Frames until the condition holds; between frames it waits for the network, not for time.
  bool pumpUntil(const std::function<bool()>& condition, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      platform::HttpClient::of(game->engine()).waitForActivity(20);
      game->step();
    }
    // One more look, since the last frame may have met the condition.
    return condition();
  }
  // A missing panel, object or label gives "(none)" instead of failing, so the text can be polled
  // before it exists and its absence can be an expected value.
  static std::string text(const std::string& path) {
    GameServicePanel* panel = GameServicePanel::current();
    platform::Transform* t = panel ? platform::FindByPath(panel->transform(), path) : nullptr;
    const platform::Text* label = t ? t->gameObject()->getComponent<platform::Text>() : nullptr;
    return label ? label->text() : "(none)";
  }
  static std::string row(const std::string& name, const std::string& part) {
    return text("Window/List/Viewport/Content/" + name + "/" + part);
  }

  std::atomic<int64_t> serverClock{platform::SystemUnixSeconds()};
};

TEST_F(OnlineBoards, TheLeaderboardsScreenSaysWhetherItShowsTheGlobalBoardsOrTheBestsOfThisDevice) {
  enum class Server { None, Down, Up };
  struct Case {
    const char* name;
    Server server;
    std::string status;  // "(none)": the screen as it always was
  };
  const Case cases[] = {
      {"no service address", Server::None, "(none)"},
      {"server out of reach", Server::Down, std::string(OnlineGameService::kOfflineText)},
      {"server up", Server::Up, std::string(OnlineGameService::kOnlineText)},
  };
  firstStartDone();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeGameServer server(&serverClock);
    // Scores are in tenths: 9000 shows as 900.0. The last field marks an offline run, which the
    // row shows after the name.
    server.addEntry("normal", {900, "Ace", 9000, false});
    server.addEntry("normal", {901, "Slowpoke", 10, true});
    platform::GameServices::install(nullptr);
    platform::GameServices::setServiceURL(c.server == Server::None ? ""
                                          : c.server == Server::Down ? "http://127.0.0.1:" + std::to_string(closedPort())
                                                                     : server.url());
    Game& g = start();
    if (c.server == Server::None) {
      EXPECT_EQ(online(), nullptr) << "the local service alone";
    } else if (c.server == Server::Down) {
      // Both parts are needed: a failure has been counted, and no request is still under way that
      // could change the state.
      ASSERT_TRUE(pumpUntil([] { return online()->failedSignIns() > 0 && online()->requestsInFlight() == 0; }));
    } else {
      ASSERT_TRUE(pumpUntil([] { return online()->online(); }));
      g.startRun();
      ASSERT_TRUE(pumpUntil([] { return online()->ticket().has_value(); })) << "the run's start asks for a ticket";
      EXPECT_EQ(server.count("POST /v1/tickets 201"), 1);
      services().SubmitRun(GameMode::Normal, 57.2f, {1, 2, 3});
      // An emptied outbox is the sign of delivery; only then is the server's list read.
      ASSERT_TRUE(pumpUntil([&] { return online()->outbox().items().empty(); }));
      ASSERT_EQ(server.submissions().size(), 1u);
      EXPECT_EQ(server.submissions()[0].scoreTenths, 572);
      EXPECT_EQ(server.submissions()[0].board, "normal");
      EXPECT_EQ(server.submissions()[0].ticket, server.tickets().back()) << "carries the ticket its start got";
    }
    // The run started above was submitted directly and not ended through the game flow, so the
    // state is set by hand.
    g.gm().currentGameState = GameState::Main;
    g.gm()._OpenLeaderboardsMenu();
    g.step();
    ASSERT_TRUE(GameServicePanel::isOpen());
    ASSERT_TRUE(pumpUntil([&] { return text("Window/Status") == c.status; })) << "shows " << text("Window/Status");
    if (c.server == Server::Up) {
      // Normal: Ace first, the player second, the offline run third.
      EXPECT_EQ(row("Board_1", "Title"), "Normal");
      // 572 tenths lie between 9000 and 10, hence rank 2.
      EXPECT_EQ(row("Board_1", "Value"), "Your rank: 2");
      EXPECT_EQ(row("Board_1_Row_0", "Name"), "Ace");
      EXPECT_EQ(row("Board_1_Row_0", "Value"), "900.0");
      EXPECT_EQ(row("Board_1_Row_1", "Name"), online()->playerName());
      EXPECT_EQ(row("Board_1_Row_1", "Value"), "57.2");
      EXPECT_EQ(row("Board_1_Row_2", "Name"), "Slowpoke (offline)");
      // The run went to the normal board alone, so this one has no score for the player.
      EXPECT_EQ(row("Board_0", "Value"), "No score yet");
    } else {
      EXPECT_EQ(row("Best_1", "Title"), "Normal") << "the bests kept on this device";
    }
    g.back();
  }
}

}  // namespace
}  // namespace velmora::test
