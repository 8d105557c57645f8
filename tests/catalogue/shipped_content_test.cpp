// The catalogue that ships with the game: enough of everything, colours that can be told
// apart, prices that climb, and challenges that carry a player from level 1 to level 10.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "shipped_catalogue.h"

using namespace velmora;
using platform::Color;

namespace {

using velmora::test::ShippedCatalogue;

// Undoes the sRGB curve for a channel in 0..1: a straight line near black, a power curve above it.
// For example, 0.5 becomes about 0.214. luminance() needs this first, because its weights apply to
// linear light.
float linear(float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }
// The three weights add up to 1, so black gives 0 and white gives 1. Alpha plays no part.
float luminance(Color c) { return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b); }
// The order of the arguments does not matter, since the lighter colour always goes on top. The
// result runs from 1 for equal luminances to 21 for black and white (1.05 / 0.05); the 0.05 also
// keeps the divisor above zero.
float contrast(Color a, Color b) {
  float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// Straight-line distance in the RGB cube, on the stored channel values and without alpha. Two
// colours that differ by 0.12 in a single channel are 0.12 apart.
float distance(Color a, Color b) { return std::hypot(a.r - b.r, a.g - b.g, a.b - b.b); }

// Free first entry, then every price above the one before, the last far above the first.
template <class List, class Cost>
void expectRisingPrices(const char* what, const List& list, Cost cost) {
  // A failed ASSERT leaves only this helper, before list[1] is touched; the calling test goes on
  // with its next list.
  ASSERT_GE(list.size(), 2u) << what;
  EXPECT_EQ(cost(list.front()), 0) << what << ": the first entry is the free starting one";
  for (size_t i = 2; i < list.size(); ++i)
    EXPECT_GT(cost(list[i]), cost(list[i - 1])) << what << " entry " << i << " is not dearer than the one before";
  // Prices 0, 100, 250, 500 pass, since 500 is 5 * 100; with 450 as the last price the list would
  // climb but fail here.
  EXPECT_GE(cost(list.back()), 5 * cost(list[1])) << what << ": the dearest is a long-term goal";
}

}  // namespace

TEST_F(ShippedCatalogue, HasEnoughOfEverythingAndTheEntriesTheGameNames) {
  struct Count {
    const char* what;
    size_t count, atLeast;
  };
  const Count counts[] = {
      {"player skins", c().playerSkins.playerSkins.size(), 8},
      {"themes", c().themes.themes.size(), 8},
      {"block styles", c().blocks.blocks.size(), 4},
      {"challenges", c().challenges.challengeSets.size(), 45},
  };
  for (const Count& n : counts) EXPECT_GE(n.count, n.atLeast) << n.what;

  const auto& skins = c().playerSkins.playerSkins;
  const auto& themes = c().themes.themes;
  const auto& blocks = c().blocks.blocks;
  // The position matters as well as the id: expectRisingPrices requires the first entry of the
  // same lists to be free. The theme c_3, in contrast, may stand anywhere.
  EXPECT_EQ(skins.front().skinID, "1");
  EXPECT_EQ(themes.front().themeID, "c_1");
  EXPECT_TRUE(std::any_of(themes.begin(), themes.end(), [](const Theme& t) { return t.themeID == "c_3"; }));
  EXPECT_EQ(blocks.front().blockID, "b_1");
  EXPECT_FALSE(blocks.front().isGlowing) << "b_1 is a plain style";
  EXPECT_TRUE(std::any_of(blocks.begin(), blocks.end(), [](const Block& b) { return b.isGlowing; }));
}

TEST_F(ShippedCatalogue, PricesClimbFromCheapToAspirational) {
  expectRisingPrices("skins", c().playerSkins.playerSkins, [](const PlayerSkin& s) { return s.cost; });
  expectRisingPrices("themes", c().themes.themes, [](const Theme& t) { return t.cost; });
  expectRisingPrices("blocks", c().blocks.blocks, [](const Block& b) { return b.cost; });
}

TEST_F(ShippedCatalogue, SkinSlugsAreDistinctResourceNames) {
  std::set<std::string> slugs;
  for (const PlayerSkin& s : c().playerSkins.playerSkins) {
    // insert() reports false in second when the slug is already in the set, so a duplicate is
    // blamed on the later of the two skins.
    EXPECT_TRUE(slugs.insert(s.skinSlug).second) << s.skinID << " shares its slug";
    EXPECT_TRUE(std::all_of(s.skinSlug.begin(), s.skinSlug.end(), [](char ch) { return std::isalnum(ch) != 0; }))
        << s.skinID << ": \"" << s.skinSlug << "\" is not a plain resource name";
  }
}

