#pragma once
// The desktop's local notifications: channels and reminders kept in
// <persistent data>/Services/notifications.json, rewritten atomically after the changes of
// a frame, at its end (at once outside a frame):
//   { "format": 1, "nextId": 3,
//     "channels": [ { "id": "...", "name": "...", "description": "...", "importance": 4 } ],
//     "notifications": [ { "id": 2, "channel": "...", "title": "...", "text": "...",
//                          "smallIcon": "icon_0", "largeIcon": "icon_1",
//                          "fireTime": 1766600000, "announced": false } ] }
// Status comes from the clock: scheduled before the fire time, delivered from then on.
//
// A desktop game that is not running cannot show a notification, so a reminder that fired
// while the game was closed is shown on the next start: opening the service writes one log
// line per such reminder ("reminder: <title> - <text>") and keeps them in
// deliveredSinceLastStart() for the game to show. Each is announced once.
// A damaged file is moved aside and the service starts empty. Nothing outside the data
// directory is touched and nothing is launched, headless or not.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/core/pending_write.h"
#include "platform/services/notifications.h"
#include "platform/services/service_file.h"
#include "platform/services/wall_clock.h"

namespace platform {

struct LocalNotificationSettings {
  std::filesystem::path file;  // empty: ServicesDataPath() / "notifications.json"
  WallClock clock;             // empty: the system clock
};

class LocalNotificationService final : public NotificationService {
 public:
  static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
  static constexpr size_t kMaxChannels = 32;
  static constexpr size_t kMaxNotifications = 256;
  static constexpr size_t kMaxTextBytes = 1024;  // any one string

  explicit LocalNotificationService(LocalNotificationSettings settings = {});
  ~LocalNotificationService() override;

  bool registerChannel(const NotificationChannel& channel) override;
  int schedule(const Notification& notification, std::string_view channelId) override;
  NotificationStatus status(int id) const override;
  void cancelScheduled(int id) override;
  void removeDelivered(int id) override;
  void cancelAll() override;
  int64_t now() const override;

  // Reminders that had fired when this service opened and no earlier start had announced,
  // oldest fire time first. Transient: stays as it was for the whole session.
  const std::vector<ScheduledNotification>& deliveredSinceLastStart() const override { return deliveredAtStart_; }
  // Every notification kept (scheduled and delivered), in scheduling order.
  std::vector<ScheduledNotification> notifications() const;
  const std::vector<NotificationChannel>& channels() const { return channels_; }
  const ServiceFile& file() const { return file_; }

 private:
  struct Entry {
    ScheduledNotification n;
    bool announced = false;
  };

  std::vector<Entry>::iterator find(int id);
  std::vector<Entry>::const_iterator find(int id) const;
  bool delivered(const Entry& e) const { return e.n.notification.fireTime <= now(); }
  int takeId();
  void load();
  void announce();
  void save();  // at the end of the frame
  void write();

  LocalNotificationSettings settings_;
  ServiceFile file_;
  std::vector<NotificationChannel> channels_;
  std::vector<Entry> entries_;
  std::vector<ScheduledNotification> deliveredAtStart_;
  int32_t nextId_ = 1;
  PendingWrite pendingSave_{[this] { write(); }};
};

}  // namespace platform
