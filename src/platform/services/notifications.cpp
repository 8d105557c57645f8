#include "platform/services/notifications.h"

#include <limits>

#include "platform/services/local_notifications.h"
#include "platform/services/paths.h"

namespace platform {

const char* toString(NotificationStatus status) {
  switch (status) {
    case NotificationStatus::Unavailable: return "unavailable";
    case NotificationStatus::Unknown: return "unknown";
    case NotificationStatus::Scheduled: return "scheduled";
    case NotificationStatus::Delivered: return "delivered";
  }
  return "unknown";
}

const std::vector<ScheduledNotification>& NotificationService::deliveredSinceLastStart() const {
  static const std::vector<ScheduledNotification> none;
  return none;
}

int NotificationService::scheduleAfter(Notification notification, int64_t delaySeconds, std::string_view channelId) {
  const int64_t start = now();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  if (delaySeconds < 0) delaySeconds = 0;
  notification.fireTime = delaySeconds > kMax - start ? kMax : start + delaySeconds;
  return schedule(notification, channelId);
}

namespace {

struct Registry {
  std::unique_ptr<NotificationService> service;
  bool installed = false;
  unsigned rootGeneration = 0;
  WallClock clock;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

NotificationService& Notifications::get() {
  Registry& r = registry();
  if (r.service && !r.installed && r.rootGeneration != Paths::rootGeneration()) r.service.reset();
  if (!r.service) {
    r.rootGeneration = Paths::rootGeneration();
    r.service = std::make_unique<LocalNotificationService>(LocalNotificationSettings{.clock = r.clock});
  }
  return *r.service;
}

void Notifications::install(std::unique_ptr<NotificationService> service) {
  Registry& r = registry();
  r.installed = service != nullptr;
  r.service = std::move(service);
}

void Notifications::setClock(WallClock clock) { registry().clock = std::move(clock); }

void Notifications::restart() {
  Registry& r = registry();
  if (!r.installed) r.service.reset();
}

}  // namespace platform
