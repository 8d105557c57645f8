#pragma once
// The game's fixed content, read from five data files under the assets folder:
//
//   Data/skins.json     { "playerSkinsDatabaseID": ..., "playerSkins": [ PlayerSkin... ] }
//   Data/themes.json    { "themeDatabaseID": ..., "themes": [ Theme... ] }
//   Data/blocks.json    { "blockDatabaseID": ..., "blocks": [ Block... ] }
//   Data/palettes.json  { "colorPaletteGroups": [ { "groupID": ..., "colorPalettes": [...],
//                         optional "visionAlternatives": { "deuteranopia": groupID, ... } } ] }
//   Data/challenges.json{ "challengesDaatbaseID": ..., "challengeSets": [ ChallengeSet... ] }
//
// Entries use the record's field names as keys; colours are "#RRGGBB[AA]" or [r, g, b(, a)];
// enumerations are written by name ("ScoreReach", "KeysBundle", "Hard").
//
// Everything is checked when read: types, ranges, unknown keys, duplicate keys, every theme's
// palette groups, and the entries a new player record equips. The first problem found is an
// error naming file, entry and field, e.g.
//   Data/themes.json: themes[3] (c_4).colorPaletteGroupID: no palette group named "g9"

#include <string>
#include <string_view>
#include <vector>

#include "data/color_palette_group.h"
#include "data/content_databases.h"

namespace velmora {

struct Catalogue {
  static constexpr std::string_view kSkinsFile = "Data/skins.json";
  static constexpr std::string_view kThemesFile = "Data/themes.json";
  static constexpr std::string_view kBlocksFile = "Data/blocks.json";
  static constexpr std::string_view kPalettesFile = "Data/palettes.json";
  static constexpr std::string_view kChallengesFile = "Data/challenges.json";

  PlayerSkinDatabase playerSkins;
  ThemeDatabase themes;
  BlockDatabase blocks;
  ChallengesDatabase challenges;
  std::vector<ColorPaletteGroup> colorPaletteGroups;

  // Reads and checks the files under the current assets root. Throws platform::FieldError.
  static Catalogue read();

  // The catalogue of the current assets root, read on first use and kept until the root
  // changes or clearCache(). nullptr when it does not load: the reason is logged once and
  // left in *error if asked. Valid until the next call that reads again; do not store.
  static const Catalogue* shared(std::string* error = nullptr);
  static void clearCache();
};

}  // namespace velmora
