#include "flow/android_manager.h"

#include "platform/audio/audio_system.h"

namespace velmora {

AndroidManager::HapticFeedbackManager::HapticFeedbackManager() = default;

bool AndroidManager::HapticFeedbackManager::Execute() { return platform::Haptics::hapticTick(); }

void AndroidManager::Awake() {
  if (registerInstance(this, platform::DuplicatePolicy::DestroyObject)) gameObject()->dontDestroyOnLoad();
}

bool AndroidManager::HapticFeedback() {
  if (!mHapticFeedbackManager) mHapticFeedbackManager = std::make_unique<HapticFeedbackManager>();
  return mHapticFeedbackManager->Execute();
}

}  // namespace velmora
