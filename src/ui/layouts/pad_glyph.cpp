/*
 * Sizes the disc from the label's font size and the letter from seven tenths of it, cut to a whole
 * number: a label of 44 gets a 44-unit disc and a letter of 30.
 */
#include "ui/layouts/pad_glyph.h"

namespace velmora::layout {

platform::Image* PadGlyph(Kit& kit, platform::Text& label) {
  const auto size = static_cast<float>(label.fontSize());
  platform::Image* disc =
      kit.image(label.gameObject(), "PadGlyph", At({0, 0}, {0, 0}, {size, size}), palette::kText, "Sprites/UI/Disc");
  disc->setRaycastTarget(false);
  platform::Text* letter = kit.text(disc->gameObject(), "Letter", Fill(0, 0, 0, 0), "", static_cast<int>(size * 0.7f),
                                    platform::TextAnchor::MiddleCenter, palette::kText);
  letter->setRaycastTarget(false);
  disc->gameObject()->setActive(false);
  return disc;
}

}  // namespace velmora::layout