TEST_F(ShippedCatalogue, EveryThemeHasTwoGroupsOfDistinctReadableColours) {
  // The set lives across all themes, so a palette group can serve one theme in one role only,
  // plain or glowing.
  std::set<std::string> used;
  for (const Theme& t : c().themes.themes) {
    EXPECT_NE(t.colorPaletteGroupID, t.glowColorPaletteGroupID) << t.themeID << ": glow styles get their own palettes";
    EXPECT_GT(t.fogValue, 0) << t.themeID;
    for (const std::string& id : {t.colorPaletteGroupID, t.glowColorPaletteGroupID}) {
      EXPECT_TRUE(used.insert(id).second) << t.themeID << " shares group " << id;
      const ColorPaletteGroup* g = group(id);
      // This has to be fatal, because g is dereferenced next. It ends the whole test, so the
      // themes after this one are not checked.
      ASSERT_NE(g, nullptr) << t.themeID << ": " << id;
      const auto& p = g->colorPalettes;
      EXPECT_GE(p.size(), 5u) << id;
      EXPECT_LE(p.size(), 8u) << id;
      for (size_t i = 0; i < p.size(); ++i) {
        // On a white background (luminance 1) a ratio of 2.5 allows a block luminance of at most
        // 1.05 / 2.5 - 0.05 = 0.37.
        EXPECT_GE(contrast(p[i].blockColor, p[i].backgroundColor), 2.5f)
            << id << "/" << p[i].paletteName << ": blocks would melt into the background";
        // contrast() ignores alpha, so its result describes what is drawn only when the block is
        // fully opaque.
        EXPECT_EQ(p[i].blockColor.a, 1.0f) << id << "/" << p[i].paletteName;
        // Taking j below i compares each pair once and no colour with itself: 8 palettes make 28
        // pairs.
        for (size_t j = 0; j < i; ++j)
          EXPECT_GE(distance(p[i].blockColor, p[j].blockColor), 0.12f)
              << id << ": " << p[j].paletteName << " and " << p[i].paletteName
              << " are too alike for a colour change to show";
      }
    }
  }
}

TEST_F(ShippedCatalogue, ChallengesCoverEveryKindPickupDifficultyAndLevel) {
  std::set<ChallengeType> kinds;
  std::set<CollectibleTypes> pickups;
  std::set<GameMode> scoreModes, collectModes;
  std::set<int> levels;
  for (const ChallengeSet& ch : c().challenges.challengeSets) {
    kinds.insert(ch.challengeType);
    levels.insert(ch.minLevelRequired);
    if (ch.challengeType == ChallengeType::ScoreReach) {
      scoreModes.insert(ch.difficultyType);
    } else {
      pickups.insert(ch.collectibleType);
      // Currency challenges still count as a pickup kind, but their difficulty is left out, so the
      // three modes must be covered by challenges for other pickups.
      if (ch.collectibleType != CollectibleTypes::CurrencyBundle) collectModes.insert(ch.difficultyType);
    }
  }
  EXPECT_EQ(kinds.size(), 2u);
  EXPECT_EQ(pickups.size(), 5u) << "every pickup kind has a Collect challenge";
  EXPECT_EQ(scoreModes.size(), 3u);
  EXPECT_EQ(collectModes.size(), 3u);
  // The sets are compared whole, so a level without a challenge fails and so does a level outside
  // 1 to 9.
  EXPECT_EQ(levels, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// Rules a challenge must keep to be won by playing and to read right in the menu.
TEST_F(ShippedCatalogue, EveryChallengeCanBeWonByPlaying) {
  for (const ChallengeSet& ch : c().challenges.challengeSets) {
    const std::string& id = ch.challengeID;
    if (ch.challengeType == ChallengeType::ScoreReach) {
      EXPECT_TRUE(ch.inOneTurn) << id << ": a score is reached within one run";
      EXPECT_NE(ch.collectibleType, CollectibleTypes::CurrencyBundle)
          << id << ": its text would lose the difficulty it counts in";
    } else {
      EXPECT_FALSE(ch.inOneTurn) << id << ": pickups are counted across runs";
      EXPECT_FALSE(ch.collectibleType == CollectibleTypes::ExtraLife && ch.difficultyType == GameMode::Hard)
          << id << ": extra lives never appear in Hard";
    }
  }
}

// A set of three is drawn from the challenges not completed yet whose minLevelRequired is at
// most the current level, and each completed set raises the level by one. By level L the
// player has completed 3 (L - 1) challenges, all of them eligible at L, so the draw at L
// needs at least 3 more eligible ones, however the earlier sets fell.
TEST_F(ShippedCatalogue, EveryMultiplierLevelUpToTenCanBeReached) {
  // Level 9 is the last one to check, because the set completed there raises the player to 10.
  for (int level = 1; level <= 9; ++level) {
    auto eligible = std::count_if(c().challenges.challengeSets.begin(), c().challenges.challengeSets.end(),
                                  [&](const ChallengeSet& ch) { return ch.minLevelRequired <= level; });
    // At level 4 the player has completed 9 challenges, so at least 12 must be eligible; at level
    // 9 it is 24 and 27. Both numbers are signed, so a shortfall shows as a negative difference
    // and does not wrap around.
    long completedBefore = 3L * (level - 1);
    EXPECT_GE(eligible - completedBefore, 3) << "level " << level << ": " << eligible << " eligible, "
                                             << completedBefore << " already completed";
  }
}
