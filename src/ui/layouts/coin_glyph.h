#pragma once
// The coin beside a price: the interface's own gold coin, never tinted by the button it sits
// on, with a thin dark-gold rim so it stands apart from an amber button.

#include "ui/layouts/layout_kit.h"

namespace velmora::layout {

inline constexpr Color kCoinRim{0.42f, 0.24f, 0.02f, 0.9f};

// An image named "CoinIcon" drawn as the coin, taking no clicks.
platform::Image* CoinGlyph(Kit& kit, SceneObject* parent, const Place& place);

}  // namespace velmora::layout
