#include "platform/services/service_outbox.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/services/atomic_file.h"
#include "platform/services/service_identity.h"

namespace platform {

using nlohmann::json;

namespace {

constexpr int kFormat = 1;

bool isItemName(const std::string& name) {
  // digits, '-', 8 hex, ".json"
  const size_t dash = name.find('-');
  if (dash == std::string::npos || dash == 0 || dash > 18 || name.size() != dash + 1 + 8 + 5) return false;
  if (!std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(dash), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  for (size_t i = dash + 1; i < dash + 9; ++i)
    if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f'))) return false;
  return name.compare(dash + 9, 5, ".json") == 0;
}

bool isBoard(const std::string& b) { return b == "easy" || b == "normal" || b == "hard"; }

bool isTicket(const std::string& t) {
  return t.size() == 32 && std::all_of(t.begin(), t.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool isBase64(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
  });
}

// Empty when the document is a good item; otherwise what is wrong.
std::string decode(const json& root, OutboxItem& item) {
  if (!root.is_object()) return "is not an object";
  auto format = root.find("format");
  if (format == root.end() || !format->is_number_integer() || *format != kFormat) return "has no known \"format\"";
  auto board = root.find("board");
  if (board == root.end() || !board->is_string() || !isBoard(board->get<std::string>())) return "has no known board";
  item.board = board->get<std::string>();
  auto score = root.find("scoreTenths");
  if (score == root.end() || !score->is_number_integer() ||
      (score->is_number_unsigned() && score->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)))
    return "has no score";
  item.scoreTenths = score->get<int64_t>();
  auto ticket = root.find("ticket");
  if (ticket == root.end() || !(ticket->is_null() || (ticket->is_string() && isTicket(ticket->get<std::string>()))))
    return "has a malformed ticket";
  if (ticket->is_string()) item.ticket = ticket->get<std::string>();
  auto recording = root.find("recording");
  if (recording == root.end() || !recording->is_string() || !isBase64(recording->get<std::string>()))
    return "has no recording";
  item.recordingBase64 = recording->get<std::string>();
  auto at = root.find("queuedAt");
  if (at == root.end() || !at->is_number_integer()) return "has no \"queuedAt\"";
  item.queuedAt = at->get<int64_t>();
  return "";
}

std::string newName(int64_t queuedAt) {
  std::random_device device;
  std::uniform_int_distribution<uint32_t> any;
  const uint32_t bits = any(device);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string name = std::to_string(std::max<int64_t>(queuedAt, 0)) + "-";
  for (int shift = 28; shift >= 0; shift -= 4) name += kDigits[(bits >> shift) & 15];
  return name + ".json";
}

}  // namespace

ServiceOutbox::ServiceOutbox(std::filesystem::path dir) : dir_(std::move(dir)) { load(); }

void ServiceOutbox::load() {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> names;
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (isItemName(name) && it->is_regular_file(ec)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    // by the time first (as a number), then by name
    const int64_t ta = std::stoll(a.substr(0, a.find('-'))), tb = std::stoll(b.substr(0, b.find('-')));
    return ta != tb ? ta < tb : a < b;
  });
  for (const std::string& name : names) {
    if (items_.size() >= kMaxItems) break;
    const fs::path file = dir_ / name;
    RemoveInterruptedWrites(file);
    std::string why;
    OutboxItem item;
    if (fs::file_size(file, ec) > kMaxFileBytes || ec) {
      why = "is too large";
    } else {
      std::ifstream in(file, std::ios::binary);
      json root = json::parse(in, nullptr, false);
      why = root.is_discarded() ? "is not JSON" : decode(root, item);
    }
    if (!why.empty()) {
      std::string error;
      auto moved = MoveAside(file, kDamagedAside, &error);
      Log::error("online service: the queued run " + name + " " + why +
                 (moved ? "; moved it to " + moved->filename().string() : "; left it (" + error + ")"));
      continue;
    }
    item.name = name;
    items_.push_back(std::move(item));
  }
}

std::string ServiceOutbox::requestBody(const OutboxItem& item) {
  json body = {{"board", item.board},
               {"scoreTenths", item.scoreTenths},
               {"ticket", item.ticket ? json(*item.ticket) : json(nullptr)},
               {"recording", item.recordingBase64}};
  return body.dump();
}

bool ServiceOutbox::write(const OutboxItem& item) {
  json root = {{"format", kFormat},
               {"board", item.board},
               {"scoreTenths", item.scoreTenths},
               {"ticket", item.ticket ? json(*item.ticket) : json(nullptr)},
               {"recording", item.recordingBase64},
               {"queuedAt", item.queuedAt}};
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  std::string error;
  if (WriteFileAtomically(dir_ / item.name, root.dump() + "\n", &error)) return true;
  Log::error("online service: cannot keep the run for sending: " + error);
  return false;
}

bool ServiceOutbox::add(OutboxItem& item) {
  if (items_.size() >= kMaxItems) {
    Log::error("online service: the outbox holds " + std::to_string(kMaxItems) + " runs already; this run is not kept");
    return false;
  }
  do item.name = newName(item.queuedAt);
  while (find(item.name));
  if (!write(item)) return false;
  items_.push_back(item);
  return true;
}

bool ServiceOutbox::update(const OutboxItem& item) {
  auto it = std::find_if(items_.begin(), items_.end(), [&](const OutboxItem& i) { return i.name == item.name; });
  if (it == items_.end() || !write(item)) return false;
  *it = item;
  return true;
}

void ServiceOutbox::remove(const std::string& name) {
  std::error_code ec;
  std::filesystem::remove(dir_ / name, ec);
  if (ec) Log::error("online service: cannot remove the sent run " + name + ": " + ec.message());
  std::erase_if(items_, [&](const OutboxItem& i) { return i.name == name; });
}

const OutboxItem* ServiceOutbox::find(const std::string& name) const {
  auto it = std::find_if(items_.begin(), items_.end(), [&](const OutboxItem& i) { return i.name == name; });
  return it == items_.end() ? nullptr : &*it;
}

}  // namespace platform
