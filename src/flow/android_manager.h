#pragma once
// The haptic tick of the phone, and its stand-in elsewhere. On Android the tick goes through
// the view the engine draws in; on the desktop it goes to the engine's haptics service
// (controller rumble where there is one, else nothing). A device without haptics, or a bridge
// that fails, answers false and nothing else happens. Survives scene loads.

#include <memory>

#include "platform/engine.h"

namespace velmora {

class AndroidManager : public platform::Component, public platform::Singleton<AndroidManager> {
 public:
  // The bridge to the platform's haptic feedback; made at the first tick and kept.
  class HapticFeedbackManager {
   public:
    // Android's HapticFeedbackConstants.VIRTUAL_KEY.
    int HapticFeedbackConstantsKey = 1;
    HapticFeedbackManager();
    // One tick; whether the device performed it.
    bool Execute();
  };

  static inline std::unique_ptr<HapticFeedbackManager> mHapticFeedbackManager;

  void Awake() override;

  // Performs one haptic tick; whether it was performed. Needs no instance.
  static bool HapticFeedback();
};

}  // namespace velmora
