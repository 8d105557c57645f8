#pragma once
// What the service keeps, behind one interface so a second database can stand in for the
// embedded one. Every method is one transaction and safe to call from several threads.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/achievement_rules.h"
#include "server/board_period.h"

namespace velmora::server {

struct PlayerRow {
  int64_t id = 0;
  std::string publicKey;
  std::string name;
};

struct TicketRow {
  std::string ticket;
  int64_t playerId = 0;
  std::string board;
  int64_t issuedAtMs = 0;
};

struct NewRun {
  int64_t playerId = 0;
  std::string board;
  int64_t scoreTenths = 0;
  std::optional<int64_t> ticketIssuedAtMs;  // none: played offline
  int64_t submittedAtMs = 0;
  std::vector<uint8_t> recording;
};

struct RunRow {
  int64_t id = 0;
  int64_t playerId = 0;
  std::string board;
  int64_t scoreTenths = 0;
  std::string state;  // "pending", "accepted", "rejected"
  std::string reason;
  bool offline = false;
  bool pilot = false;
  std::optional<int64_t> ticketIssuedAtMs;
  int64_t submittedAtMs = 0;
  std::optional<int64_t> acceptedAt;
};

struct Job {
  RunRow run;
  std::vector<uint8_t> recording;
};

struct Verdict {
  bool accepted = false;
  std::string reason;
  bool pilot = false;
  int64_t powerupsPicked = 0;
  double recordedSeconds = 0;
};

struct BoardEntry {
  int64_t rank = 0;
  int64_t playerId = 0;
  std::string name;
  int64_t scoreTenths = 0;
  int64_t runId = 0;
  bool offline = false;
  int64_t at = 0;
};

struct BoardQuery {
  std::string board;
  Period period = Period::All;
  int64_t nowSeconds = 0;  // picks the week and the day
  bool pilot = false;
  int limit = 10;
  std::optional<int64_t> playerId;
};

struct BoardView {
  std::vector<BoardEntry> entries;
  std::optional<BoardEntry> player;  // the player's own entry on this board and period
  std::vector<BoardEntry> around;    // up to 5 above, the player's own, up to 5 below
};

class Storage {
 public:
  virtual ~Storage() = default;

  // Players. createPlayer gives nothing when the key is registered already.
  virtual std::optional<int64_t> createPlayer(const std::string& publicKey, const std::string& name, int64_t nowS) = 0;
  virtual std::optional<PlayerRow> playerByKey(const std::string& publicKey) = 0;
  virtual std::optional<PlayerRow> playerById(int64_t id) = 0;
  virtual void renamePlayer(int64_t id, const std::string& name) = 0;

  // False when (key, nonce) was seen already; forgets nonces older than keepSeconds.
  virtual bool rememberNonce(const std::string& publicKey, const std::string& nonce, int64_t nowS,
                             int64_t keepSeconds) = 0;

  virtual void addTicket(const TicketRow& ticket) = 0;
  // The player's unused ticket, now used; nothing when unknown, used or another's.
  virtual std::optional<TicketRow> takeTicket(const std::string& ticket, int64_t playerId) = 0;

  // A pending run and its verification job.
  virtual int64_t addRun(const NewRun& run) = 0;
  // The oldest job nobody holds, now held (several servers may ask at once).
  virtual std::optional<Job> claimJob(int64_t nowMs) = 0;
  // Jobs held since before `heldBeforeMs` (their worker died) go back to the queue.
  virtual int requeueJobs(int64_t heldBeforeMs) = 0;
  // Settles a pending run; an accepted one enters its boards at `acceptedAtS`.
  virtual void finishRun(int64_t runId, const Verdict& verdict, int64_t acceptedAtS) = 0;
  virtual std::optional<RunRow> run(int64_t id) = 0;
  virtual std::optional<std::vector<uint8_t>> acceptedRecording(int64_t runId) = 0;

  virtual BoardView board(const BoardQuery& query) = 0;
  // The player's all-time best on each board (not the pilot's), for a player's page.
  virtual std::vector<BoardEntry> playerBests(int64_t playerId, const std::string& board) = 0;

  virtual PlayerTotals totals(int64_t playerId) = 0;
  // True when newly unlocked.
  virtual bool unlock(int64_t playerId, const std::string& achievement, int64_t nowS) = 0;
  virtual std::vector<std::string> achievements(int64_t playerId) = 0;
};

}  // namespace velmora::server
