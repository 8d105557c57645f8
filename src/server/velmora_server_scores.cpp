// Runs: tickets when a run starts, submissions, their states, and accepted recordings.

#include <httplib.h>

#include "server/board_period.h"
#include "server/crypto.h"
#include "wire/encoding.h"
#include "wire/signing.h"
#include "server/json_reply.h"
#include "server/velmora_server.h"

namespace velmora::server {

namespace {

// A missing, non-string or unknown board all give nothing, so ticket() and submit() have one
// bad-board answer for the three cases.
std::optional<std::string> BoardOf(const nlohmann::json& j) {
  if (!j.contains("board") || !j["board"].is_string()) return std::nullopt;
  std::string board = j["board"].get<std::string>();
  if (!IsBoardName(board)) return std::nullopt;
  return board;
}

}  // namespace

void VelmoraServer::ticket(const httplib::Request& req, httplib::Response& res) {
  const auto caller = signedCaller(req, res, true);
  if (!caller) return;
  const auto j = ParseObject(req.body);
  if (!j) return refuse(req, res, {400, "bad-body", "the body is not a JSON object"}, caller->key);
  const auto board = BoardOf(*j);
  if (!board) return refuse(req, res, {400, "bad-board", "boards are easy, normal and hard"}, caller->key);
  TicketRow row{wire::RandomHex(16), caller->player->id, *board, clock_.nowMs()};
  storage_.addTicket(row);
  // The row keeps milliseconds and the reply gives whole seconds: 1700000000999 goes out as
  // 1700000000.
  ReplyJson(res, 201, {{"ticket", row.ticket}, {"issuedAt", row.issuedAtMs / 1000}});
}

// Checks the body field by field, stores the run and answers 202 without waiting for the replay.
// processJob() settles the run later, and the client reads the outcome through score().
void VelmoraServer::submit(const httplib::Request& req, httplib::Response& res) {
  const auto caller = signedCaller(req, res, true, &submitLimiter_);
  if (!caller) return;
  const auto refuseBody = [&](const char* message) {
    refuse(req, res, {400, "bad-body", message}, caller->key);
  };
  const auto j = ParseObject(req.body);
  if (!j) return refuseBody("the body is not a JSON object");
  const auto board = BoardOf(*j);
  if (!board) return refuse(req, res, {400, "bad-board", "boards are easy, normal and hard"}, caller->key);
  if (!j->contains("scoreTenths") || !(*j)["scoreTenths"].is_number_integer()) return refuseBody("scoreTenths is not an integer");
  // A JSON integer above the int64 range that still fits uint64 turns negative here,
  // 9223372036854775808 becoming -9223372036854775808, so the next check refuses it as well.
  const int64_t score = (*j)["scoreTenths"].get<int64_t>();
  if (score < 0) return refuseBody("scoreTenths is negative");
  std::optional<std::string> ticket;
  // A null ticket counts as an absent one: the run is taken without a ticket, and ticketIssuedAtMs
  // keeps its default.
  if (j->contains("ticket") && !(*j)["ticket"].is_null()) {
    if (!(*j)["ticket"].is_string() || !wire::IsLowerHex((*j)["ticket"].get<std::string>(), 32))
      return refuseBody("ticket is not 32 hex characters");
    ticket = (*j)["ticket"].get<std::string>();
  }
  if (!j->contains("recording") || !(*j)["recording"].is_string()) return refuseBody("recording is not base64 text");
  NewRun run;
  // Decodes straight into run.recording with the cap handed to the decoder, so an oversized
  // recording gets a 413 of its own while malformed text gets the ordinary body error. get_ref
  // reads the text in place, which spares a copy of a possibly large string.
  switch (wire::DecodeBase64((*j)["recording"].get_ref<const std::string&>(), settings_.recordingCap, run.recording)) {
    case wire::Base64Error::TooLarge:
      return refuse(req, res, {413, "too-large", "the recording is over the size cap"}, caller->key);
    case wire::Base64Error::Malformed: return refuseBody("recording is not base64 text");
    case wire::Base64Error::None: break;
  }
  if (run.recording.empty()) return refuseBody("the recording is empty");
  // The ticket is spent last, so a refused submission leaves it usable.
  if (ticket) {
    const auto held = storage_.takeTicket(*ticket, caller->player->id);
    if (!held || held->board != *board) {
      return refuse(req, res, {400, "bad-ticket", "the ticket is unknown, used, another's or of another board"},
                    caller->key);
    }
    run.ticketIssuedAtMs = held->issuedAtMs;
  }
  run.playerId = caller->player->id;
  run.board = *board;
  run.scoreTenths = score;
  // Taken from the server's clock in milliseconds, as the ticket's issue time is, so the two can
  // be compared.
  run.submittedAtMs = clock_.nowMs();
  const int64_t id = storage_.addRun(run);
  // The run is stored first, so a woken worker can find it. A notification that meets no waiting
  // worker is not kept, but workerLoop() waits at most two seconds before it looks at the queue
  // again.
  workArrived_.notify_one();
  ReplyJson(res, 202, {{"id", id}, {"state", "pending"}});
}

void VelmoraServer::score(const httplib::Request& req, httplib::Response& res) {
  const auto id = ParseDecimal(req.matches[1]);
  // An id that ParseDecimal rejects does not reach storage and gets the same 404 as an unknown
  // one.
  const auto run = id ? storage_.run(*id) : std::nullopt;
  if (!run) return ReplyJson(res, 404, {{"error", "not-found"}, {"message", "no such run"}});
  ReplyJson(res, 200,
            {{"id", run->id},
             {"state", run->state},
             {"reason", run->reason},
             {"board", run->board},
             {"scoreTenths", run->scoreTenths},
             {"offline", run->offline},
             {"pilot", run->pilot}});
}

void VelmoraServer::recording(const httplib::Request& req, httplib::Response& res) {
  const auto id = ParseDecimal(req.matches[1]);
  const auto bytes = id ? storage_.acceptedRecording(*id) : std::nullopt;
  if (!bytes) return ReplyJson(res, 404, {{"error", "not-found"}, {"message", "no accepted run has this id"}});
  res.status = 200;
  // Reading *id is valid here because bytes can only be set when id was.
  res.set_header("Content-Disposition", "attachment; filename=\"velmora-run-" + std::to_string(*id) + ".rec\"");
  // Built from iterators, so zero bytes inside the recording are kept.
  res.set_content(std::string(bytes->begin(), bytes->end()), "application/octet-stream");
}

}  // namespace velmora::server
