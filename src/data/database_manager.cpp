#include "data/database_manager.h"

#include "data/game_config.h"

namespace velmora {

namespace {

template <class Record, class Key>
std::optional<Record> firstWithKey(const std::vector<Record>& list, Key Record::*key, std::string_view id) {
  for (const Record& entry : list)
    if (entry.*key == id) return DatabaseManager::DeepCloner(entry);
  return std::nullopt;
}

}  // namespace

void DatabaseManager::Awake() {
  if (!registerInstance(this)) return;
  // A catalogue that does not load has been logged already; the lists stay empty.
  if (const Catalogue* catalogue = Catalogue::shared()) useCatalogue(*catalogue);
}

void DatabaseManager::useCatalogue(const Catalogue& catalogue) {
  baseThemeData = catalogue.themes;
  baseBlockData = catalogue.blocks;
  basePlayerSkinData = catalogue.playerSkins;
  baseChallengesData = catalogue.challenges;
  colorPaletteGroups = catalogue.colorPaletteGroups;
}

PlayerData DatabaseManager::ReturnInitialPlayerData() {
  // A record read from an older file may have left its version behind; the new record is
  // written in the latest form.
  if (GameConfig* config = GameConfig::Instance()) config->currentSaveFileVersion = config->latestSaveFileVersion;
  return PlayerData();
}

std::optional<PlayerSkin> DatabaseManager::FetchPlayerSkinFromDB(std::string_view skinID) const {
  return firstWithKey(basePlayerSkinData.playerSkins, &PlayerSkin::skinID, skinID);
}

std::optional<Theme> DatabaseManager::FetchThemeFromDB(std::string_view themeID) const {
  return firstWithKey(baseThemeData.themes, &Theme::themeID, themeID);
}

std::optional<Block> DatabaseManager::FetchBlockFromDB(std::string_view blockID) const {
  return firstWithKey(baseBlockData.blocks, &Block::blockID, blockID);
}

std::optional<ColorPaletteGroup> DatabaseManager::FetchColorPaletteGroup(std::string_view groupID) const {
  return firstWithKey(colorPaletteGroups, &ColorPaletteGroup::groupID, groupID);
}

std::optional<ColorPaletteGroup> DatabaseManager::FetchColorPaletteGroup(std::string_view groupID,
                                                                         ColorVision vision) const {
  std::optional<ColorPaletteGroup> group = FetchColorPaletteGroup(groupID);
  if (!group) return group;
  const auto alternative = group->visionAlternatives.find(vision);
  if (alternative == group->visionAlternatives.end()) return group;
  // The loader checks that alternatives exist; a catalogue put together in code may not.
  if (auto replacement = FetchColorPaletteGroup(alternative->second)) return replacement;
  return group;
}

std::vector<ChallengeSet> DatabaseManager::FetchChallengeSets(const std::vector<std::string>& ids) const {
  std::vector<ChallengeSet> result;
  for (const std::string& id : ids)
    for (const ChallengeSet& c : baseChallengesData.challengeSets)
      if (c.challengeID == id) result.push_back(DeepCloner(c));
  return result;
}

// The records are values (strings and lists included), so a copy shares nothing with the
// catalogue.
PlayerSkin DatabaseManager::DeepCloner(const PlayerSkin& skin) { return skin; }
Theme DatabaseManager::DeepCloner(const Theme& theme) { return theme; }
Block DatabaseManager::DeepCloner(const Block& block) { return block; }
ColorPaletteGroup DatabaseManager::DeepCloner(const ColorPaletteGroup& group) { return group; }
ChallengeSet DatabaseManager::DeepCloner(const ChallengeSet& challenge) { return challenge; }

}  // namespace velmora
