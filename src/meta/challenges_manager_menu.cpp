#include "meta/challenges_manager.h"

#include <algorithm>

#include "data/player_data.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui/number_format.h"

namespace velmora {

namespace {

using platform::SceneObject;

void show(const platform::Ref<SceneObject>& object, bool active) {
  if (SceneObject* o = object.get()) o->setActive(active);
}

platform::Text* textOf(const platform::Ref<SceneObject>& object) {
  SceneObject* o = object.get();
  return o ? o->getComponent<platform::Text>() : nullptr;
}

SceneObject* childOf(SceneObject* object, int index) {
  if (!object) return nullptr;
  platform::Transform* child = object->transform().child(index);
  return child ? child->gameObject() : nullptr;
}

template <class T>
T* childComponent(SceneObject* object, int index) {
  SceneObject* child = childOf(object, index);
  return child ? child->getComponent<T>() : nullptr;
}

// The row's own object: the parent of its label.
SceneObject* rowRoot(const ChallengeSetUI& row) {
  platform::Text* label = row.challengeLabelTextUI.get();
  platform::Transform* parent = label ? label->transform().parent() : nullptr;
  return parent ? parent->gameObject() : nullptr;
}

const char* nounOf(CollectibleTypes type) {
  switch (type) {
    case CollectibleTypes::Score2x: return " 2x Powerups";
    case CollectibleTypes::CurrencyBundle: return " coins";
    case CollectibleTypes::KeysBundle: return " keys";
    case CollectibleTypes::ExtraLife: return " life Powerups";
    case CollectibleTypes::Shield: return " shield Powerups";
    default: return "";
  }
}

const char* modeName(GameMode mode) {
  switch (mode) {
    case GameMode::Easy: return "Easy";
    case GameMode::Normal: return "Normal";
    case GameMode::Hard: return "Hard";
  }
  return "";
}

}  // namespace

int ChallengesManager::PriceForLevel(int level) {
  if (level <= 3) return 100;
  if (level <= 6) return 200;
  return 300;
}

std::string ChallengesManager::ComposeChallengeText(const ChallengeSet& c) {
  std::string text;
  if (c.challengeType == ChallengeType::ScoreReach) {
    text = "Get a score of " + std::to_string(c.value);
  } else {
    text = "Collect " + std::to_string(c.value) + nounOf(c.collectibleType);
  }
  // Only coins count in every difficulty; every other challenge names its own.
  const bool everyMode = c.challengeType == ChallengeType::Collect && c.collectibleType == CollectibleTypes::CurrencyBundle;
  const std::string mode = modeName(c.difficultyType);
  if (!everyMode && !mode.empty()) text += " in " + mode + " Mode";
  return text;
}

void ChallengesManager::showFinishedView() {
  if (const PlayerData* r = record()) {
    if (platform::Text* label = scoreMultiplierLevelTextUI.get())
      label->setText("x" + std::to_string(r->scoreMultiplierLevel));
    // Two ways to get here: the top level, mostly long before the catalogue runs out, or
    // every challenge done below it. The texts say which.
    const bool topLevel = r->scoreMultiplierLevel >= kMaxLevel;
    if (platform::Text* heading = textOf(completedPlaceholder))
      heading->setText(topLevel ? "You have reached the top multiplier. Well flown!"
                                : "You have completed every challenge. Well flown!");
    const float multiplier = ScoreMultiplierFor(r->scoreMultiplierLevel);
    if (platform::Text* line = textOf(maxLevelReachedPlaceholder))
      line->setText("Every run scores x" + FormatOneDecimal(multiplier) + ".");
  }
  if (platform::Slider* progress = currentChallengeSetsProgress.get()) progress->gameObject()->setActive(false);
  show(challengesHolder, false);
  show(completedPlaceholder, true);
  show(maxLevelReachedPlaceholder, true);
}

void ChallengesManager::SetupChallengesMenuContent() {
  const PlayerData* r = record();
  if (!r) return;
  if (platform::Text* label = scoreMultiplierLevelTextUI.get()) label->setText("x" + std::to_string(r->scoreMultiplierLevel));
  show(completedPlaceholder, false);
  show(maxLevelReachedPlaceholder, false);
  platform::Slider* progress = currentChallengeSetsProgress.get();
  if (progress) progress->gameObject()->setActive(true);
  show(challengesHolder, true);

  const std::string price = std::to_string(PriceForLevel(r->scoreMultiplierLevel));
  for (const ChallengeSetUI& row : challengesUI) {
    if (auto* label = childComponent<platform::Text>(row.completeByCoinsButton.get(), 2)) label->setText(price);
    show(row.completeByCoinsButton, true);
    show(row.completeByAdButton, false);
  }

  int done = 0;
  for (int j = 0; j < kSlots && static_cast<size_t>(j) < challenges.size(); ++j) {
    const ChallengeSetUI& row = challengesUI[static_cast<size_t>(j)];
    SceneObject* root = rowRoot(row);
    // An empty slot, or one whose challenge the catalogue lacks, counts as done and shows no row.
    if (!IsSlotKnown(j)) {
      ++done;
      if (root) root->setActive(false);
      continue;
    }
    if (root) root->setActive(true);
    ChallengeSet& c = challenges[static_cast<size_t>(j)];
    if (IsSlotCompleted(j)) {
      ++done;
      if (platform::Text* fixed = row.challengestatusTextUIBased.get()) fixed->gameObject()->setActive(false);
      show(row.challengestatusSliderBased, false);
      show(row.completeByCoinsButton, false);
      show(row.completeByAdButton, false);
      show(row.completedButton, true);
    } else {
      show(row.completedButton, false);
      if (platform::Text* fixed = row.challengestatusTextUIBased.get()) fixed->gameObject()->setActive(c.inOneTurn);
      show(row.challengestatusSliderBased, !c.inOneTurn);
      if (c.challengeType == ChallengeType::Collect) {
        // Nothing counted yet (-1) reads as 0.
        const int counted = std::max(status(j), 0);
        SceneObject* widget = row.challengestatusSliderBased.get();
        if (auto* label = childComponent<platform::Text>(widget, 0))
          label->setText("Collected " + std::to_string(counted) + " of " + std::to_string(c.value));
        if (auto* bar = childComponent<platform::Slider>(widget, 1)) {
          bar->setMaxValue(static_cast<float>(c.value));
          bar->setValue(static_cast<float>(counted));
        }
      }
    }
    c.challengeDisplayText = ComposeChallengeText(c);
    if (platform::Text* label = row.challengeLabelTextUI.get()) label->setText(c.challengeDisplayText);
  }
  if (progress) progress->setValue(static_cast<float>(done));
}

// --- buttons --------------------------------------------------------------------------------

void ChallengesManager::CompleteWithCoins(int index) {
  MetaHost* host = hub();
  if (!host) return;
  SceneObject* button = index >= 0 && index < kSlots ? challengesUI[static_cast<size_t>(index)].completeByCoinsButton.get() : nullptr;
  // A second press on a slot already done (two presses in one frame, or the menu's close)
  // must not charge again.
  if (!IsSlotOpen(index)) {
    host->PlayUIDenySoundEffect();
    host->AnimateButtonShake(button);
    return;
  }
  if (!host->Spend(PriceForLevel(host->Record().scoreMultiplierLevel))) {
    host->PlayUIDenySoundEffect();
    host->AnimateButtonShake(button);
    host->WarningPopupNotify("You don't have enough coins");
    return;
  }
  selectedChallengeButton = index;
  host->UpdateCurrencyPanel();
  host->AnimateButtonCaller(button);
  CompleteChallengeByButton(false);
}

void ChallengesManager::CompleteWithAd(int index) {
  MetaHost* host = hub();
  if (!host) return;
  SceneObject* button = index >= 0 && index < kSlots ? challengesUI[static_cast<size_t>(index)].completeByAdButton.get() : nullptr;
  host->PlayUIDenySoundEffect();
  host->AnimateButtonShake(button);
  host->WarningPopupNotify("No Ads available right now...");
}

}  // namespace velmora
