// Players: registering a key with a name, renaming, reading oneself; achievements.

#include <httplib.h>

#include "server/display_name.h"
#include "server/json_reply.h"
#include "server/velmora_server.h"

namespace velmora::server {

namespace {

// Gives nothing for a body that is not an object, for a missing or non-string name, and for a name
// CleanDisplayName turns down, so the callers answer all of these with one bad-name. contains()
// has to come first, since operator[] on a const object is undefined for a missing key.
std::optional<std::string> NameOf(const std::string& body) {
  const auto j = ParseObject(body);
  if (!j || !j->contains("name") || !(*j)["name"].is_string()) return std::nullopt;
  return CleanDisplayName((*j)["name"].get<std::string>());
}

}  // namespace

void VelmoraServer::registerPlayer(const httplib::Request& req, httplib::Response& res) {
  // The key need not have a player yet, so signedCaller is told not to require one. The
  // registration limit goes in as the per-address limit, not the per-key one.
  const auto caller = signedCaller(req, res, false, nullptr, &registerLimiter_);
  if (!caller) return;
  const auto name = NameOf(req.body);
  if (!name) return refuse(req, res, {400, "bad-name", "a name is 3 to 20 printable characters"}, caller->key);
  if (caller->player) return refuse(req, res, {409, "key-taken", "this key belongs to a player already"}, caller->key);
  // An empty id is answered as key-taken too: the player looked up during authentication may be
  // out of date by now if another request registered the same key in between.
  const auto id = storage_.createPlayer(caller->key, *name, clock_.nowSeconds());
  if (!id) return refuse(req, res, {409, "key-taken", "this key belongs to a player already"}, caller->key);
  ReplyJson(res, 201, {{"id", *id}, {"name", *name}});
}

void VelmoraServer::rename(const httplib::Request& req, httplib::Response& res) {
  const auto caller = signedCaller(req, res, true);
  if (!caller) return;
  const auto name = NameOf(req.body);
  if (!name) return refuse(req, res, {400, "bad-name", "a name is 3 to 20 printable characters"}, caller->key);
  storage_.renamePlayer(caller->player->id, *name);
  // caller->player still holds the name read before the rename, so the reply takes the new,
  // cleaned one.
  ReplyJson(res, 200, {{"id", caller->player->id}, {"name", *name}});
}

void VelmoraServer::me(const httplib::Request& req, httplib::Response& res) {
  const auto caller = signedCaller(req, res, true);
  if (!caller) return;
  const std::vector<std::string> unlocked = storage_.achievements(caller->player->id);
  // In the game's order, whatever order the database keeps.
  nlohmann::json list = nlohmann::json::array();
  for (const AchievementRule& rule : AchievementRules())
    if (std::find(unlocked.begin(), unlocked.end(), rule.id) != unlocked.end()) list.push_back(rule.id);
  ReplyJson(res, 200, {{"id", caller->player->id}, {"name", caller->player->name}, {"achievements", list}});
}

void VelmoraServer::unlockAchievement(const httplib::Request& req, httplib::Response& res) {
  const auto caller = signedCaller(req, res, true);
  if (!caller) return;
  const auto j = ParseObject(req.body);
  const AchievementRule* rule = nullptr;
  if (j && j->contains("id") && (*j)["id"].is_string()) rule = FindAchievementRule((*j)["id"].get<std::string>());
  if (!rule) return refuse(req, res, {400, "bad-body", "no such achievement"}, caller->key);
  // Asking is not enough to unlock: the rule is tested against the totals storage holds for the
  // player, the same test processJob() makes after accepting a run.
  if (!IsEarned(*rule, storage_.totals(caller->player->id)))
    return refuse(req, res, {409, "not-earned", "the player's accepted runs do not reach it"}, caller->key);
  storage_.unlock(caller->player->id, std::string(rule->id), clock_.nowSeconds());
  ReplyJson(res, 200, {{"id", rule->id}, {"unlocked", true}});
}

}  // namespace velmora::server
