#pragma once
// The dots under a paged panel: one per page of a holder, the current page's lit and wider.
// They follow the holder every frame (whoever turned the page) and hide while the holder is
// hidden (the tutorial's welcome and closing pages).

#include <vector>

#include "platform/core/math.h"
#include "platform/engine.h"

namespace platform {
class Image;
}

namespace velmora {

class PageDots : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> holder;
  std::vector<platform::Ref<platform::Image>> dots;  // one per page, in order
  platform::Color lit{1.0f, 0.706f, 0.235f, 1};
  platform::Color unlit{1, 1, 1, 0.3f};
  float size = 22;     // layout units, an unlit dot's side
  float litWidth = 48;

  void Start() override { Refresh(); }
  void Update() override { Refresh(); }
  // Matches the dots to the holder now. The lit dot's index, or -1 while they are hidden.
  int Refresh();
};

}  // namespace velmora
