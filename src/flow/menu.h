#pragma once
// A control's way to the main scene: NextScene loads it at once (not in the background).

#include <string_view>

#include "platform/engine.h"

namespace velmora {

class menu : public platform::Component {
 public:
  // By name: the main scene's build index depends on the scene list (the program's or a test's).
  static constexpr std::string_view kNextScene = "Main";

  void NextScene();
};

}  // namespace velmora
