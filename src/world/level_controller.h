#pragma once
// The corridor: block pools, the block stream, pickups on blocks, colours and the speed ramp.
// One class split by concern:
//   level_controller.cpp              lifecycle, configuration, SetLevelData
//   level_controller_setup.cpp        SetupLevel, pools
//   level_controller_stream.cpp       frame step, BlockAllocatorImproved, BlockRemover,
//                                     LevelRegenerator, Start/Pause/Resume/StopLevel
//   level_controller_collectibles.cpp pickup spawning and the unlock schedule
//   level_controller_colors.cpp       palettes, block colours, ambience
//   level_controller_speed.cpp        LevelSpeedModification, ChangeAmbienceSpeed

#include <array>
#include <span>
#include <string>
#include <vector>

#include "data/game_types.h"
#include "platform/core/ring_queue.h"
#include "platform/engine.h"
#include "platform/render/mesh_renderer.h"
#include "world/base_level_data.h"
#include "world/color_set.h"
#include "world/placement_counts.h"
#include "world/run_host.h"

namespace platform {
class Camera;
class ParticleSystem;
struct ColorGrading;
}  // namespace platform

namespace velmora {

class PlayerController;

class LevelController : public platform::Component, public platform::Singleton<LevelController> {
 public:
  using ObjectRef = platform::Ref<platform::SceneObject>;
  using Pool = platform::RingQueue<ObjectRef>;

  // --- configuration (scene settings) --------------------------------------------------
  BaseLevelData EasyMode, NormalMode, HardMode;
  float globalPoolBlocksQuantity = 5;
  int holderCapacity = 20;
  platform::Vector3 firstBlockPos{-9, 0, 0};
  float blockGap = 0.05f;
  int safezoneBlockCount = 5;
  int continueSafezoneBlockCount = 4;
  int mainBlockDistance = 3;
  float yMinMainPos = -0.8f, yMaxMainPos = 0.8f;
  float minExtraBlockSizeX = 1.0f, maxExtraBlockSizeX = 1.6f;
  float yMinExtraPos = -0.5f, yMaxExtraPos = 0.5f;
  float minColorMV = 0.2f, maxColorMV = 0.6f;
  int minSpawningGap = 2, maxSpawningGap = 5;
  std::vector<std::string> collectiblePrefabs;  // resource paths, by CollectibleTypes
  std::array<float, 2> spawnBlockProbability{0.3f, 0.7f};
  std::array<float, 2> multiCollectibleProbability{0.4f, 0.6f};
  std::array<float, 5> collectibleTypeProbability{0.10f, 0.13f, 0.15f, 0.27f, 0.35f};
  platform::Vector3 stackBlockPosition{0, 0, 0};
  ObjectRef holder;
  ObjectRef basicBlockStack, advancedBlockStack, advancedBlock2Stack, extraBlockStack;
  platform::Ref<platform::ParticleSystem> ambienceEffect;
  platform::Ref<platform::ParticleSystem> ambienceEffectRenderer;  // its material takes the emission colour
  // Lowest height of a main block that Hard shrinks each time its kind repeats, so that a copy
  // cannot shrink towards nothing. The settings file keeps it where even the advanced block's
  // openings beside its obstacle (1.35 of its height) still take the avatar.
  float minHardBlockHeight = 0.3f;
  // Room beyond the avatar's own height that every pair of neighbouring blocks leaves in a
  // shared opening: a draw that leaves less (which no avatar could pass) is drawn again. Small,
  // so that only such draws are taken again and the rule's mix of blocks stands.
  float passageMargin = 0.2f;

  // --- state ---------------------------------------------------------------------------
  float minLevelSpeed = 0, maxLevelSpeed = 0, maxLevelSpeedLandscape = 0;
  float speedModificationDuration = 0, speedModificationDurationLandscape = 0;
  float levelSpeed = 0;
  const platform::ObjectTemplate* basicBlockPrefab = nullptr;
  const platform::ObjectTemplate* advancedBlockPrefab = nullptr;
  const platform::ObjectTemplate* advancedBlock2Prefab = nullptr;
  const platform::ObjectTemplate* extraBlockPrefab = nullptr;
  Pool globalBasicBlockConatiner, globalAdvancedBlockConatiner, globalAdvancedBlock2Conatiner,
      globalExtraBlockConatiner;
  Pool holderBlocks;
  std::vector<MainBlockType> unlockedBlockTypes;
  ObjectRef lastBlockInstance;
  MainBlockType lastMainBlockType = MainBlockType::basicBlock;
  int currentMainBlockDistance = 0;
  // What the stream drew and placed since SetupLevel (the corridor of one run, its rebuilds
  // after crashes included).
  PlacementCounts placementCounts;

  // colours
  std::vector<platform::Color> usedColors;
  ColorSet previousSet, currentSet, nextSet;
  float colorMV = 0;
  bool pauseColorModifier = true;
  bool enableColorChangeTrigger = false;
  platform::PropertyBlock propBLock;
  platform::RoutineHandle colorModifierInstance;
  platform::ColorGrading* colorGrading = nullptr;  // transient: set by ChangeAmbience
  // The camera whose background ChangeAmbience last set: another one (a scene load, the other
  // orientation's camera) takes the theme at once instead of fading in from its own colour.
  platform::Ref<platform::Camera> ambienceCamera;
  bool colorSetChosen = false;  // SetupLevel has drawn the scene's first palette

