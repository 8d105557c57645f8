#pragma once
// Local notifications: channels, and reminders scheduled for a time, with their status.
// The desktop has a local one (local_notifications.h); a phone build installs its own.
//
//   NotificationService& n = Notifications::get();
//   n.registerChannel({.id = "RemindersChannel", .name = "Reminders", .importance = 4});
//   int id = n.scheduleAfter({.title = "...", .text = "..."}, 360 * 60, "RemindersChannel");
//   if (n.status(id) == NotificationStatus::Scheduled) n.cancelScheduled(id);
//
// A notification is Scheduled until its fire time, Delivered from then on (shown, until it is
// removed or everything is cancelled). Main thread only.

#include <cstdint>
#include <memory>

#include "platform/services/wall_clock.h"
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The values of the phone platform's status query.
enum class NotificationStatus { Unavailable = -1, Unknown = 0, Scheduled = 1, Delivered = 2 };

const char* toString(NotificationStatus status);

struct NotificationChannel {
  std::string id;  // 1..64 bytes of letters, digits and "_-.:"
  std::string name;
  std::string description;
  int importance = 3;  // the phone's levels: 1 min .. 4 high
};

struct Notification {
  std::string title;
  std::string text;
  std::string smallIcon;  // resource names of the application package
  std::string largeIcon;
  int64_t fireTime = 0;  // Unix seconds
};

struct ScheduledNotification {
  int id = 0;
  std::string channel;
  Notification notification;
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;

  // Registers (or updates) a channel; false when the channel is refused.
  virtual bool registerChannel(const NotificationChannel& channel) = 0;
  // Schedules on a registered channel; returns the notification's id (> 0), or -1 when it
  // was refused (unknown channel, ...).
  virtual int schedule(const Notification& notification, std::string_view channelId) = 0;
  virtual NotificationStatus status(int id) const = 0;
  // Withdraws a notification that has not fired yet; nothing for any other id.
  virtual void cancelScheduled(int id) = 0;
  // Takes a delivered notification off the shade; nothing for any other id.
  virtual void removeDelivered(int id) = 0;
  // Withdraws every scheduled notification and removes every delivered one.
  virtual void cancelAll() = 0;
  // The service's clock (Unix seconds), to compute fire times with.
  virtual int64_t now() const = 0;
  // Reminders that fired while the game was not running, for the game to show (a desktop
  // cannot show them itself). Empty where the platform shows them. Transient.
  virtual const std::vector<ScheduledNotification>& deliveredSinceLastStart() const;

  // Schedules `delaySeconds` from now(); the notification's own fireTime is ignored.
  int scheduleAfter(Notification notification, int64_t delaySeconds, std::string_view channelId);
};

// The notification service the game uses: the local one below the current data root unless
// another was installed; recreated when Paths::setDataRoot moves the root.
class Notifications {
 public:
  static NotificationService& get();
  static void install(std::unique_ptr<NotificationService> service);  // nullptr: the local one
  // The local service's clock (empty: the system clock); takes effect when it is (re)created.
  static void setClock(WallClock clock);
  // Drops the local service in memory; the next get() opens it again as after a restart.
  static void restart();
};

}  // namespace platform
