// The reminder left when the game is left, through the real main scene and the local
// notification service: scheduled on pause and quit, withdrawn on resume, one at a time.

#include "services_fixture.h"

namespace velmora::test {
namespace {

using platform::Application;
using platform::NotificationStatus;

// 360 minutes of 60 seconds, 21600 in all, in the seconds that the test clock and the fire times
// use.
constexpr int64_t kSixHours = 360 * 60;

// The tests compare two records of the same reminder: the identifier stored in the preferences and
// the list kept by the notification service. Pause and resume run a frame after the event; quit
// runs none, so its work must be done when the call returns.
struct Reminders : ServicesTest {
  void pause() {
    Application::notifyPause(true);
    game->step();
  }
  void resume() {
    Application::notifyPause(false);
    game->step();
  }
  void quit() { game->engine().sendQuit(); }
  // A resume as the manager gets it after a restart (the engine reports one only after a pause).
  static void resumeAfterRestart() { NotificationsManager::Instance()->OnApplicationPause(false); }
  // The default of -99 tells a missing key from a stored -1, which means that no reminder is
  // pending.
  static int stored() { return platform::Preferences::getInt(prefs::notificationIdentifier, -99); }
  static std::vector<platform::ScheduledNotification> kept() { return reminders().notifications(); }
};

TEST_F(Reminders, EachStartRegistersTheChannelAndClearsWhatAnEarlierSessionLeft) {
  start();
  pause();
  ASSERT_EQ(kept().size(), 1u);
  start();  // the process ends in the background and starts again
  const auto& channels = reminders().channels();
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_EQ(channels[0].id, "RUVONotificationsChannel");
  EXPECT_EQ(channels[0].name, "RUVO Notification Channel");
  EXPECT_EQ(channels[0].description, "Base RUVO notifications");
  EXPECT_EQ(channels[0].importance, 4);
  EXPECT_TRUE(kept().empty());
  // The start has already cleared the reminder itself, so this resume deals with an identifier
  // that points to nothing and must still set the key back to -1.
  resumeAfterRestart();
  EXPECT_EQ(stored(), -1) << "the identifier of the cleared reminder is forgotten";
}

TEST_F(Reminders, APauseSchedulesTheReminderAndTheQuitAfterItAddsNoSecond) {
  start();
  pause();
  // kept() returns a new vector on each call. The copy is held here because n refers into it and
  // is still used after the quit.
  const auto pending = kept();
  ASSERT_EQ(pending.size(), 1u);
  const platform::ScheduledNotification& n = pending[0];
  EXPECT_EQ(n.channel, "RUVONotificationsChannel");
  EXPECT_EQ(n.notification.title, "Don't lose you ranking in RUVO");
  EXPECT_EQ(n.notification.text, "People are climbing the leaderboard. Play RUVO Now...!");
  EXPECT_EQ(n.notification.smallIcon, "icon_0");
  EXPECT_EQ(n.notification.largeIcon, "icon_1");
  // The clock has not moved since the start, so the reminder is due 21600 seconds after noon.
  EXPECT_EQ(n.notification.fireTime, kNoon + kSixHours);
  EXPECT_EQ(stored(), n.id);
  EXPECT_EQ(NotificationsManager::Instance()->identifier, n.id);

  // A minute passes so that a reminder scheduled again by the quit would be a different one; the
  // unchanged identifier shows that the first was kept.
  now += 60;
  quit();
  ASSERT_EQ(kept().size(), 1u);
  EXPECT_EQ(kept()[0].id, n.id) << "the pause's reminder stands";
  EXPECT_EQ(stored(), n.id);
}

TEST_F(Reminders, AResumeWithdrawsTheReminderWhetherItFiredOrNot) {
  // 600 seconds is well inside the six hours, so the reminder is still scheduled; 21660 seconds is
  // one minute past them, so it has been delivered. Both cases run in the same game, which also
  // shows that a pause after a withdrawal schedules again.
  const struct {
    const char* what;
    int64_t away;
    NotificationStatus status;
  } cases[] = {
      {"back before it fires", 600, NotificationStatus::Scheduled},
      {"back after it fired: off the shade", kSixHours + 60, NotificationStatus::Delivered},
  };
  start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pause();
    // The identifier is read before the resume, because the resume overwrites it with -1.
    const int id = stored();
    now += c.away;
    // Makes sure that moving the clock had the intended effect; otherwise both cases could test
    // the same state.
    ASSERT_EQ(reminders().status(id), c.status);
    resume();
    EXPECT_TRUE(kept().empty());
    EXPECT_EQ(stored(), -1);
    EXPECT_EQ(NotificationsManager::Instance()->identifier, -1);
  }
}

TEST_F(Reminders, AQuitWithNoReminderPendingSchedulesOne) {
  const struct {
    const char* what;
    // The fixture is passed as an argument because only a lambda without captures converts to a
    // plain function pointer.
    void (*before)(Reminders&);
  } cases[] = {
      {"none ever stored", [](Reminders&) {}},
      {"the last one fired",
       [](Reminders& r) {
         r.pause();
         // The fired reminder is still listed as delivered, so the quit has to remove it as well
         // as schedule a new one. That one is due 21660 + 21600 = 43260 seconds after noon.
         r.now += kSixHours + 60;
       }},
      {"the last one was withdrawn", [](Reminders& r) { r.pause(), r.resume(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game.reset();
    TempDir fresh;
    // The case with the fired reminder moves the clock, so every case begins at noon again.
    now = kNoon;
    game = std::make_unique<Game>(fresh.path());
    c.before(*this);
    quit();
    const auto pending = kept();
    ASSERT_EQ(pending.size(), 1u) << "one reminder, and nothing left on the shade";
    EXPECT_EQ(reminders().status(pending[0].id), NotificationStatus::Scheduled);
    EXPECT_EQ(pending[0].notification.fireTime, now + kSixHours);
    EXPECT_EQ(stored(), pending[0].id);
    game.reset();
  }
}

TEST_F(Reminders, ASecondPauseReplacesTheReminderOfTheFirst) {
  start();
  pause();
  const int first = stored();
  now += 30;
  // A second pause with no resume between (a lost resume event): still one reminder.
  NotificationsManager::Instance()->OnApplicationPause(true);
  // If the second pause only added a reminder, two would be listed here, and the first could no
  // longer be found through the stored identifier.
  ASSERT_EQ(kept().size(), 1u);
  EXPECT_NE(kept()[0].id, first);
  EXPECT_EQ(stored(), kept()[0].id);
}

TEST_F(Reminders, AResumeWithNoIdentifierStoredCreatesTheKeyAndWithdrawsNothing) {
  start();
  platform::Notification other;
  other.title = "someone else's";
  // Scheduled directly with the service on the same channel, so the manager does not know its
  // identifier. Withdrawing by channel, or clearing the whole list, would take this one away too.
  const int theirs = reminders().scheduleAfter(other, 3600, "RUVONotificationsChannel");
  // Deleting the key gives the state in which no identifier was ever stored; the resume must
  // create it with -1.
  platform::Preferences::deleteKey(prefs::notificationIdentifier);
  resumeAfterRestart();
  EXPECT_TRUE(platform::Preferences::hasKey(prefs::notificationIdentifier));
  EXPECT_EQ(stored(), -1);
  EXPECT_EQ(reminders().status(theirs), NotificationStatus::Scheduled);
}

}  // namespace
}  // namespace velmora::test

namespace velmora::test {
namespace {

// Both managers outlive the main scene: a reload neither makes a second one nor repeats the
// start-up (a second sign-in, a second clearing of the reminders).
TEST_F(ServicesTest, TheManagersSurviveSceneLoadsOnceEach) {
  firstStartDone();
  Game& g = start();
  PlayServicesGameCenterManager* services = PlayServicesGameCenterManager::Instance();
  NotificationsManager* notifications = NotificationsManager::Instance();
  ASSERT_TRUE(services && notifications);
  platform::Notification other;
  // This reminder serves as a marker: the start-up clears the list, so if it is still scheduled
  // after three reloads, the start-up did not run again.
  const int kept = reminders().scheduleAfter(other, 3600, notifications->notificationChannel);
  for (int reload = 0; reload < 3; ++reload) {
    g.gm().ResetScene();
    g.step(3);
  }
  EXPECT_EQ(PlayServicesGameCenterManager::Instance(), services);
  EXPECT_EQ(NotificationsManager::Instance(), notifications);
  std::vector<PlayServicesGameCenterManager*> allServices;
  std::vector<NotificationsManager*> allNotifications;
  // The objects are counted through the engine because Instance() returns a single pointer and
  // would not reveal a duplicate made by a reload.
  g.engine().findObjectsOfType(allServices, true);
  g.engine().findObjectsOfType(allNotifications, true);
  EXPECT_EQ(allServices.size(), 1u);
  EXPECT_EQ(allNotifications.size(), 1u);
  EXPECT_TRUE(services->isSignedIn);
  EXPECT_EQ(reminders().status(kept), platform::NotificationStatus::Scheduled) << "no clearing on a reload";
}

}  // namespace
}  // namespace velmora::test
