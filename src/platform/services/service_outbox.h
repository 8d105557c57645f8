#pragma once
// The runs waiting to be submitted to the online game service, one file per run below
// <persistent data>/service/outbox/, each written atomically:
//   { "format": 1, "board": "normal", "scoreTenths": 572, "ticket": "<32 hex>" | null,
//     "recording": "<base64>", "queuedAt": 1798113600 }
// Files are named "<queuedAt>-<8 hex>.json", so the oldest sorts first. A file that does not
// decode is moved aside and skipped; files of other names are left alone. The outbox holds
// at most kMaxItems runs: a run past that is refused (and logged), never one already kept.
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct OutboxItem {
  std::string name;  // the file's name; set by add()
  std::string board;
  int64_t scoreTenths = 0;
  std::optional<std::string> ticket;  // none: a run played offline
  std::string recordingBase64;
  int64_t queuedAt = 0;  // Unix seconds
};

class ServiceOutbox {
 public:
  static constexpr size_t kMaxItems = 100;
  static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

  // Reads what the folder holds (a missing folder is an empty outbox).
  explicit ServiceOutbox(std::filesystem::path dir);

  // Keeps a new run on disk; false (logged) when it could not be written or the outbox is full.
  bool add(OutboxItem& item);
  // Writes the item again under its name (a ticket that arrived later); false when it failed.
  bool update(const OutboxItem& item);
  // Removes the item's file and forgets it.
  void remove(const std::string& name);

  // Oldest first. Valid until the next call that changes the outbox.
  const std::vector<OutboxItem>& items() const { return items_; }
  const OutboxItem* find(const std::string& name) const;
  const std::filesystem::path& dir() const { return dir_; }

  // The submission's body as the service takes it.
  static std::string requestBody(const OutboxItem& item);

 private:
  bool write(const OutboxItem& item);
  void load();

  std::filesystem::path dir_;
  std::vector<OutboxItem> items_;
};

}  // namespace platform
