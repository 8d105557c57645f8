#include "data/save_tool.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "data/player_data_fields.h"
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

nlohmann::ordered_json fieldJson(float value) { return scoreJson(value); }
template <class T>
nlohmann::ordered_json fieldJson(const T& value) {
  return value;
}

nlohmann::ordered_json recordJson(const LoadedSave& save) {
  nlohmann::ordered_json j;
  j["currentSaveFileVersion"] = save.stored.saveVersion;
  j["saveFileApplicationVersion"] = save.stored.applicationVersion;
  for (const PlayerDataField& field : PlayerDataFields())
    std::visit([&](const auto& of) { j[std::string(field.name)] = fieldJson(save.record.*of.member); }, field.slot);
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
