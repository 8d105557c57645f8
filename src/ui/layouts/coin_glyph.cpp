#include "ui/layouts/coin_glyph.h"

namespace velmora::layout {

platform::Image* CoinGlyph(Kit& kit, SceneObject* parent, const Place& place) {
  // White keeps the coin's own gold: any other colour multiplies it (dark made a black dot).
  platform::Image* coin = kit.image(parent, "CoinIcon", place, palette::kText, "Sprites/Icons/UI/Coin");
  coin->setOutline(kCoinRim);
  coin->setRaycastTarget(false);
  return coin;
}

}  // namespace velmora::layout
