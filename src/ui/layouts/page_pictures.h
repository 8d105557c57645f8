#pragma once
// The small drawn scene at the top of each tutorial and help page: what the page teaches,
// made of the interface's own pictures (blocks, the avatar, pickups, keys, a challenge list).

#include <string_view>

#include "ui/layouts/layout_kit.h"

namespace velmora::layout {

enum class PagePicture { Flying, Pickups, Continues, Challenges, Scoring, PowerUps, ShopAndChallenges };

// Fills `area` (an empty rectangle about 880 x 460 units) with the picture.
void DrawPagePicture(Kit& kit, SceneObject* area, PagePicture picture);

// The page dots under a holder of pages, in a row centred at `place`; they follow the page.
void AddPageDots(Kit& kit, SceneObject* parent, SceneObject* holder, const Place& place);

}  // namespace velmora::layout
