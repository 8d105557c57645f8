#pragma once
// ChallengesManager: the three active challenges, their progress over runs and the challenges
// menu. Completing all three raises the score-multiplier level (up to 10) and a new set is
// drawn at the next SetupChallenges. Split by concern:
//   challenges_manager.cpp           creation, set-up, the draw, completion, the multiplier
//   challenges_manager_progress.cpp  the per-frame score check and pickup counting
//   challenges_manager_menu.cpp      the menu rows, the composed texts, coins and ad buttons
//
// The record is the host's (MetaHost, the hub in the game), read there and changed through its
// operations. The record's slots are read defensively: a slot list shorter than three holds
// empty slots, extra entries are ignored, and a stored ID the catalogue lacks is a slot that
// counts as done (logged once) and can never be completed. When fewer than three challenges
// can be drawn the remaining slots stay empty and count as done, so the set still completes.

#include <array>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "data/challenge_set.h"
#include "data/game_types.h"
#include "meta/meta_host.h"
#include "platform/engine.h"
#include "ui/challenge_set_ui.h"
#include "ui/challenges_screen.h"

namespace platform {
class Slider;
class Text;
}  // namespace platform

namespace velmora {

class DatabaseManager;
class PlayerData;

class ChallengesManager : public platform::Component, public platform::Singleton<ChallengesManager> {
 public:
  static constexpr int kSlots = MetaHost::kChallengeSlots;
  static constexpr int kMaxLevel = 10;

  // Catalogue copies of the active challenges, one per slot (kSlots entries once set up). A
  // slot that is empty or names no catalogue entry holds a copy with only its stored ID.
  std::vector<ChallengeSet> challenges;
  std::array<ChallengeSetUI, kSlots> challengesUI;
  platform::Ref<platform::Text> scoreMultiplierLevelTextUI;
  platform::Ref<platform::Slider> currentChallengeSetsProgress;
  platform::Ref<platform::SceneObject> challengesHolder;
  platform::Ref<platform::SceneObject> completedPlaceholder, maxLevelReachedPlaceholder;
  int selectedChallengeButton = -1;
  // Slots of the set on show counted as done since the last SetupChallenges or draw.
  int completedChallengesPerGame = 0;
  platform::Ref<DatabaseManager> dbManager;
  // The record's keeper; the registered MetaHost when unset.
  HostRef<MetaHost> gameManager;

  // Takes the widgets the scene built for the challenges panel.
  void UseScreen(const ChallengesScreen& screen);

  void Awake() override;
  void Update() override;

  // --- set-up and the draw (challenges_manager.cpp) -----------------------------------
  void SetupChallenges();
  void AcquireNewChallengeSets();
  // Marks a challenge completed, announces it and raises the level when the set is done.
  // Refused (false) unless the ID is in an open slot of the set on show.
  bool CompleteChallenge(const std::string& id);
  void UpgradeMultiplier();
  // Points per second for a multiplier level: 1.0 at level 1 up to 1.9 at 10, 1.0 otherwise.
  static float ScoreMultiplierFor(int level);
  void CompleteChallengeByButton(bool byAd);

  // --- progress (challenges_manager_progress.cpp) -------------------------------------
  // Counts one pickup of `type` for the matching open Collect challenges.
  void CollectibleChallengeChecker(CollectibleTypes type);
  // Completes the open ScoreReach challenges of the selected difficulty that the run's score
  // has reached (called every frame while a run is going).
  void ScoreChallengeChecker();

  // --- menu and buttons (challenges_manager_menu.cpp) ---------------------------------
  void SetupChallengesMenuContent();
  void CompleteWithCoins(int index);
  void CompleteWithAd(int index);
  // Coins to complete one challenge at a multiplier level: 100 up to 3, 200 up to 6, then 300.
  static int PriceForLevel(int level);
  // The text a challenge shows in its row and its popup.
  static std::string ComposeChallengeText(const ChallengeSet& challenge);

  // --- slot queries ---------------------------------------------------------------------
  // The ID stored in a slot ("" for an empty or missing slot).
  std::string_view SlotID(int slot) const;
  // Whether the slot holds a catalogue challenge (not empty, not unknown).
  bool IsSlotKnown(int slot) const;
  // Done: empty, unknown, or its ID is among the completed ones.
  bool IsSlotCompleted(int slot) const;
  // A catalogue challenge still to be completed.
  bool IsSlotOpen(int slot) const { return IsSlotKnown(slot) && !IsSlotCompleted(slot); }
  // Level 10 reached, or every catalogue challenge completed: nothing is drawn or checked.
  bool IsFinished() const;

 private:
  const PlayerData* record() const;
  MetaHost* hub() const;
  DatabaseManager* db() const;
  bool isCompletedID(std::string_view id) const;
  // The record's completed IDs as a set: a save may list thousands, and the run's checks ask
  // every frame.
  const std::unordered_set<std::string_view>& completedSet() const;
  bool isFinished(const std::unordered_set<std::string_view>& completed) const;
  void fetchSlots();
  int doneSlotCount() const;
  int status(int slot) const;
  void setStatus(int slot, int value);
  void showFinishedView();
  void countPickup(int slot);

  std::array<bool, kSlots> known_{};
  std::vector<std::string> loggedUnknown_;
  // The list the set was built from (the set's views point into it).
  mutable std::vector<std::string> completedList_;
  mutable std::unordered_set<std::string_view> completedSet_;
};

}  // namespace velmora
