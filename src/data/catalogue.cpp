#include "data/catalogue.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"

namespace velmora {

using platform::Color;
using platform::FieldError;
using platform::Fields;

namespace {

// The new player record equips these, and the level colours "c_3" in its own way.
constexpr const char* kInitialSkinID = "1";
constexpr const char* kInitialThemeID = "c_1";
constexpr const char* kInitialBlockID = "b_1";
constexpr const char* kSolidThemeID = "c_3";
// The highest level at which a set is still drawn: from level 10 on, challenges stop.
constexpr int kLastDrawLevel = 9;

nlohmann::json loadFile(std::string_view file) {
  std::string error;
  auto json = platform::Resources::loadJson(file, &error);
  if (!json) throw FieldError(error);
  return std::move(*json);
}

std::string childPath(const Fields& parent, std::string_view key) {
  const std::string& where = parent.where();
  bool labelled = !where.empty() && where.back() == ':';
  return where + (labelled ? " " : ".") + std::string(key);
}

// Calls fn(Fields&, index) for each entry of a list, labelled "list[i] (key)" so that errors
// name the entry by position and by its ID.
template <class Fn>
void eachEntry(Fields& parent, std::string_view list, std::string_view keyField, Fn&& fn) {
  const nlohmann::json& entries = parent.raw(list);
  if (!entries.is_array()) parent.fail(list, "expected an array of objects");
  for (size_t i = 0; i < entries.size(); ++i) {
    const nlohmann::json& entry = entries[i];
    std::string where = childPath(parent, list) + "[" + std::to_string(i) + "]";
    if (entry.is_object()) {
      auto key = entry.find(keyField);
      if (key != entry.end() && key->is_string() && !key->get<std::string>().empty())
        where += " (" + key->get<std::string>() + ")";
    }
    Fields f(entry, std::move(where));
    fn(f, i);
    f.finish();
  }
}

void readKey(Fields& f, std::string_view key, std::string& out) {
  f.require(key, out);
  if (out.empty()) f.fail(key, "must not be empty");
}

void readCost(Fields& f, int& out) {
  f.require("cost", out);
  if (out < 0) f.fail("cost", "must not be negative, found " + std::to_string(out));
}

void readColor(Fields& f, std::string_view key, Color& out, bool required) {
  if (required) f.require(key, out);
  else f.read(key, out);
  for (float c : {out.r, out.g, out.b, out.a})
    if (c < 0 || c > 1) f.fail(key, "colour components must be from 0 to 1");
}

// Remembers the keys of one list and rejects a second entry with the same key: a lookup
// would never reach it.
class KeySet {
 public:
  explicit KeySet(std::string_view list) : list_(list) {}
  void add(Fields& f, std::string_view keyField, const std::string& key, size_t index) {
    auto [it, fresh] = seen_.emplace(key, index);
    if (!fresh)
      f.fail(keyField, "\"" + key + "\" is already used by " + list_ + "[" + std::to_string(it->second) + "]");
  }
  bool contains(const std::string& key) const { return seen_.contains(key); }

