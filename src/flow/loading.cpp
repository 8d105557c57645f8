#include "flow/loading.h"

#include <cmath>

#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace velmora {

void Loading::Start() {
  platform::Time::setTimeScale(1);
  startRoutine(Load());
  fillSpeed = fillDuration > 0 ? 1.0f / fillDuration : 1e9f;
  if (auto* image = bar.get()) image->setFillAmount(0);
  startRoutine(FillImage());
}

platform::Routine Loading::Load() {
  if (loadDelay > 0) co_await platform::WaitSeconds{static_cast<float>(loadDelay)};
  engine().scenes().loadSceneAsync(sceneName);
}

platform::Routine Loading::FillImage() {
  while (fillAmount < 1) {
    fillAmount += fillSpeed * platform::Time::deltaTime();
    if (auto* image = bar.get()) image->setFillAmount(std::fmin(std::fmax(fillAmount, 0.0f), 1.0f));
    co_await platform::NextFrame{};
  }
  if (auto* image = bar.get()) image->setFillAmount(1);
}

void Loading::Update() {
  const platform::Image* image = bar.get();
  platform::Text* label = barText.get();
  if (!image || !label) return;
  const auto percent = static_cast<int>(std::lround(image->fillAmount() * 100.0f));
  if (percent == shownPercent_) return;
  shownPercent_ = percent;
  label->setText(PercentText(image->fillAmount()));
}

std::string Loading::PercentText(float fill) {
  // The "###" pattern: rounded half away from zero, and a zero shows no digits.
  const long percent = std::lround(static_cast<double>(fill) * 100.0);
  return (percent == 0 ? std::string() : std::to_string(percent)) + "%";
}

}  // namespace velmora
