#include "meta/challenges_manager.h"

#include "data/player_data.h"
#include "platform/core/saturating.h"

namespace velmora {

void ChallengesManager::ScoreChallengeChecker() {
  const MetaHost* host = hub();
  if (!host || !host->IsRunGoing()) return;
  const PlayerData& r = host->Record();
  if (r.scoreMultiplierLevel >= kMaxLevel || completedChallengesPerGame >= kSlots) return;
  // One look at the completed list for the whole check.
  const auto& done = completedSet();
  auto open = [&](int j) { return IsSlotKnown(j) && !done.contains(SlotID(j)); };
  bool anyOpen = false;
  for (int j = 0; j < kSlots; ++j)
    anyOpen = anyOpen || (open(j) && challenges[static_cast<size_t>(j)].challengeType == ChallengeType::ScoreReach);
  // The catalogue walk comes last: most frames of a run have no score challenge to check.
  if (!anyOpen || isFinished(done)) return;
  for (int j = 0; j < kSlots; ++j) {
    if (!open(j)) continue;
    const ChallengeSet& c = challenges[static_cast<size_t>(j)];
    if (c.challengeType != ChallengeType::ScoreReach) continue;
    if (host->RunScore() >= static_cast<float>(c.value) && r.selectedDifficulty == static_cast<int>(c.difficultyType))
      if (CompleteChallenge(c.challengeID)) completedSet();  // the set takes the completion in
  }
}

void ChallengesManager::CollectibleChallengeChecker(CollectibleTypes type) {
  const PlayerData* r = record();
  if (!r) return;
  for (int j = 0; j < kSlots; ++j) {
    if (!IsSlotOpen(j)) continue;
    const ChallengeSet& c = challenges[static_cast<size_t>(j)];
    if (c.challengeType != ChallengeType::Collect || c.collectibleType != type) continue;
    // Coins count in every difficulty; every other pickup only in the challenge's own.
    if (type != CollectibleTypes::CurrencyBundle && r->selectedDifficulty != static_cast<int>(c.difficultyType)) continue;
    countPickup(j);
  }
}

void ChallengesManager::countPickup(int slot) {
  const int before = status(slot);
  // -1 (nothing counted yet) and any other stray negative start from 0.
  const int now = before < 0 ? 1 : platform::SaturatingAdd(before, 1);
  setStatus(slot, now);
  const ChallengeSet& c = challenges[static_cast<size_t>(slot)];
  if (now >= c.value) CompleteChallenge(c.challengeID);
}

}  // namespace velmora
