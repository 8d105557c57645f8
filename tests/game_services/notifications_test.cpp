#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game_services_fixture.h"
#include "platform/core/log.h"
#include "platform/services/local_notifications.h"

using namespace platform;
using velmora::test::namesIn;
using velmora::test::readAll;
using velmora::test::writeAll;
using velmora::test::GameServicesTest;

namespace {

constexpr int64_t kMinute = 60;

class LocalNotificationsTest : public GameServicesTest {
 protected:
  std::unique_ptr<LocalNotificationService> open() {
    auto n = std::make_unique<LocalNotificationService>(LocalNotificationSettings{.clock = clock()});
    EXPECT_TRUE(n->registerChannel(channel));
    return n;
  }
  int remind(NotificationService& n, int64_t minutes, const std::string& title = "Come back") {
    return n.scheduleAfter({.title = title, .text = "Play now", .smallIcon = "icon_0", .largeIcon = "icon_1"},
                           minutes * kMinute, channel.id);
  }
  std::filesystem::path file() const { return servicesDir() / "notifications.json"; }

  NotificationChannel channel{"RemindersChannel", "Reminders", "Base reminders", 4};
};

TEST_F(LocalNotificationsTest, StatusFollowsTheClockFromScheduledToDelivered) {
  auto n = open();
  const int id = remind(*n, 360);
  ASSERT_GT(id, 0);
  EXPECT_EQ(n->notifications()[0].notification.fireTime, velmora::test::kChristmasEveNoon + 360 * kMinute);
  struct Step {
    int64_t at;  // minutes after scheduling
    NotificationStatus status;
  };
  for (Step s : {Step{0, NotificationStatus::Scheduled}, Step{359, NotificationStatus::Scheduled},
                 Step{360, NotificationStatus::Delivered}, Step{5000, NotificationStatus::Delivered}}) {
    now_ = velmora::test::kChristmasEveNoon + s.at * kMinute;
    EXPECT_EQ(n->status(id), s.status) << s.at << " minutes after";
  }
  EXPECT_EQ(n->status(id + 1), NotificationStatus::Unknown);
  EXPECT_EQ(n->status(-1), NotificationStatus::Unknown);
}

TEST_F(LocalNotificationsTest, OnlyARegisteredChannelTakesNotifications) {
  auto n = std::make_unique<LocalNotificationService>(LocalNotificationSettings{.clock = clock()});
  LogCapture log;
  EXPECT_EQ(remind(*n, 10), -1);
  EXPECT_TRUE(log.contains("not registered"));
  EXPECT_FALSE(n->registerChannel({.id = "has space"}));
  EXPECT_TRUE(n->registerChannel(channel));
  EXPECT_GT(remind(*n, 10), 0);
}

TEST_F(LocalNotificationsTest, CancelRemovesOnlyScheduledAndRemoveOnlyDelivered) {
  struct Case {
    const char* what;
    bool fired;
    void (*act)(NotificationService&, int id);
    NotificationStatus after;
  };
  const Case cases[] = {
      {"cancel a scheduled one", false, [](NotificationService& n, int id) { n.cancelScheduled(id); },
       NotificationStatus::Unknown},
      {"cancel a delivered one", true, [](NotificationService& n, int id) { n.cancelScheduled(id); },
       NotificationStatus::Delivered},
      {"remove a scheduled one", false, [](NotificationService& n, int id) { n.removeDelivered(id); },
       NotificationStatus::Scheduled},
      {"remove a delivered one", true, [](NotificationService& n, int id) { n.removeDelivered(id); },
       NotificationStatus::Unknown},
      {"cancel all, scheduled", false, [](NotificationService& n, int) { n.cancelAll(); }, NotificationStatus::Unknown},
      {"cancel all, delivered", true, [](NotificationService& n, int) { n.cancelAll(); }, NotificationStatus::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(servicesDir());
    now_ = velmora::test::kChristmasEveNoon;
    auto n = open();
    const int id = remind(*n, 60);
    const int other = remind(*n, c.fired ? 30 : 90, "Other");
    if (c.fired) now_ += 60 * kMinute;
    c.act(*n, id);
    EXPECT_EQ(n->status(id), c.after);
    const bool all = std::string(c.what).starts_with("cancel all");
    EXPECT_EQ(n->status(other) == NotificationStatus::Unknown, all) << "the other notification";
    // The file says the same after a restart.
    n = open();
    EXPECT_EQ(n->status(id), c.after) << "after a restart";
  }
}

TEST_F(LocalNotificationsTest, NotificationsChannelsAndIdsSurviveARestart) {
  int first = 0;
  int second = 0;
  {
    auto n = open();
    first = remind(*n, 360, "Don't lose your ranking");
    second = remind(*n, 10);
    n->cancelScheduled(second);
  }
  auto n = std::make_unique<LocalNotificationService>(LocalNotificationSettings{.clock = clock()});
  ASSERT_EQ(n->channels().size(), 1u);
  EXPECT_EQ(n->channels()[0].name, "Reminders");
  EXPECT_EQ(n->channels()[0].importance, 4);
  EXPECT_EQ(n->status(first), NotificationStatus::Scheduled);
  const auto kept = n->notifications();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].notification.title, "Don't lose your ranking");
  EXPECT_EQ(kept[0].notification.largeIcon, "icon_1");
  EXPECT_EQ(kept[0].channel, channel.id);
  const int third = remind(*n, 5);
  EXPECT_NE(third, first);
  EXPECT_NE(third, second) << "an id was given out twice: a stored identifier could name the wrong reminder";
}

