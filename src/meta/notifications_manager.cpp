#include "meta/notifications_manager.h"

#include "data/game_config.h"
#include "platform/services/preferences.h"

namespace velmora {

namespace {

platform::NotificationService& service() { return platform::Notifications::get(); }

}  // namespace

void NotificationsManager::Awake() {
  if (registerInstance(this, platform::DuplicatePolicy::DestroyObject)) gameObject()->dontDestroyOnLoad();
}

void NotificationsManager::Start() {
  CreateNotificationChannel();
  // A fresh start: whatever an earlier session left, scheduled or shown, goes.
  service().cancelAll();
}

void NotificationsManager::CreateNotificationChannel() {
  platform::NotificationChannel channel;
  channel.id = notificationChannel;
  channel.name = "RUVO Notification Channel";
  channel.description = "Base RUVO notifications";
  channel.importance = 4;
  if (!service().registerChannel(channel)) platform::Log::warning("notifications: the channel was refused");
}

platform::Notification NotificationsManager::CreateNotification(const std::string& title, const std::string& desc,
                                                                TimeType type, int time) {
  int64_t unit = 60;
  if (type == TimeType::Days) unit = 24 * 3600;
  else if (type == TimeType::Hours) unit = 3600;
  platform::Notification n;
  n.title = title;
  n.text = desc;
  n.smallIcon = "icon_0";
  n.largeIcon = "icon_1";
  n.fireTime = service().now() + static_cast<int64_t>(time) * unit;
  return n;
}

void NotificationsManager::OnApplicationPause(bool paused) {
  if (paused) {
    scheduleReminder();
    return;
  }
  // Back in the game: the reminder is no longer wanted, fired or not.
  identifier = storedIdentifier();
  if (identifier == -1) return;
  withdrawStored();
  storeIdentifier(-1);
}

void NotificationsManager::OnApplicationQuit() {
  identifier = storedIdentifier();
  // The reminder of the last pause stands.
  if (identifier != -1 && service().status(identifier) == platform::NotificationStatus::Scheduled) return;
  scheduleReminder();
}

void NotificationsManager::scheduleReminder() {
  identifier = storedIdentifier();
  if (identifier != -1) withdrawStored();
  const platform::Notification n =
      CreateNotification(kReminderTitle, kReminderText, TimeType::Mins, kReminderDelayMinutes);
  storeIdentifier(service().schedule(n, notificationChannel));
}

void NotificationsManager::withdrawStored() {
  // Both, whatever the status reads: each does nothing to an identifier it does not apply to.
  platform::NotificationService& s = service();
  s.cancelScheduled(identifier);
  s.removeDelivered(identifier);
}

// The key lives with the other counters; the main scene's GameConfig may be gone at quit.
int NotificationsManager::storedIdentifier() {
  if (GameConfig* c = GameConfig::Instance()) return c->GetNotificationIdentifier();
  if (!platform::Preferences::hasKey(prefs::notificationIdentifier)) storeIdentifier(-1);
  return platform::Preferences::getInt(prefs::notificationIdentifier, -1);
}

void NotificationsManager::storeIdentifier(int id) {
  identifier = id;
  if (GameConfig* c = GameConfig::Instance()) {
    c->SetNotificationIdentifier(id);
    return;
  }
  platform::Preferences::setInt(prefs::notificationIdentifier, id);
  platform::Preferences::saveAtEndOfFrame();
}

}  // namespace velmora
