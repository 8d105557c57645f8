#include "data/save_tool.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "data/save_file.h"
#include "data/score_text.h"

namespace velmora {

namespace {

// The float's shortest text as a JSON number (57.26, not 57.2599983215332); text when JSON has
// no number for it.
nlohmann::ordered_json scoreJson(float value) {
  std::string text = FormatScoreText(value);
  if (!std::isfinite(value)) return text;
  double shown = 0;
  std::from_chars(text.data(), text.data() + text.size(), shown);
  return shown;
}

nlohmann::ordered_json recordJson(const LoadedSave& save) {
  const PlayerData& p = save.record;
  nlohmann::ordered_json j;
  j["currentSaveFileVersion"] = save.stored.saveVersion;
  j["saveFileApplicationVersion"] = save.stored.applicationVersion;
  j["playerName"] = p.playerName;
  j["highScore"] = scoreJson(p.highScore);
  j["highScoreEasy"] = scoreJson(p.highScoreEasy);
  j["highScoreHard"] = scoreJson(p.highScoreHard);
  j["selectedDifficulty"] = p.selectedDifficulty;
  j["currency"] = p.currency;
  j["keys"] = p.keys;
  j["isMusicEnabled"] = p.isMusicEnabled;
  j["isSoundEnabled"] = p.isSoundEnabled;
  j["isVibrationEnabled"] = p.isVibrationEnabled;
  j["alternateControlMode"] = p.alternateControlMode;
  j["graphicsMode"] = p.graphicsMode;
  j["orientationMode"] = p.orientationMode;
  j["scoreMultiplierLevel"] = p.scoreMultiplierLevel;
  j["score2xDuration"] = p.score2xDuration;
  j["shieldDuration"] = p.shieldDuration;
  j["currentChallengeIDs"] = p.currentChallengeIDs;
  j["completedChallengeIDs"] = p.completedChallengeIDs;
  j["currentChallengeStatuses"] = p.currentChallengeStatuses;
  j["totalGamesPlayed"] = p.totalGamesPlayed;
  j["totalCollectiblesCollected"] = p.totalCollectiblesCollected;
  j["selectedSkinID"] = p.selectedSkinID;
  j["selectedThemeID"] = p.selectedThemeID;
  j["selectedBlockID"] = p.selectedBlockID;
  j["unlockedSkinIds"] = p.unlockedSkinIds;
  j["unlockedThemeIds"] = p.unlockedThemeIds;
  j["unlockedBlockIds"] = p.unlockedBlockIds;
  return j;
}

}  // namespace

int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2 || (args[0] != "show" && args[0] != "check")) {
    err << "usage: save show FILE | save check FILE\n";
    return 2;
  }
  const std::string& command = args[0];
  const std::string& file = args[1];
  SaveFileRead read = ReadSaveFile(file);
  if (command == "check") {
    out << (read.save ? "ok" : read.error) << "\n";
    return read.save ? 0 : 1;
  }
  if (!read.save) {
    err << file << ": " << read.error << "\n";
    return 1;
  }
  // The reader already turns bad UTF-8 into U+FFFD; replace anyway rather than ever throw here.
  out << recordJson(*read.save).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
  return 0;
}

}  // namespace velmora
