#pragma once
// The reminder left behind when the player leaves the game: one local notification scheduled
// on pause (and on quit when none is pending), withdrawn when the game comes back. The
// identifier of the pending reminder is kept in the preference store ("notificationIdentifier",
// -1 for none) so that the next start can still find it. Survives scene loads.
//
// At most one reminder is ever pending: scheduling one first withdraws the stored one
// (scheduled or already shown), and a resume withdraws it whatever its status and forgets it.

#include <string>

#include "data/game_types.h"
#include "platform/engine.h"
#include "platform/services/notifications.h"

namespace velmora {

class NotificationsManager : public platform::Component, public platform::Singleton<NotificationsManager> {
 public:
  static constexpr const char* kReminderTitle = "Don't lose you ranking in RUVO";
  static constexpr const char* kReminderText = "People are climbing the leaderboard. Play RUVO Now...!";
  static constexpr int kReminderDelayMinutes = 360;

  std::string notificationChannel = "RUVONotificationsChannel";
  // The last scheduled reminder as last read or written; -1 for none.
  int identifier = -1;

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void CreateNotificationChannel();
  // A reminder firing `time` units from now; schedules nothing.
  platform::Notification CreateNotification(const std::string& title, const std::string& desc, TimeType type, int time);

 private:
  void scheduleReminder();
  void withdrawStored();
  int storedIdentifier();
  void storeIdentifier(int id);
};

}  // namespace velmora
