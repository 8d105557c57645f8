#pragma once
// The game flow's scene settings, read from one file ("Settings/game.json" under the assets)
// so that tuning needs no rebuild: the coin rate, the sign-in timeout of the start control,
// the version-check address and the store links, the loading bar and the audio source.

#include <string>

namespace velmora {

struct GameSettings {
  float score2CurrencyCoversionRate = 0.5f;  // coins per point at the end of a run
  float signInTimeout = 3.0f;                // seconds
  std::string versionCheckURI;
  // Store links: the web store's host, the rating pages, the update link, the more-games page.
  std::string storeHost = "play.google.com";
  std::string ratingPackageID = "org.velmora.game";
  std::string updatePackageID = "org.velmora.game";
  std::string developerStoreName = "Velmora";
  int loadDelay = 1;                         // whole seconds before the main scene loads
  float fillDuration = 2.0f;                 // seconds for the loading bar to fill
  float audioVolume = 1.0f;                  // 0..1: the clips are made at the loudness the game plays
  bool loopMusic = true;

  // Reads the file over the defaults. False (and the reason) when it cannot be read; the
  // defaults stay then, so a bad file never stops the game.
  static bool Load(const std::string& file, GameSettings& out, std::string* error);
};

}  // namespace velmora
