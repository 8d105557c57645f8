#include "flow/game_settings.h"

#include "platform/core/fields.h"
#include "platform/core/templates.h"

namespace velmora {

bool GameSettings::Load(const std::string& file, GameSettings& out, std::string* error) {
  auto json = platform::Resources::loadJson(file, error);
  if (!json) return false;
  GameSettings read = out;
  try {
    platform::Fields root(*json, file);
    if (root.has("gameManager")) {
      platform::Fields gm = root.object("gameManager");
      gm.read("score2CurrencyCoversionRate", read.score2CurrencyCoversionRate);
      gm.read("signInTimeout", read.signInTimeout);
      gm.read("versionCheckURI", read.versionCheckURI);
      gm.read("storeHost", read.storeHost);
      gm.read("ratingPackageID", read.ratingPackageID);
      gm.read("updatePackageID", read.updatePackageID);
      gm.read("developerStoreName", read.developerStoreName);
      gm.finish();
    }
    if (root.has("loading")) {
      platform::Fields loading = root.object("loading");
      loading.read("loadDelay", read.loadDelay);
      loading.read("fillDuration", read.fillDuration);
      loading.finish();
    }
    if (root.has("audio")) {
      platform::Fields audio = root.object("audio");
      audio.read("volume", read.audioVolume);
      audio.read("loopMusic", read.loopMusic);
      audio.finish();
    }
    root.finish();
  } catch (const platform::FieldError& e) {
    if (error) *error = e.what();
    return false;
  }
  if (read.score2CurrencyCoversionRate < 0 || read.signInTimeout < 0 || read.loadDelay < 0 || read.fillDuration <= 0) {
    if (error) *error = file + ": negative rate, timeout or delay, or a fill duration that is not positive";
    return false;
  }
  out = read;
  return true;
}

}  // namespace velmora
