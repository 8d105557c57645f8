#include "platform/services/local_notifications.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace platform {

using nlohmann::json;

namespace {

constexpr int kFormat = 1;
constexpr int32_t kMaxId = std::numeric_limits<int32_t>::max();

// File texts go to the log: keep control characters out of it.
std::string printable(const std::string& text) {
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    out += c < 0x20 || c == 0x7F ? ' ' : ch;
  }
  return out;
}

bool readString(const json& object, const char* key, std::string& out) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return false;
  const auto& s = it->get_ref<const std::string&>();
  if (s.size() > LocalNotificationService::kMaxTextBytes) return false;
  out = s;
  return true;
}

bool readInt(const json& object, const char* key, int64_t low, int64_t high, int64_t& out) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return false;
  if (it->is_number_unsigned()) {
    const auto u = it->get<uint64_t>();
    if (u > static_cast<uint64_t>(high)) return false;
    out = static_cast<int64_t>(u);
  } else {
    out = it->get<int64_t>();
  }
  return out >= low && out <= high;
}

bool textsFit(const Notification& n) {
  const size_t limit = LocalNotificationService::kMaxTextBytes;
  return n.title.size() <= limit && n.text.size() <= limit && n.smallIcon.size() <= limit &&
         n.largeIcon.size() <= limit;
}

}  // namespace

LocalNotificationService::LocalNotificationService(LocalNotificationSettings settings)
    : settings_(std::move(settings)),
      file_(settings_.file.empty() ? ServicesDataPath() / "notifications.json" : settings_.file, "notifications") {
  load();
  announce();
}

LocalNotificationService::~LocalNotificationService() { pendingSave_.flush(); }

int64_t LocalNotificationService::now() const { return settings_.clock ? settings_.clock() : SystemUnixSeconds(); }

std::vector<LocalNotificationService::Entry>::iterator LocalNotificationService::find(int id) {
  return std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.n.id == id; });
}

std::vector<LocalNotificationService::Entry>::const_iterator LocalNotificationService::find(int id) const {
  return std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.n.id == id; });
}

bool LocalNotificationService::registerChannel(const NotificationChannel& channel) {
  if (!IsValidServiceId(channel.id) || channel.name.size() > kMaxTextBytes ||
      channel.description.size() > kMaxTextBytes || channel.importance < 0 || channel.importance > 5) {
    Log::warning("notifications: channel refused (malformed identifier or fields)");
    return false;
  }
  auto it = std::find_if(channels_.begin(), channels_.end(),
                         [&](const NotificationChannel& c) { return c.id == channel.id; });
  if (it != channels_.end()) {
    if (it->name == channel.name && it->description == channel.description && it->importance == channel.importance)
      return true;
    *it = channel;
  } else {
    if (channels_.size() >= kMaxChannels) {
      Log::warning("notifications: channel refused: too many channels");
      return false;
    }
    channels_.push_back(channel);
  }
  save();
  return true;
}

int LocalNotificationService::takeId() {
  // Ids stay positive 32-bit values; after the last one they start again, skipping any in use.
  for (int32_t tries = 0; tries <= static_cast<int32_t>(kMaxNotifications); ++tries) {
    const int32_t id = nextId_;
    nextId_ = id >= kMaxId ? 1 : id + 1;
    if (find(id) == entries_.end()) return id;
  }
  return -1;
}

int LocalNotificationService::schedule(const Notification& notification, std::string_view channelId) {
  const bool knownChannel = std::any_of(channels_.begin(), channels_.end(),
                                        [&](const NotificationChannel& c) { return c.id == channelId; });
  if (!knownChannel) {
    Log::warning("notifications: not scheduled: the channel is not registered (register it at start-up)");
    return -1;
  }
  if (!textsFit(notification)) {
    Log::warning("notifications: not scheduled: a text is longer than " + std::to_string(kMaxTextBytes) + " bytes");
    return -1;
  }
  if (entries_.size() >= kMaxNotifications) {
    Log::warning("notifications: not scheduled: too many notifications kept (cancel some first)");
    return -1;
  }
  const int id = takeId();
  if (id < 0) return -1;
  entries_.push_back({{id, std::string(channelId), notification}, false});
  save();
  return id;
}

NotificationStatus LocalNotificationService::status(int id) const {
  auto it = find(id);
  if (it == entries_.end()) return NotificationStatus::Unknown;
  return delivered(*it) ? NotificationStatus::Delivered : NotificationStatus::Scheduled;
}

void LocalNotificationService::cancelScheduled(int id) {
  auto it = find(id);
  if (it == entries_.end() || delivered(*it)) return;
  entries_.erase(it);
  save();
}