 private:
  std::string list_;
  std::map<std::string, size_t, std::less<>> seen_;
};

void requireEntry(Fields& root, std::string_view list, const KeySet& keys, std::string_view what,
                  const char* id, std::string_view why) {
  if (!keys.contains(id)) root.fail(list, "no " + std::string(what) + " \"" + id + "\" (" + std::string(why) + ")");
}

struct PendingAlternative {
  std::string where;  // the field, for the error
  std::string groupID;
};

// Optional: a group without it serves every player. Keys are the colour-blind vision types.
void readVisionAlternatives(Fields& g, ColorPaletteGroup& group, std::vector<PendingAlternative>& pending) {
  constexpr std::string_view kKey = "visionAlternatives";
  if (!g.has(kKey)) return;
  if (!g.raw(kKey).is_object()) g.fail(kKey, "expected an object of vision type to groupID");
  Fields alternatives = g.object(kKey);
  for (const auto& [name, value] : alternatives.json().items()) {
    const std::optional<ColorVision> vision = ColorVisionFromName(name);
    if (!vision || *vision == ColorVision::Standard)
      alternatives.fail(name, "is not one of deuteranopia, protanopia, tritanopia");
    std::string id;
    readKey(alternatives, name, id);
    pending.push_back({childPath(alternatives, name), id});
    group.visionAlternatives[*vision] = std::move(id);
  }
  alternatives.finish();
}

std::vector<ColorPaletteGroup> readPalettes() {
  nlohmann::json json = loadFile(Catalogue::kPalettesFile);
  Fields root(json, std::string(Catalogue::kPalettesFile) + ":");
  std::vector<ColorPaletteGroup> groups;
  std::vector<PendingAlternative> pending;
  KeySet keys("colorPaletteGroups");
  eachEntry(root, "colorPaletteGroups", "groupID", [&](Fields& g, size_t i) {
    ColorPaletteGroup group;
    readKey(g, "groupID", group.groupID);
    keys.add(g, "groupID", group.groupID, i);
    eachEntry(g, "colorPalettes", "paletteName", [&](Fields& p, size_t) {
      ColorPalette palette;
      p.require("paletteName", palette.paletteName);
      readColor(p, "blockColor", palette.blockColor, true);
      readColor(p, "backgroundColor", palette.backgroundColor, true);
      readColor(p, "colorGradingColor", palette.colorGradingColor, false);
      group.colorPalettes.push_back(std::move(palette));
    });
    if (group.colorPalettes.empty()) g.fail("colorPalettes", "needs at least one palette");
    readVisionAlternatives(g, group, pending);
    groups.push_back(std::move(group));
  });
  // Alternatives may name groups further down the file: checked once all are read.
  for (const PendingAlternative& a : pending) {
    const bool found = std::any_of(groups.begin(), groups.end(),
                                   [&](const ColorPaletteGroup& other) { return other.groupID == a.groupID; });
    if (!found) throw FieldError(a.where + ": no palette group named \"" + a.groupID + "\"");
  }
  root.finish();
  return groups;
}

ThemeDatabase readThemes(const std::vector<ColorPaletteGroup>& groups) {
  nlohmann::json json = loadFile(Catalogue::kThemesFile);
  Fields root(json, std::string(Catalogue::kThemesFile) + ":");
  ThemeDatabase db;
  root.read("themeDatabaseID", db.themeDatabaseID);
  KeySet keys("themes");
  auto checkGroup = [&](Fields& f, std::string_view field, const std::string& id) {
    for (const auto& g : groups)
      if (g.groupID == id) return;
    f.fail(field, "no palette group named \"" + id + "\" in " + std::string(Catalogue::kPalettesFile));
  };
  eachEntry(root, "themes", "themeID", [&](Fields& f, size_t i) {
    Theme t;
    readKey(f, "themeID", t.themeID);
    keys.add(f, "themeID", t.themeID, i);
    f.require("themeName", t.themeName);
    f.read("desc", t.desc);
    readCost(f, t.cost);
    f.require("fogValue", t.fogValue);
    if (t.fogValue < 0) f.fail("fogValue", "must not be negative");
    f.read("slug", t.slug);
    f.require("colorPaletteGroupID", t.colorPaletteGroupID);
    checkGroup(f, "colorPaletteGroupID", t.colorPaletteGroupID);
    f.require("glowColorPaletteGroupID", t.glowColorPaletteGroupID);
    checkGroup(f, "glowColorPaletteGroupID", t.glowColorPaletteGroupID);
    db.themes.push_back(std::move(t));
  });
  requireEntry(root, "themes", keys, "theme", kInitialThemeID, "a new player record equips it");
  requireEntry(root, "themes", keys, "theme", kSolidThemeID, "the level colours it in its own way");
  root.finish();
  return db;
}

BlockDatabase readBlocks() {
  nlohmann::json json = loadFile(Catalogue::kBlocksFile);
  Fields root(json, std::string(Catalogue::kBlocksFile) + ":");
  BlockDatabase db;
  root.read("blockDatabaseID", db.blockDatabaseID);
  KeySet keys("blocks");
  eachEntry(root, "blocks", "blockID", [&](Fields& f, size_t i) {
    Block b;
    readKey(f, "blockID", b.blockID);
    keys.add(f, "blockID", b.blockID, i);
    f.require("blockName", b.blockName);
    f.read("desc", b.desc);
    readCost(f, b.cost);
    f.require("isGlowing", b.isGlowing);
    f.read("sceneID", b.sceneID);
    db.blocks.push_back(std::move(b));
  });
  requireEntry(root, "blocks", keys, "block style", kInitialBlockID, "a new player record equips it");
  root.finish();
  return db;
}

PlayerSkinDatabase readSkins() {
  nlohmann::json json = loadFile(Catalogue::kSkinsFile);
  Fields root(json, std::string(Catalogue::kSkinsFile) + ":");
  PlayerSkinDatabase db;
  root.read("playerSkinsDatabaseID", db.playerSkinsDatabaseID);
  KeySet keys("playerSkins");
  eachEntry(root, "playerSkins", "skinID", [&](Fields& f, size_t i) {
    PlayerSkin s;
    readKey(f, "skinID", s.skinID);
    keys.add(f, "skinID", s.skinID, i);
    f.require("skinName", s.skinName);
    readCost(f, s.cost);
    f.read("isLocked", s.isLocked);
    readKey(f, "skinSlug", s.skinSlug);
    db.playerSkins.push_back(std::move(s));
  });
  requireEntry(root, "playerSkins", keys, "skin", kInitialSkinID, "a new player record equips it");
  root.finish();
  return db;
}

ChallengesDatabase readChallenges() {
  nlohmann::json json = loadFile(Catalogue::kChallengesFile);
  Fields root(json, std::string(Catalogue::kChallengesFile) + ":");
  ChallengesDatabase db;
  root.read("challengesDaatbaseID", db.challengesDaatbaseID);
  KeySet keys("challengeSets");
  int firstLevelCount = 0;
  eachEntry(root, "challengeSets", "challengeID", [&](Fields& f, size_t i) {
    ChallengeSet c;
    readKey(f, "challengeID", c.challengeID);
    keys.add(f, "challengeID", c.challengeID, i);
    if (!f.has("challengeType")) f.fail("challengeType", "is required");
    f.readEnum("challengeType", c.challengeType,
               {{"Collect", ChallengeType::Collect}, {"ScoreReach", ChallengeType::ScoreReach}});
    f.read("inOneTurn", c.inOneTurn);
    f.read("challengeDisplayText", c.challengeDisplayText);
    f.require("minLevelRequired", c.minLevelRequired);
    if (c.minLevelRequired < 1 || c.minLevelRequired > kLastDrawLevel)
      f.fail("minLevelRequired", "must be from 1 to " + std::to_string(kLastDrawLevel) +
                                     " (no set is drawn from level 10 on), found " +
                                     std::to_string(c.minLevelRequired));
    f.require("value", c.value);
    if (c.value < 1) f.fail("value", "must be at least 1, found " + std::to_string(c.value));
    if (c.challengeType == ChallengeType::Collect && !f.has("collectibleType"))
      f.fail("collectibleType", "is required for a Collect challenge");
    f.readEnum("collectibleType", c.collectibleType,
               {{"Score2x", CollectibleTypes::Score2x},
                {"CurrencyBundle", CollectibleTypes::CurrencyBundle},
                {"KeysBundle", CollectibleTypes::KeysBundle},
                {"ExtraLife", CollectibleTypes::ExtraLife},
                {"Shield", CollectibleTypes::Shield}});
    if (!f.has("difficultyType")) f.fail("difficultyType", "is required");
    f.readEnum("difficultyType", c.difficultyType,
               {{"Easy", GameMode::Easy}, {"Normal", GameMode::Normal}, {"Hard", GameMode::Hard}});
    if (c.minLevelRequired == 1) ++firstLevelCount;
    db.challengeSets.push_back(std::move(c));
  });
  if (firstLevelCount < 3)
    root.fail("challengeSets", "needs at least 3 challenges with minLevelRequired 1 to draw the first set, found " +
                                   std::to_string(firstLevelCount));
  root.finish();
  return db;
}

struct Cache {
  std::filesystem::path root;
  std::unique_ptr<Catalogue> catalogue;  // null: the last read failed
  std::string error;
};

std::optional<Cache>& cache() {
  static std::optional<Cache> c;
  return c;
}

}  // namespace

Catalogue Catalogue::read() {
  Catalogue c;
  // Palettes first: themes are checked against them.
  c.colorPaletteGroups = readPalettes();
  c.themes = readThemes(c.colorPaletteGroups);
  c.blocks = readBlocks();
  c.playerSkins = readSkins();
  c.challenges = readChallenges();
  return c;
}

const Catalogue* Catalogue::shared(std::string* error) {
  auto& c = cache();
  const auto& root = platform::Resources::assetsRoot();
  if (!c || c->root != root) {
    c.emplace();
    c->root = root;
    try {
      c->catalogue = std::make_unique<Catalogue>(read());
    } catch (const FieldError& e) {
      c->error = e.what();
      platform::Log::error(c->error);
    }
  }
  if (error) *error = c->error;
  return c->catalogue.get();
}

void Catalogue::clearCache() { cache().reset(); }

}  // namespace velmora