TEST_F(LocalNotificationsTest, AReminderThatFiredWhileClosedIsShownOnceOnTheNextStart) {
  int fired = 0;
  {
    auto n = open();
    fired = remind(*n, 360, "Don't lose your ranking");
    remind(*n, 3000, "Later");
  }
  now_ += 400 * kMinute;
  {
    LogCapture log;
    auto n = open();
    EXPECT_TRUE(log.contains("reminder: Don't lose your ranking - Play now"));
    EXPECT_FALSE(log.contains("Later")) << "a reminder still scheduled was shown";
    ASSERT_EQ(n->deliveredSinceLastStart().size(), 1u);
    EXPECT_EQ(n->deliveredSinceLastStart()[0].id, fired);
    n->cancelAll();  // what the game does on its first frame
    EXPECT_EQ(n->deliveredSinceLastStart().size(), 1u) << "the list must stay for the session";
  }
  LogCapture log;
  auto n = open();
  EXPECT_FALSE(log.contains("reminder:"));
  EXPECT_TRUE(n->deliveredSinceLastStart().empty());
}

TEST_F(LocalNotificationsTest, AnAnnouncedReminderIsNotShownAgainWhileItStaysOnTheShade) {
  { remind(*open(), 1); }
  now_ += 2 * kMinute;
  { EXPECT_EQ(open()->deliveredSinceLastStart().size(), 1u); }
  LogCapture log;
  auto n = open();
  EXPECT_TRUE(n->deliveredSinceLastStart().empty());
  EXPECT_FALSE(log.contains("reminder:"));
}

TEST_F(LocalNotificationsTest, DamagedFileIsMovedAsideAndTheServiceStartsEmpty) {
  const std::string head = R"({"format": 1, "nextId": 2, "channels": [{"id": "c", "name": "n", "description": "d", "importance": 4}], )";
  const std::string entry = R"("channel": "c", "title": "t", "text": "x", "smallIcon": "", "largeIcon": "", "fireTime": 0, "announced": false)";
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"truncated JSON", head},
      {"not an object", R"("notifications")"},
      {"unknown format", R"({"format": 7, "nextId": 1, "channels": [], "notifications": []})"},
      {"nextId of zero", R"({"format": 1, "nextId": 0, "channels": [], "notifications": []})"},
      {"channels not a list", R"({"format": 1, "nextId": 1, "channels": {}, "notifications": []})"},
      {"channel id with a slash", R"({"format": 1, "nextId": 1, "channels": [{"id": "a/b", "name": "", "description": "", "importance": 1}], "notifications": []})"},
      {"id beyond 32 bits", head + R"("notifications": [{"id": 4294967297, )" + entry + "}]}"},
      {"negative id", head + R"("notifications": [{"id": -3, )" + entry + "}]}"},
      {"the same id twice", head + R"("notifications": [{"id": 1, )" + entry + R"(}, {"id": 1, )" + entry + "}]}"},
      {"fire time as text", head + R"("notifications": [{"id": 1, "fireTime": "soon", )" + entry.substr(0, entry.find("\"fireTime\"")) + R"("announced": false}]})"},
      {"a title over the bound", head + R"("notifications": [{"id": 1, "channel": "c", "title": ")" + std::string(2000, 'a') + R"(", "text": "", "smallIcon": "", "largeIcon": "", "fireTime": 0, "announced": false}]})"},
      {"larger than the bound", std::string(LocalNotificationService::kMaxFileBytes + 1, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(servicesDir());
    writeAll(file(), c.bytes);
    LogCapture log;
    auto n = std::make_unique<LocalNotificationService>(LocalNotificationSettings{.clock = clock()});
    EXPECT_TRUE(log.contains("kept as"));
    EXPECT_FALSE(log.contains("reminder:")) << "a damaged file's reminder was shown";
    EXPECT_EQ(damagedCopies(servicesDir()), std::vector<std::string>{c.bytes});
    EXPECT_TRUE(n->channels().empty());
    EXPECT_TRUE(n->notifications().empty());
    EXPECT_TRUE(n->registerChannel(channel));
    EXPECT_EQ(remind(*n, 5), 1);
    auto saved = nlohmann::json::parse(readAll(file()), nullptr, false);
    ASSERT_FALSE(saved.is_discarded());
    EXPECT_EQ(saved["notifications"].size(), 1u);
  }
}

TEST_F(LocalNotificationsTest, TheGameReachesTheLocalServiceBelowItsDataRoot) {
  Notifications::setClock(clock());
  NotificationService& n = Notifications::get();
  EXPECT_EQ(&Notifications::get(), &n);
  ASSERT_TRUE(n.registerChannel(channel));
  const int id = remind(n, 30);
  EXPECT_TRUE(std::filesystem::exists(file()));
  now_ += 31 * kMinute;
  Notifications::restart();
  EXPECT_EQ(Notifications::get().status(id), NotificationStatus::Delivered) << "the restarted service lost its file";
  EXPECT_EQ(Notifications::get().deliveredSinceLastStart().size(), 1u);
  EXPECT_EQ(namesIn(root()), (std::vector<std::string>{"data"})) << "a file outside the data directory was written";
}

}  // namespace