void LocalNotificationService::removeDelivered(int id) {
  auto it = find(id);
  if (it == entries_.end() || !delivered(*it)) return;
  entries_.erase(it);
  save();
}

void LocalNotificationService::cancelAll() {
  if (entries_.empty()) return;
  entries_.clear();
  save();
}

std::vector<ScheduledNotification> LocalNotificationService::notifications() const {
  std::vector<ScheduledNotification> out;
  out.reserve(entries_.size());
  for (const Entry& e : entries_) out.push_back(e.n);
  return out;
}

void LocalNotificationService::announce() {
  std::vector<const Entry*> due;
  for (const Entry& e : entries_)
    if (!e.announced && delivered(e)) due.push_back(&e);
  if (due.empty()) return;
  std::stable_sort(due.begin(), due.end(), [](const Entry* a, const Entry* b) {
    return a->n.notification.fireTime < b->n.notification.fireTime;
  });
  for (const Entry* e : due) {
    Log::info("reminder: " + printable(e->n.notification.title) + " - " + printable(e->n.notification.text));
    deliveredAtStart_.push_back(e->n);
  }
  for (Entry& e : entries_)
    if (delivered(e)) e.announced = true;
  save();
}

void LocalNotificationService::load() {
  std::vector<NotificationChannel> channels;
  std::vector<Entry> entries;
  int64_t nextId = 1;
  auto decode = [&](const json& root) -> std::string {
    auto format = root.find("format");
    if (format == root.end() || !format->is_number_integer() || *format != kFormat) return "has no known \"format\"";
    if (!readInt(root, "nextId", 1, kMaxId, nextId)) return "has no valid \"nextId\"";
    auto list = root.find("channels");
    if (list == root.end() || !list->is_array()) return "has no \"channels\" list";
    if (list->size() > kMaxChannels) return "has too many channels";
    for (const json& c : *list) {
      NotificationChannel channel;
      int64_t importance = 0;
      if (!c.is_object() || !readString(c, "id", channel.id) || !IsValidServiceId(channel.id) ||
          !readString(c, "name", channel.name) || !readString(c, "description", channel.description) ||
          !readInt(c, "importance", 0, 5, importance))
        return "has a malformed channel";
      channel.importance = static_cast<int>(importance);
      if (std::any_of(channels.begin(), channels.end(), [&](const auto& o) { return o.id == channel.id; }))
        return "has a channel twice";
      channels.push_back(std::move(channel));
    }
    list = root.find("notifications");
    if (list == root.end() || !list->is_array()) return "has no \"notifications\" list";
    if (list->size() > kMaxNotifications) return "has too many notifications";
    for (const json& n : *list) {
      Entry e;
      int64_t id = 0;
      auto announced = n.is_object() ? n.find("announced") : n.end();
      if (!n.is_object() || !readInt(n, "id", 1, kMaxId, id) || !readString(n, "channel", e.n.channel) ||
          !readString(n, "title", e.n.notification.title) || !readString(n, "text", e.n.notification.text) ||
          !readString(n, "smallIcon", e.n.notification.smallIcon) ||
          !readString(n, "largeIcon", e.n.notification.largeIcon) ||
          !readInt(n, "fireTime", std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                   e.n.notification.fireTime) ||
          announced == n.end() || !announced->is_boolean())
        return "has a malformed notification";
      e.n.id = static_cast<int>(id);
      e.announced = announced->get<bool>();
      if (std::any_of(entries.begin(), entries.end(), [&](const Entry& o) { return o.n.id == e.n.id; }))
        return "has a notification id twice";
      entries.push_back(std::move(e));
    }
    return "";
  };
  if (!file_.load(kMaxFileBytes, decode)) return;
  channels_ = std::move(channels);
  entries_ = std::move(entries);
  nextId_ = static_cast<int32_t>(nextId);
}

void LocalNotificationService::save() { pendingSave_.request(); }

void LocalNotificationService::write() {
  json channels = json::array();
  for (const NotificationChannel& c : channels_)
    channels.push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
  json list = json::array();
  for (const Entry& e : entries_) {
    const Notification& n = e.n.notification;
    list.push_back({{"id", e.n.id},
                    {"channel", e.n.channel},
                    {"title", n.title},
                    {"text", n.text},
                    {"smallIcon", n.smallIcon},
                    {"largeIcon", n.largeIcon},
                    {"fireTime", n.fireTime},
                    {"announced", e.announced}});
  }
  file_.save({{"format", kFormat}, {"nextId", nextId_}, {"channels", std::move(channels)}, {"notifications", std::move(list)}});
}

}  // namespace platform
