// Each pickup the avatar flies through makes the sound of its kind.

#include <gtest/gtest.h>

#include <set>

#include "flow/audio_manager.h"
#include "flow/game_sounds.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "world/bundle_collectible.h"
#include "world/powerup_collectible.h"
#include "world_fixture.h"

namespace velmora::test {
namespace {

// The clip expected for a kind. Kinds without a case of their own, NumberOfTypes among them, are
// expected to play the shared collectible clip.
std::string_view ClipFor(CollectibleTypes kind) {
  switch (kind) {
    case CollectibleTypes::CurrencyBundle: return clips::coin;
    case CollectibleTypes::KeysBundle: return clips::key;
    case CollectibleTypes::Score2x: return clips::score2xStart;
    case CollectibleTypes::Shield: return clips::shieldStart;
    case CollectibleTypes::ExtraLife: return clips::extraLife;
    default: return clips::collectible;
  }
}

TEST(PickupSounds, EveryPickupOfTheCorridorSoundsAsItsKind) {
  World w;
  w.startRun();
  // With the speed at zero, the level's routines stopped and its holder moved 200 units along x,
  // the corridor's own blocks and pickups stay away from the avatar, so the counts below belong to
  // the pickup placed by hand.
  w.level->minLevelSpeed = w.level->maxLevelSpeed = w.level->levelSpeed = 0;
  w.level->stopAllRoutines();
  w.level->holder->transform().setPosition({200, 0, 0});
  auto& log = platform::AudioSystem::of(w.t.engine()).headless()->log();
  // The world's scene gives the sound manager no source of its own: one to play through.
  AudioManager& audio = *AudioManager::Instance();
  audio.gameAudioSource = audio.gameObject()->addComponent<platform::AudioSource>();
  // An empty list would let the loop pass without checking a single pickup.
  ASSERT_FALSE(w.level->collectiblePrefabs.empty());
  std::set<std::string> heard;
  for (const std::string& prefab : w.level->collectiblePrefabs) {
    SCOPED_TRACE(prefab);
    const auto* t = platform::Resources::loadTemplate(prefab);
    ASSERT_NE(t, nullptr);
    platform::SceneObject* pickup = platform::Resources::instantiate(*t);
    // Stays at NumberOfTypes when neither component is found, which ClipFor maps to the shared
    // clip.
    CollectibleTypes kind = CollectibleTypes::NumberOfTypes;
    if (auto* b = pickup->getComponentInChildren<BundleCollectible>()) kind = b->bundleType;
    if (auto* p = pickup->getComponentInChildren<PowerupCollectible>()) kind = p->collectibleType;
    pickup->transform().setPosition(w.player->transform().position());
    // The log is emptied for each pickup, while the manager's counter runs on and is compared with
    // its value from before.
    log.clear();
    const int before = AudioManager::Instance()->collectibleSoundsPlayed;
    // Physics steps at 50 Hz, so a single 60 Hz frame may hold no step; three frames last 50 ms
    // and hold at least two.
    w.t.step(3);
    EXPECT_EQ(log.playsOf(ClipFor(kind)), 1) << "its own sound";
    EXPECT_EQ(AudioManager::Instance()->collectibleSoundsPlayed, before + 1) << "counted as a pickup sound";
    heard.insert(std::string(ClipFor(kind)));
  }
  // The set keeps one entry per distinct clip, so pickups that share a clip count once.
  EXPECT_GE(heard.size(), 3u) << "the corridor's pickups do not all sound alike";
}

}  // namespace
}  // namespace velmora::test
