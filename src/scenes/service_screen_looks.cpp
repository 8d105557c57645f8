#include "scenes/service_screen_looks.h"

#include <string>

#include "meta/achievement_definitions.h"
#include "platform/core/engine.h"
#include "platform/ui/game_service_panel.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite_looks.h"
#include "platform/ui/text.h"
#include "ui/layouts/layout_kit.h"

namespace velmora {

namespace {

using platform::Color;
using platform::Engine;
using platform::Transform;
using platform::Vector2;
namespace palette = layout::palette;

constexpr std::string_view kAvatarSprite = "Sprites/Icons/Achievements/Avatar";
constexpr std::string_view kGreyAvatarSprite = "Sprites/Icons/Achievements/AvatarLocked";
constexpr Color kLockedMedal{0.30f, 0.30f, 0.33f, 1};
constexpr Color kLockedInk{0.58f, 0.58f, 0.62f, 1};

// A part of an icon: a picture centred at `offset` (fractions of the icon's side from its
// centre), `size` a fraction of the side, turned by `degrees`.
platform::Image& part(Engine& e, Transform& icon, const char* name, Vector2 offset, float size, Color color,
                      std::string_view sprite = {}, float degrees = 0) {
  platform::SceneObject* o = e.createObject(name, &icon);
  auto& rt = platform::RectTransform::of(*o);
  rt.setAnchors({0.5f + offset.x, 0.5f + offset.y}, {0.5f + offset.x, 0.5f + offset.y});
  const float side = platform::RectTransform::find(&icon)->rect().width;
  rt.setSizeDelta({side * size, side * size});
  rt.setAnchoredPosition({0, 0});
  if (degrees != 0) o->transform().setLocalEulerAngles({0, 0, degrees});
  auto* image = o->addComponent<platform::Image>();
  image->setColor(color);
  if (!sprite.empty()) image->setSprite(std::string(sprite));
  image->setRaycastTarget(false);
  return *image;
}

platform::Text& badgeText(Engine& e, Transform& badge, const std::string& value, Color ink) {
  platform::SceneObject* o = e.createObject("Label", &badge);
  auto& rt = platform::RectTransform::of(*o);
  rt.setAnchors({0, 0}, {1, 1});
  rt.setSizeDelta({0, 0});
  auto* text = o->addComponent<platform::Text>();
  text->setText(value);
  text->setFontSize(static_cast<int>(platform::RectTransform::find(&badge)->rect().height * 0.85f));
  text->setAlignment(platform::TextAnchor::MiddleCenter);
  text->setColor(ink);
  text->setRaycastTarget(false);
  return *text;
}

// Each goal's medal colour: amber for scores, sky for games, green for power-ups.
Color medalColour(AchievementGoal goal) {
  switch (goal) {
    case AchievementGoal::BestScore: return palette::kAccent;
    case AchievementGoal::GamesPlayed: return {0.36f, 0.68f, 1.0f, 1};
    case AchievementGoal::PowerupsPickedUp: return {0.36f, 0.82f, 0.52f, 1};
  }
  return palette::kAccent;
}

// A medal: the disc, a lighter ring inside it.
void medal(Engine& e, Transform& icon, Color colour, bool lit) {
  part(e, icon, "Medal", {0, 0}, 1.0f, colour, "Sprites/UI/Disc");
  part(e, icon, "Ring", {0, 0}, 0.86f, {1, 1, 1, lit ? 0.45f : 0.18f}, "Sprites/UI/Ring");
}

void achievementIcon(Engine& e, Transform& icon, const platform::GameServicePanelContent::Achievement& a) {
  const AchievementDefinition* d = FindAchievementDefinition(a.id);
  const AchievementGoal goal = d ? d->goal : AchievementGoal::BestScore;
  medal(e, icon, a.unlocked ? medalColour(goal) : kLockedMedal, a.unlocked);
  const Color ink = a.unlocked ? Color::white() : kLockedInk;
  const Vector2 mid{0, 0.06f};
  switch (goal) {
    case AchievementGoal::BestScore:  // a star of two turned squares
      part(e, icon, "Star", mid, 0.36f, ink, "Sprites/UI/Square");
      part(e, icon, "Star2", mid, 0.36f, ink, "Sprites/UI/Square", 45);
      break;
    case AchievementGoal::GamesPlayed:  // the avatar
      part(e, icon, "Avatar", mid, 0.46f, ink, a.unlocked ? kAvatarSprite : kGreyAvatarSprite);
      break;
    case AchievementGoal::PowerupsPickedUp:  // the shield
      part(e, icon, "Shield", mid, 0.48f, a.unlocked ? Color::white() : Color{0.42f, 0.42f, 0.42f, 1}, "Shield");
      break;
  }
  if (d) {
    platform::Image& badge = part(e, icon, "Badge", {0, -0.36f}, 0.34f, a.unlocked ? palette::kDark : palette::kPanel,
                                  "Sprites/UI/RoundedButton");
    badge.setType(platform::ImageType::Sliced);
    auto& rt = badge.rectTransform();
    // Wide enough for three digits at a size the smallest window still shows.
    rt.setSizeDelta({rt.sizeDelta().x * 2.0f, rt.sizeDelta().y});
    badgeText(e, badge.transform(), std::to_string(d->threshold), a.unlocked ? palette::kAccent : kLockedInk);
  }
  if (!a.unlocked) {
    part(e, icon, "LockBack", {0.36f, 0.36f}, 0.36f, palette::kPanel, "Sprites/UI/Disc");
    part(e, icon, "Lock", {0.36f, 0.37f}, 0.24f, kLockedInk, "Lock");
  }
}

// The leaderboards: a medal per difficulty, with one, two or three pips for Easy, Normal, Hard.
void bestIcon(Engine& e, Transform& icon, size_t index, const platform::GameServicePanelContent::Best& b) {
  constexpr Color kDifficulty[] = {{0.36f, 0.82f, 0.52f, 1}, palette::kAccent, {0.95f, 0.36f, 0.36f, 1}};
  const Color colour = kDifficulty[index % 3];
  medal(e, icon, b.hasScore ? colour : kLockedMedal, b.hasScore);
  const int pips = static_cast<int>(index % 3) + 1;
  for (int i = 0; i < pips; ++i) {
    const float x = (static_cast<float>(i) - static_cast<float>(pips - 1) * 0.5f) * 0.22f;
    part(e, icon, "Pip", {x, 0}, 0.17f, b.hasScore ? Color::white() : kLockedInk, "Sprites/UI/Disc");
  }
}

}  // namespace

void RegisterServiceScreenLooks() {
  using platform::SpriteLook;
  using platform::SpriteShape;
  platform::SpriteLooks::setPath("Sprites/UI/Disc", {SpriteShape::Disc});
  platform::SpriteLooks::setPath("Sprites/UI/Square", {SpriteShape::Rect, 4});
  platform::SpriteLooks::setPath(std::string(kAvatarSprite), {SpriteShape::Ball, 0, {0.55f, 0.85f, 1.0f, 1}});
  platform::SpriteLooks::setPath(std::string(kGreyAvatarSprite), {SpriteShape::Ball, 0, {0.8f, 0.8f, 0.82f, 1}});

  platform::GameServicePanelStyle s;
  s.backdrop = {0, 0, 0, 0.6f};
  s.window = palette::kPanel;
  s.windowSprite = "Sprites/UI/RoundedPanel";
  s.row = palette::kRow;
  s.lockedRow = {36 / 255.0f, 36 / 255.0f, 40 / 255.0f, 1};
  s.rowSprite = "Sprites/UI/RoundedButton";
  s.button = palette::kAccent;
  s.buttonText = palette::kDark;
  s.buttonSprite = "Sprites/UI/RoundedButton";
  s.text = palette::kText;
  s.dim = palette::kDim;
  s.accent = palette::kAccent;
  s.locked = {0.55f, 0.55f, 0.58f, 1};
  s.titleSize = layout::size::kTitle;
  if (auto face = layout::DisplayFace()) s.titleFont = face->label();  // the titles of every other screen
  s.headingSize = layout::size::kHeading;
  s.rowSize = layout::size::kBody;
  s.detailSize = layout::size::kSmall;
  s.achievementIcon = achievementIcon;
  s.bestIcon = bestIcon;
  platform::GameServicePanel::setStyle(std::move(s));
}

}  // namespace velmora
