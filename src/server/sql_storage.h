#pragma once
// The storage over SQL, the same statements for SQLite and PostgreSQL. Connections come from a
// small pool: one for SQLite (a single writer anyway), several for PostgreSQL.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/sql_connection.h"
#include "server/storage.h"

namespace velmora::server {

class SqlStorage final : public Storage {
 public:
  // Migrates the database through the first connection.
  explicit SqlStorage(std::vector<std::unique_ptr<SqlConnection>> connections);

  std::optional<int64_t> createPlayer(const std::string& publicKey, const std::string& name, int64_t nowS) override;
  std::optional<PlayerRow> playerByKey(const std::string& publicKey) override;
  std::optional<PlayerRow> playerById(int64_t id) override;
  void renamePlayer(int64_t id, const std::string& name) override;
  bool rememberNonce(const std::string& publicKey, const std::string& nonce, int64_t nowS, int64_t keepSeconds) override;
  void addTicket(const TicketRow& ticket) override;
  std::optional<TicketRow> takeTicket(const std::string& ticket, int64_t playerId) override;
  int64_t addRun(const NewRun& run) override;
  std::optional<Job> claimJob(int64_t nowMs) override;
  int requeueJobs(int64_t heldBeforeMs) override;
  void finishRun(int64_t runId, const Verdict& verdict, int64_t acceptedAtS) override;
  std::optional<RunRow> run(int64_t id) override;
  std::optional<std::vector<uint8_t>> acceptedRecording(int64_t runId) override;
  BoardView board(const BoardQuery& query) override;
  std::vector<BoardEntry> playerBests(int64_t playerId, const std::string& board) override;
  PlayerTotals totals(int64_t playerId) override;
  bool unlock(int64_t playerId, const std::string& achievement, int64_t nowS) override;
  std::vector<std::string> achievements(int64_t playerId) override;

 private:
  // Runs `work` in one transaction on a pooled connection (rolled back when it throws).
  template <typename T>
  T transaction(const std::function<T(SqlConnection&)>& work);
  void enterBoard(SqlConnection& c, const std::string& part, int64_t playerId, int64_t score, int64_t at,
                  int64_t runId, bool offline);

  std::vector<std::unique_ptr<SqlConnection>> connections_;
  std::vector<SqlConnection*> idle_;
  std::mutex mutex_;
  std::condition_variable returned_;
};

}  // namespace velmora::server
