#include "data/comfort_fields.h"

#include <array>

namespace velmora {

std::span<const ComfortField> ComfortFields() {
  using C = ComfortSettings;
  static constexpr std::array fields = {
      ComfortField{prefs::reducedFlashing, &C::reducedFlashing},
      ComfortField{prefs::palette, &C::palette},
      ComfortField{prefs::screenShake, &C::screenShake},
      ComfortField{prefs::interfaceScale, &C::interfaceScale, C::kMinScale, C::kMaxScale},
      ComfortField{prefs::musicVolume, &C::musicVolume, 0, C::kMaxVolume},
      ComfortField{prefs::effectsVolume, &C::effectsVolume, 0, C::kMaxVolume},
  };
  return fields;
}

}  // namespace velmora
