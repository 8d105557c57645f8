#include "meta/challenges_manager.h"

#include <algorithm>
#include <utility>

#include "data/database_manager.h"
#include "data/player_data.h"

namespace velmora {

void ChallengesManager::Awake() {
  if (!registerInstance(this)) return;
  selectedChallengeButton = -1;
  // Taken at creation: the hub sets the challenges up on its own first frame, which may come
  // before this component's.
  if (!dbManager) dbManager = getComponent<DatabaseManager>();
}

void ChallengesManager::UseScreen(const ChallengesScreen& screen) {
  challengesUI = screen.challengesUI;
  scoreMultiplierLevelTextUI = screen.scoreMultiplierLevelTextUI;
  currentChallengeSetsProgress = screen.currentChallengeSetsProgress;
  challengesHolder = screen.challengesHolder;
  completedPlaceholder = screen.completedPlaceholder;
  maxLevelReachedPlaceholder = screen.maxLevelReachedPlaceholder;
}

void ChallengesManager::Update() { ScoreChallengeChecker(); }

// --- collaborators and slots ----------------------------------------------------------------

MetaHost* ChallengesManager::hub() const { return gameManager ? gameManager.get() : MetaHost::Current(); }

const PlayerData* ChallengesManager::record() const {
  const MetaHost* host = hub();
  return host ? &host->Record() : nullptr;
}

DatabaseManager* ChallengesManager::db() const {
  if (DatabaseManager* d = dbManager.get()) return d;
  return DatabaseManager::Instance();
}

std::string_view ChallengesManager::SlotID(int slot) const {
  const PlayerData* r = record();
  if (!r || slot < 0 || static_cast<size_t>(slot) >= r->currentChallengeIDs.size()) return {};
  return r->currentChallengeIDs[static_cast<size_t>(slot)];
}

bool ChallengesManager::IsSlotKnown(int slot) const {
  if (slot < 0 || slot >= kSlots || static_cast<size_t>(slot) >= challenges.size()) return false;
  // The record's slot may have changed since the fetch (the slots are emptied at level 10).
  return known_[static_cast<size_t>(slot)] && challenges[static_cast<size_t>(slot)].challengeID == SlotID(slot);
}

const std::unordered_set<std::string_view>& ChallengesManager::completedSet() const {
  const PlayerData* r = record();
  static const std::unordered_set<std::string_view> none;
  if (!r) return none;
  // The list is public and may change anywhere (a load, an edit in place): compared whole,
  // which costs a fraction of one scan of the old kind and never allocates. The set views
  // the copy, so an equal list from another record needs no rebuild.
  if (r->completedChallengeIDs == completedList_) return completedSet_;
  completedSet_.clear();
  completedList_ = r->completedChallengeIDs;
  completedSet_.reserve(completedList_.size());
  for (const std::string& id : completedList_) completedSet_.insert(id);
  return completedSet_;
}

bool ChallengesManager::isCompletedID(std::string_view id) const { return completedSet().contains(id); }

bool ChallengesManager::IsSlotCompleted(int slot) const { return !IsSlotKnown(slot) || isCompletedID(SlotID(slot)); }

int ChallengesManager::doneSlotCount() const {
  int done = 0;
  for (int j = 0; j < kSlots; ++j) done += IsSlotCompleted(j);
  return done;
}

bool ChallengesManager::IsFinished() const { return isFinished(completedSet()); }

bool ChallengesManager::isFinished(const std::unordered_set<std::string_view>& completed) const {
  const PlayerData* r = record();
  if (!r) return true;
  if (r->scoreMultiplierLevel >= kMaxLevel) return true;
  const DatabaseManager* d = db();
  if (!d) return true;
  // Every catalogue challenge completed: an ID listed twice or no longer in the catalogue
  // must not end the challenges early. The run checks this each frame, and the first open one
  // answers it.
  const auto& sets = d->baseChallengesData.challengeSets;
  return std::all_of(sets.begin(), sets.end(), [&](const ChallengeSet& c) { return completed.contains(c.challengeID); });
}

int ChallengesManager::status(int slot) const {
  const PlayerData* r = record();
  if (!r || slot < 0 || static_cast<size_t>(slot) >= r->currentChallengeStatuses.size()) return -1;
  return r->currentChallengeStatuses[static_cast<size_t>(slot)];
}

void ChallengesManager::setStatus(int slot, int value) {
  MetaHost* host = hub();
  if (!host || slot < 0 || slot >= kSlots) return;
  host->SetChallengeStatus(slot, value);
}

void ChallengesManager::fetchSlots() {
  challenges.assign(kSlots, ChallengeSet{});
  known_.fill(false);
  const DatabaseManager* d = db();
  for (int j = 0; j < kSlots; ++j) {
    const std::string id(SlotID(j));
    ChallengeSet& c = challenges[static_cast<size_t>(j)];
    c.challengeID = id;
    if (id.empty()) continue;
    std::vector<ChallengeSet> found = d ? d->FetchChallengeSets({id}) : std::vector<ChallengeSet>{};
    if (found.empty()) {
      bool logged = false;
      for (const std::string& l : loggedUnknown_) logged = logged || l == id;
      if (!logged) {
        loggedUnknown_.push_back(id);
        platform::Log::warning("challenge \"" + id + "\" in slot " + std::to_string(j) +
                               " is not in the catalogue; the slot counts as done");
      }
      continue;
    }
    c = std::move(found.front());
    c.challengeDisplayText = ComposeChallengeText(c);
    known_[static_cast<size_t>(j)] = true;
  }
}

// --- set-up and the draw --------------------------------------------------------------------

void ChallengesManager::SetupChallenges() {
  if (!record()) return;
  if (IsFinished()) {
    showFinishedView();
    return;
  }
  selectedChallengeButton = -1;
  fetchSlots();
  completedChallengesPerGame = doneSlotCount();
  if (completedChallengesPerGame >= kSlots) AcquireNewChallengeSets();
  SetupChallengesMenuContent();
}

void ChallengesManager::AcquireNewChallengeSets() {
  MetaHost* host = hub();
  const DatabaseManager* d = db();
  if (!host) return;
  const PlayerData* r = &host->Record();
  std::vector<std::string> candidates;
  if (d) {
    for (const ChallengeSet& c : d->baseChallengesData.challengeSets)
      if (!c.challengeID.empty() && c.minLevelRequired <= r->scoreMultiplierLevel && !isCompletedID(c.challengeID))
        candidates.push_back(c.challengeID);
  }
  std::vector<std::string> chosen(kSlots);
  for (std::string& slot : chosen) {
    if (candidates.empty()) break;
    const int i = platform::Random::Range(0, static_cast<int>(candidates.size()));
    slot = std::move(candidates[static_cast<size_t>(i)]);
    candidates.erase(candidates.begin() + i);
  }
  host->SetChallengeSlots(std::move(chosen), std::vector<int>(kSlots, -1));
  fetchSlots();
  for (int j = 0; j < kSlots; ++j)
    if (IsSlotKnown(j) && challenges[static_cast<size_t>(j)].challengeType == ChallengeType::Collect) setStatus(j, 0);
  // A fresh set: what was done of the old one no longer counts, and slots left empty by a
  // short draw count as done so the set can still be finished.
  completedChallengesPerGame = doneSlotCount();
  if (completedChallengesPerGame > 0)
    platform::Log::info("only " + std::to_string(kSlots - completedChallengesPerGame) +
                        " challenges could be drawn at multiplier level " + std::to_string(r->scoreMultiplierLevel));
}

// --- completion -----------------------------------------------------------------------------

bool ChallengesManager::CompleteChallenge(const std::string& id) {
  MetaHost* host = hub();
  if (!host) return false;
  int slot = -1;
  for (int j = 0; j < kSlots && slot < 0; ++j)
    if (SlotID(j) == id && IsSlotOpen(j)) slot = j;
  if (slot < 0) return false;

  host->AddCompletedChallenge(id);
  completedChallengesPerGame = doneSlotCount();
  host->PlayRewardSoundEffect();
  host->ChallengePopupNotify(challenges[static_cast<size_t>(slot)].challengeDisplayText);
  if (completedChallengesPerGame == kSlots) UpgradeMultiplier();
  // After the raise, so the file never holds a finished set at the old level.
  host->SaveRecord();
  return true;
}

float ChallengesManager::ScoreMultiplierFor(int level) {
  if (level < 1 || level > kMaxLevel) return 1.0f;
  return 1.0f + 0.1f * static_cast<float>(level - 1);
}

void ChallengesManager::UpgradeMultiplier() {
  MetaHost* host = hub();
  if (!host || host->Record().scoreMultiplierLevel >= kMaxLevel) return;
  host->RaiseScoreMultiplierLevel();
  if (host->Record().scoreMultiplierLevel == kMaxLevel) {
    host->SetChallengeSlots(std::vector<std::string>(kSlots), std::vector<int>(kSlots, -1));
    host->SaveRecord();
  }
  host->PlayRewardSoundEffect();
  host->ScoreMultiplierPopupNotify();
}

void ChallengesManager::CompleteChallengeByButton(bool byAd) {
  const int slot = selectedChallengeButton;
  if (slot < 0 || slot >= kSlots || !IsSlotOpen(slot)) {
    selectedChallengeButton = -1;
    return;
  }
  if (byAd) setStatus(slot, -2);
  CompleteChallenge(std::string(SlotID(slot)));
  SetupChallenges();
  selectedChallengeButton = -1;
  if (MetaHost* host = hub()) host->SaveRecord();
}

}  // namespace velmora
