#pragma once
// DatabaseManager: the one way the game reads its catalogue (skins, themes, block styles,
// palette groups, challenges), and the maker of the first-run player record.
//
// Every Fetch hands out a fresh copy: callers may change it (the challenges rewrite their
// display texts) without touching the catalogue. IDs compare as exact, case-sensitive text.
// The lists below are filled from the shared catalogue at creation and never change while
// the game runs; other managers read them directly (the shop lists them in order). When
// the catalogue does not load, the reason is logged and every list stays empty, so every
// fetch finds nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/catalogue.h"
#include "data/player_data.h"
#include "platform/core/component.h"
#include "platform/core/singleton.h"

namespace velmora {

class DatabaseManager : public platform::Component, public platform::Singleton<DatabaseManager> {
 public:
  ThemeDatabase baseThemeData;
  BlockDatabase baseBlockData;
  PlayerSkinDatabase basePlayerSkinData;
  ChallengesDatabase baseChallengesData;
  std::vector<ColorPaletteGroup> colorPaletteGroups;

  void Awake() override;

  // Replaces the lists with a copy of the given catalogue.
  void useCatalogue(const Catalogue& catalogue);

  // The first-run record (skin "1", theme "c_1", block style "b_1", each owned). Marks the
  // record in memory as being of the latest save version in GameConfig, when there is one.
  PlayerData ReturnInitialPlayerData();

  // Copy of the first entry with that key, or nothing.
  std::optional<PlayerSkin> FetchPlayerSkinFromDB(std::string_view skinID) const;
  std::optional<Theme> FetchThemeFromDB(std::string_view themeID) const;
  std::optional<Block> FetchBlockFromDB(std::string_view blockID) const;
  std::optional<ColorPaletteGroup> FetchColorPaletteGroup(std::string_view groupID) const;
  // The group to show for that vision: the group's alternative for it when it names one that
  // exists, else the group itself. Nothing when groupID matches no group.
  std::optional<ColorPaletteGroup> FetchColorPaletteGroup(std::string_view groupID, ColorVision vision) const;
  // For each ID in order, a copy of every challenge with that ID, in catalogue order. IDs
  // that match nothing add nothing, so the result may be shorter than ids.
  std::vector<ChallengeSet> FetchChallengeSets(const std::vector<std::string>& ids) const;

  static PlayerSkin DeepCloner(const PlayerSkin& skin);
  static Theme DeepCloner(const Theme& theme);
  static Block DeepCloner(const Block& block);
  static ColorPaletteGroup DeepCloner(const ColorPaletteGroup& group);
  static ChallengeSet DeepCloner(const ChallengeSet& challenge);
};

}  // namespace velmora
