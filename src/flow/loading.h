#pragma once
// The loading scene's bar: it fills over fillDuration seconds and shows its percentage, while
// the main scene loads in the background after loadDelay seconds. The bar is a timed
// animation, not a measure of the load: the switch happens when the load completes.

#include <string>

#include "platform/engine.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace velmora {

class Loading : public platform::Component {
 public:
  platform::Ref<platform::Image> bar;
  platform::Ref<platform::Text> barText;
  std::string sceneName = "Main";
  int loadDelay = 1;          // whole seconds before the load starts
  float fillDuration = 2;     // seconds for the bar to fill
  float fillAmount = 0;
  float fillSpeed = 0;        // fill per second

  void Start() override;
  void Update() override;

  platform::Routine Load();
  platform::Routine FillImage();

  // The label for a fill of 0..1: the nearest whole percentage, no digits at all for 0.
  static std::string PercentText(float fill);

 private:
  int shownPercent_ = -1;  // the label is rewritten only when the figure changes
};

}  // namespace velmora
