/*
 * Composes each page picture from flat images and short labels, placed by fixed offsets from the
 * middle of the area. DrawPagePicture picks one drawing function, and those build their scenes
 * through a few shared helpers. Backings are created before the icons and captions that lie on
 * them, so the order of the calls matters. AddPageDots works apart from the pictures: it makes one
 * dot for each child the holder has at that moment, so the pages must be built first.
 */
#include "ui/layouts/page_pictures.h"

#include <string>

#include "data/content_paths.h"
#include "ui/page_dots.h"

namespace velmora::layout {

namespace {

constexpr Color kBlock{0.42f, 0.50f, 0.64f, 1};
constexpr Color kBlockShade{0.32f, 0.38f, 0.50f, 1};
constexpr Color kFaint{1, 1, 1, 0.22f};

platform::Image* Pic(Kit& kit, SceneObject* parent, const char* name, Vector2 at, Vector2 size, Color color,
                     std::string sprite = {}, float degrees = 0) {
  platform::Image* img = kit.image(parent, name, Centre(at, size), color, std::move(sprite));
  // The images take no raycasts, so a picture does not catch presses meant for the page beneath.
  img->setRaycastTarget(false);
  if (degrees != 0) img->gameObject()->transform().setLocalEulerAngles({0, 0, degrees});
  return img;
}

platform::Image* Rounded(Kit& kit, SceneObject* parent, const char* name, Vector2 at, Vector2 size, Color color) {
  platform::Image* img = Pic(kit, parent, name, at, size, color, "Sprites/UI/RoundedButton");
  // Slicing keeps the sprite's corners from stretching, since the same one serves tall blocks and
  // thin bars.
  img->setType(platform::ImageType::Sliced);
  return img;
}

void Label(Kit& kit, SceneObject* parent, const char* name, Vector2 at, std::string text, int size,
           Color color = palette::kDim) {
  kit.text(parent, name, Centre(at, {220, static_cast<float>(size) * 1.5f}), std::move(text), size,
           platform::TextAnchor::MiddleCenter, color);
}

// An arrow head pointing right (or up, turned by 90), from two short bars.
void Chevron(Kit& kit, SceneObject* parent, Vector2 at, float size, Color color, float degrees = 0) {
  SceneObject* c = kit.node(parent, "Arrow", Centre(at, {size, size}));
  // The turn is on the parent node, so both bars swing together. At size 60 they are 37.2 long,
  // sit 10.8 above and below the middle and tilt by 40 degrees, which makes their right ends meet
  // in a point.
  c->transform().setLocalEulerAngles({0, 0, degrees});
  Pic(kit, c, "Upper", {0, size * 0.18f}, {size * 0.62f, size * 0.16f}, color, {}, -40);
  Pic(kit, c, "Lower", {0, -size * 0.18f}, {size * 0.62f, size * 0.16f}, color, {}, 40);
}

// A stretch of corridor: blocks hanging from the top and standing on the bottom of the area.
void Corridor(Kit& kit, SceneObject* area) {
  constexpr float kUp[] = {120, 150, 70, 130, 95};
  constexpr float kDown[] = {90, 70, 80, 150, 110};
  for (int i = 0; i < 5; ++i) {
    // Columns stand 180 apart from -360 to 360. At 160 wide they leave gaps of 20 and reach the
    // area's sides at -440 and 440. Both height arrays need an entry for each column.
    const float x = -360 + 180 * static_cast<float>(i);
    // The centre lies half a height in from the edge, so blocks of any height touch 240 or -240: a
    // top block of 120 is centred at 180 and spans 120 to 240. The shades alternate by column and
    // are swapped between top and bottom.
    Rounded(kit, area, "BlockTop", {x, 240 - kUp[i] * 0.5f}, {160, kUp[i]}, i % 2 ? kBlock : kBlockShade);
    Rounded(kit, area, "BlockBottom", {x, -240 + kDown[i] * 0.5f}, {160, kDown[i]}, i % 2 ? kBlockShade : kBlock);
  }
}

void Flying(Kit& kit, SceneObject* area) {
  Corridor(kit, area);
  // The path the avatar took: a rising trail behind it.
  const Vector2 trail[] = {{-330, -110}, {-250, -92}, {-170, -66}, {-95, -34}};
  // The rings grow from 20 to 44 and their opacity rises from 0.25 to 0.70 towards the avatar.
  for (int i = 0; i < 4; ++i)
    Pic(kit, area, "Trail", trail[i], Vector2{20.0f + 8.0f * static_cast<float>(i)}, {1, 1, 1, 0.25f + 0.15f * static_cast<float>(i)},
        "Sprites/UI/Ring");
  // The middle column has the widest opening, from 170 down to -160. The avatar spans 75 to -55
  // and the arrow above it 80 to 140, so changing that column's heights can make them collide with
  // a block.
  Pic(kit, area, "Avatar", {0, 10}, {130, 130}, Color::white(), SkinIconPath("Comet"));
  Chevron(kit, area, {0, 110}, 60, palette::kAccent, 90);
  // The hold: a finger's ring pressed at the side.
  Pic(kit, area, "Hold", {300, -10}, {96, 96}, palette::kAccent, "Sprites/UI/Ring");
  Pic(kit, area, "Press", {300, -10}, {44, 44}, palette::kAccent, "Sprites/UI/Disc");
}

void Items(Kit& kit, SceneObject* area, std::initializer_list<std::pair<const char*, const char*>> items, float side) {
  // The width is shared evenly and the first item sits half a step in: five items are 176 apart,
  // from -352 to 352. The glow is 1.3 times `side`, so it must stay below the step to keep
  // neighbours apart.
  const float step = 880.0f / static_cast<float>(items.size());
  float x = -440 + step * 0.5f;
  for (const auto& [sprite, name] : items) {
    Pic(kit, area, "Glow", {x, 40}, {side * 1.3f, side * 1.3f}, {1, 1, 1, 0.06f}, "Sprites/UI/Disc");
    Pic(kit, area, name, {x, 40}, {side, side}, Color::white(), std::string("Sprites/Icons/UI/") + sprite);
    Label(kit, area, "Name", {x, 40 - side * 0.5f - 50}, name, size::kSmall, palette::kText);
    x += step;
  }
}

void Continues(Kit& kit, SceneObject* area) {
  // Each continue costs twice the keys of the one before.
  const char* counts[] = {"1", "2", "4"};
  for (int i = 0; i < 3; ++i) {
    const float x = -300 + 300 * static_cast<float>(i);
    Rounded(kit, area, "Cost", {x, 20}, {200, 200}, palette::kRow);
    Pic(kit, area, "Key", {x, 50}, {120, 120}, Color::white(), "Sprites/Icons/UI/Key");
    Label(kit, area, "Keys", {x, -45}, std::string("x") + counts[i], size::kHeading, palette::kAccent);
    // The arrow stands midway between two cards, at -150 and 150; the last card has none after it.
    if (i < 2) Chevron(kit, area, {x + 150, 20}, 56, palette::kDim);
  }
  Rounded(kit, area, "Countdown", {0, -170}, {520, 26}, palette::kRow);
  platform::Image* left = Rounded(kit, area, "Left", {0, -170}, {520, 26}, palette::kAccent);
  // This replaces the sliced type set by Rounded, because the fill amount applies to filled
  // images. At 0.6 the bar shows 312 of its 520 units over the full-length backing.
  left->setType(platform::ImageType::Filled);
  left->setFillMethod(platform::FillMethod::Horizontal);
  left->setFillAmount(0.6f);
}

// Rows are 100 high and go down by 120 from `top`, so three rows from 130 are centred at 130, 10
// and -110. The first `done` rows are ticked.
void ChallengeRows(Kit& kit, SceneObject* area, float top, int rows, int done) {
  for (int i = 0; i < rows; ++i) {
    const float y = top - 120 * static_cast<float>(i);
    Rounded(kit, area, "Challenge", {0, y}, {760, 100}, palette::kRow);
    const bool ticked = i < done;
    Pic(kit, area, "Box", {-320, y}, {60, 60}, ticked ? palette::kAccent : palette::kDim, ticked ? "Sprites/UI/Disc" : "Sprites/UI/Ring");
    if (ticked) Pic(kit, area, "Tick", {-320, y}, {40, 40}, palette::kDark, "Sprites/Icons/UI/Check");
    // Two bars stand in for the challenge's text. Their centres differ because their lengths do:
    // both start at -260.
    Rounded(kit, area, "Line", {-60, y + 14}, {400, 18}, ticked ? palette::kDim : kFaint);
    Rounded(kit, area, "Line", {-120, y - 16}, {280, 14}, kFaint);
    Pic(kit, area, "Reward", {310, y}, {56, 56}, Color::white(), "Sprites/Icons/UI/Coin");
  }
}

void Scoring(Kit& kit, SceneObject* area) {
  // Time in the air times the multiplier, and coins at the end.
  Pic(kit, area, "Clock", {-300, 20}, {150, 150}, palette::kText, "Sprites/UI/Ring");
  // The hands overlap at the ring's centre, (-300, 20): one spans 17 to 73 upwards, the other -304
  // to -260 across.
  Pic(kit, area, "Hand", {-300, 45}, {10, 56}, palette::kAccent);
  Pic(kit, area, "Hand", {-282, 20}, {44, 10}, palette::kAccent);
  Label(kit, area, "Times", {-150, 20}, "x", size::kTitle, palette::kText);
  Rounded(kit, area, "Multiplier", {0, 20}, {190, 110}, palette::kAccent);
  Label(kit, area, "Value", {0, 20}, "x1.2", size::kHeading, palette::kDark);
  Label(kit, area, "Equals", {150, 20}, "=", size::kTitle, palette::kText);
  Pic(kit, area, "Coin", {280, 40}, {120, 120}, Color::white(), "Sprites/Icons/UI/Coin");
  Pic(kit, area, "Coin", {320, -10}, {120, 120}, Color::white(), "Sprites/Icons/UI/Coin");
  Rounded(kit, area, "Run", {0, -170}, {760, 26}, palette::kRow);
  Pic(kit, area, "Avatar", {-200, -170}, {70, 70}, Color::white(), SkinIconPath("Comet"));
}

void ShopAndChallenges(Kit& kit, SceneObject* area) {
  Pic(kit, area, "Coin", {-330, 120}, {100, 100}, Color::white(), "Sprites/Icons/UI/Coin");
  Pic(kit, area, "Coin", {-300, 90}, {100, 100}, Color::white(), "Sprites/Icons/UI/Coin");
  Chevron(kit, area, {-170, 100}, 56, palette::kDim);
  const char* skins[] = {"Comet", "Firefly", "Prism"};
  for (int i = 0; i < 3; ++i) {
    const float x = -10 + 150 * static_cast<float>(i);
    Rounded(kit, area, "Tile", {x, 100}, {130, 130}, palette::kRow);
    Pic(kit, area, "Skin", {x, 100}, {110, 110}, Color::white(), SkinIconPath(skins[i]));
  }
  // A single finished row fills -20 to -120, between the skin tiles, which end at 35, and the
  // multiplier badge, which starts at -140.
  ChallengeRows(kit, area, -70, 1, 1);
  Rounded(kit, area, "Multiplier", {0, -175}, {170, 70}, palette::kAccent);
  Label(kit, area, "Value", {0, -175}, "x1.9", size::kBody, palette::kDark);
}

}  // namespace

void DrawPagePicture(Kit& kit, SceneObject* area, PagePicture picture) {
  // There is no default, so a new picture draws nothing until it gets a case here.
  switch (picture) {
    case PagePicture::Flying: Flying(kit, area); break;
    case PagePicture::Pickups:
      Items(kit, area, {{"Coin", "Coin"}, {"Key", "Key"}, {"Score2x", "2x"}, {"Shield", "Shield"}, {"Heart", "Heart"}}, 110);
      break;
    case PagePicture::Continues: Continues(kit, area); break;
    case PagePicture::Challenges: ChallengeRows(kit, area, 130, 3, 1); break;
    case PagePicture::Scoring: Scoring(kit, area); break;
    case PagePicture::PowerUps: Items(kit, area, {{"Score2x", "2x"}, {"Shield", "Shield"}, {"Heart", "Heart"}}, 150); break;
    case PagePicture::ShopAndChallenges: ShopAndChallenges(kit, area); break;
  }
}

void AddPageDots(Kit& kit, SceneObject* parent, SceneObject* holder, const Place& place) {
  SceneObject* row = kit.node(parent, "PageDots", place);
  auto* dots = row->addComponent<PageDots>();
  dots->holder = holder;
  const int pages = holder->transform().childCount();
  constexpr float kGap = 56;
  for (int i = 0; i < pages; ++i) {
    // Centres the row for any number of pages: two dots stand at -28 and 28, three at -56, 0 and
    // 56.
    const float x = (static_cast<float>(i) - static_cast<float>(pages - 1) * 0.5f) * kGap;
    platform::Image* dot = kit.image(row, "Dot" + std::to_string(i), Centre({x, 0}, {dots->size, dots->size}), dots->unlit,
                                     "Sprites/UI/RoundedButton");
    dot->setType(platform::ImageType::Sliced);
    dot->setRaycastTarget(false);
    dots->dots.push_back(dot);
  }
  dots->lit = palette::kAccent;
  // Refresh comes last, once the holder, the dots and the lit colour are all set.
  dots->Refresh();
}

}  // namespace velmora::layout