  // pickups
  std::vector<CollectibleTypes> unlockedCollectibles;
  bool canSpawnCollectibles = false;
  int currentSpawningGap = 0;
  int spawnBlockType = 0;
  std::vector<ObjectRef> collectibleHolders;
  platform::RoutineHandle collectibleUnlocker;

  HostRef<RunHost> gameManager;
  platform::Ref<PlayerController> pController;

  // --- lifecycle -----------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;
  bool InvokeMethod(std::string_view name) override;

  // --- configuration and set-up --------------------------------------------------------
  void SetLevelData(int mode);
  void SetupLevel();

  // --- stream --------------------------------------------------------------------------
  void BlockAllocatorImproved();
  void BlockRemover();
  void WorldMovement();
  void UnlockBlockType(MainBlockType blockType);
  void StartLevel();
  void PauseLevel();
  void LevelRegenerator(platform::SceneObject* regenerationPoint);
  void ResumeLevel();
  void StopLevel();

  // --- pickups -------------------------------------------------------------------------
  void CollectibleSpawner();
  void EnableCollectibleSpawning();
  void DisableCollectibleSpawning();
  void UnlockCollectible(CollectibleTypes collectibleType);
  void LockCollectible(CollectibleTypes collectibleType);
  void UnlockShieldCollectible();
  void CollectibleDestroyer(platform::SceneObject* collectibleHolder);
  platform::Routine CollectibleUnlocker();
  bool IsUnlocked(CollectibleTypes type) const;

  // --- colours -------------------------------------------------------------------------
  ColorSet GetColorFromPalette();
  void SetBlockColor(platform::SceneObject* blockToColor);
  void ChangeAmbientColor();
  platform::Routine ChangeAmbience();
  platform::Routine ColorModifierOnTrigger();

  // --- the opening (level_controller_opening.cpp) ---------------------------------------
  // The middle height of the open space, between the solid parts of the live blocks over x in
  // [x0, x1], that holds height y; y itself when nothing lies above or below it there.
  float OpeningMiddle(float x0, float x1, float y) const;

  // --- speed ---------------------------------------------------------------------------
  platform::Routine LevelSpeedModification(float start, float end, float duration);
  void ChangeAmbienceSpeed();

 private:
  bool running() const;
  bool isHard() const;
  ObjectRef takeFront(Pool& pool, const platform::ObjectTemplate* prefab, platform::SceneObject* stack);
  // The front copy of a pool, appended to holderBlocks under holder; empty without a holder.
  ObjectRef takeIntoHolder(Pool& pool, const platform::ObjectTemplate* prefab, platform::SceneObject* stack);
  // x of `next` placed after `last`: half of each width (next's as it is now) and the gap apart.
  float nextBlockX(const platform::Transform& last, const platform::Transform& next) const;
  void fillPool(Pool& pool, const platform::ObjectTemplate* prefab, platform::SceneObject* stack, float count);
  void placeFirstBlock();
  void placeSafeZoneBlock();
  void recycle(platform::SceneObject* block);
  void destroyPickupsOn(platform::SceneObject* block);
  void setColourTrigger(platform::SceneObject* block, bool enabled);
  const struct Block* blockStyle() const;

  // --- way through (level_controller_passage.cpp) ----------------------------------------
 public:
  // An open stretch of heights between a block's solid parts, in the holder's space.
  struct Opening {
    float low, high;
  };
  // The openings of a block were it placed at height `height` and y `y` (holder space);
  // its parts are taken as wide as the block. At most out.size() are kept.
  static size_t OpeningsOf(const platform::SceneObject& block, float height, float y, std::span<Opening> out);
  // The tallest stretch of heights open in both lists (negative when none overlaps).
  static float SharedOpening(std::span<const Opening> a, std::span<const Opening> b);
  // The stretch that the avatar needs to pass from one block into the next.
  float NeededPassage() const;

 private:
  struct Draw {
    MainBlockType kind = MainBlockType::basicBlock;
    float width = 1, height = 1, y = 0;
  };
  // The placement that follows `last`: the rule's draws, kept to ones that leave a way through.
  Draw nextDraw(const platform::SceneObject& last, bool extra, bool hard);
  Draw drawExtra(float lastY, float currentHeight, bool hard) const;
  float extraHeight();
  Draw drawMain(float lastY, bool hard);
  float currentHeightOf(MainBlockType kind);
  // How much room the draw leaves in a shared opening with the last block.
  float roomAfter(std::span<const Opening> last, const Draw& draw, bool extra);
  Draw repairDraw(std::span<const Opening> last, Draw best, float bestRoom, bool extra, float lastY, bool hard);
  Pool& poolOf(MainBlockType kind);
  const platform::ObjectTemplate* prefabOf(MainBlockType kind) const;
  platform::SceneObject* stackOf(MainBlockType kind) const;
  // The copy that the next take from the pool returns (a dry pool grows by one); null if none.
  platform::SceneObject* frontOf(Pool& pool, const platform::ObjectTemplate* prefab, platform::SceneObject* stack);
};

}  // namespace velmora
