#pragma once
// A controller's face button as generic pads print it: a small disc in the button's colour
// with its letter, drawn over the letter of a control hint ("Press A to Start"). Built hidden
// as the label's child; ControlPrompts places, colours and shows it.

#include "ui/layouts/layout_kit.h"

namespace velmora::layout {

// An image named "PadGlyph" (a disc taking no clicks) with its letter as child 0.
platform::Image* PadGlyph(Kit& kit, platform::Text& label);

}  // namespace velmora::layout
