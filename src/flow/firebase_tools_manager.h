#pragma once
// The analytics hook of the phone build: a surviving singleton that does nothing else here.

#include "platform/engine.h"

namespace velmora {

class FirebaseToolsManager : public platform::Component, public platform::Singleton<FirebaseToolsManager> {
 public:
  void Awake() override {
    if (registerInstance(this, platform::DuplicatePolicy::DestroyObject)) gameObject()->dontDestroyOnLoad();
  }
};

}  // namespace velmora
