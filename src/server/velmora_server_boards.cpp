// Boards: the top of a board and period, and where a player stands on it.

#include <httplib.h>

#include "server/board_period.h"
#include "server/json_reply.h"
#include "server/velmora_server.h"

namespace velmora::server {

namespace {

// Shapes one row for both lists of the reply, so a field added here shows up in "entries" and
// "around" alike. Each inner pair starts with a string, which makes nlohmann build an object and
// not an array.
nlohmann::json EntryJson(const BoardEntry& e) {
  return {{"rank", e.rank},   {"playerId", e.playerId}, {"name", e.name}, {"scoreTenths", e.scoreTenths},
          {"runId", e.runId}, {"offline", e.offline},   {"at", e.at}};
}

}  // namespace

// Fills a BoardQuery from the path and the query string, then asks storage once. An absent
// parameter leaves the BoardQuery default in place, while a present but bad one ends the request
// with a 400 before storage is asked. No signature is required.
void VelmoraServer::board(const httplib::Request& req, httplib::Response& res) {
  const auto badQuery = [&](const char* message) { refuse(req, res, {400, "bad-query", message}); };
  BoardQuery q;
  q.board = req.matches[1];
  if (!IsBoardName(q.board)) return refuse(req, res, {400, "bad-board", "boards are easy, normal and hard"});
  if (req.has_param("period")) {
    const auto period = ParsePeriod(req.get_param_value("period"));
    if (!period) return badQuery("period is all, week or day");
    q.period = *period;
  }
  if (req.has_param("limit")) {
    // The range is checked on the parsed value before it is narrowed to int: 100 passes, 0 and 101
    // are refused.
    const auto limit = ParseDecimal(req.get_param_value("limit"));
    if (!limit || *limit < 1 || *limit > 100) return badQuery("limit is 1 to 100");
    q.limit = static_cast<int>(*limit);
  }
  if (req.has_param("player")) {
    const auto player = ParseDecimal(req.get_param_value("player"));
    if (!player) return badQuery("player is a player's id");
    q.playerId = *player;
  }
  if (req.has_param("pilot")) {
    const std::string pilot = req.get_param_value("pilot");
    if (pilot != "true" && pilot != "false") return badQuery("pilot is true or false");
    q.pilot = pilot == "true";
  }
  q.nowSeconds = clock_.nowSeconds();
  const BoardView view = storage_.board(q);
  nlohmann::json entries = nlohmann::json::array(), around = nlohmann::json::array();
  for (const BoardEntry& e : view.entries) entries.push_back(EntryJson(e));
  for (const BoardEntry& e : view.around) around.push_back(EntryJson(e));
  // Stays JSON null when the view has no player, so the reply carries the key either way.
  nlohmann::json player = nullptr;
  if (view.player) player = {{"rank", view.player->rank}, {"scoreTenths", view.player->scoreTenths}};
  ReplyJson(res, 200,
            {{"board", q.board},
             {"period", PeriodName(q.period)},
             {"pilot", q.pilot},
             {"entries", entries},
             {"player", player},
             {"around", around}});
}

}  // namespace velmora::server
