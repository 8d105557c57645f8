#pragma once
// The small vocabulary the screen layouts are written in: a place in the parent rectangle, and
// makers for layers, panels, labels, icons and buttons in the game's one visual language
// (dark grey panel bodies with rounded corners, white text, one amber accent).
//
//   Kit kit(engine, ui);
//   SceneObject* layer = kit.layer("ShopMenuCanvas", Order::Menus);
//   SceneObject* menu = kit.panel(layer, "ShopMenu", Centre({0, -90}, {1004.695f, 1658.686f}));
//   kit.title(menu, "Title", Top(grid::kTitleTop, {800, 110}), "Shop");
//   kit.button(menu, "Close", TopRight({-grid::kCorner, -grid::kCorner}, {110, 110}), "X", "_CloseShop", Look::Plain);
//
// Positions are layout units; y grows upwards, so Top(48, ...) stands 48 units below the top.
// Gaps, paddings and margins are whole steps of the spacing grid (grid::Steps).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace platform {
class Engine;
class Font;
}  // namespace platform

namespace velmora {

class UIManager;

namespace layout {

using platform::Color;
using platform::SceneObject;
using platform::Vector2;

// The spacing grid: every gap, padding and margin is a whole number of 8-unit steps (the sizes
// of controls are not). The named steps are those every panel shares.
namespace grid {
inline constexpr float kStep = 8;
constexpr float Steps(float n) { return n * kStep; }
inline constexpr float kInset = Steps(2);     // 16: a label inside its control
inline constexpr float kCorner = Steps(4);    // 32: a close button or corner panel from its corner
inline constexpr float kTitleTop = Steps(6);  // 48: a panel's title below its top edge
inline constexpr float kSide = Steps(8);      // 64: a panel's content in from its sides
inline constexpr float kBottom = Steps(8);    // 64: a panel's last row of buttons above its bottom
inline constexpr float kBodyTop = Steps(25);  // 200: a panel's content below its top edge (under the title)
}  // namespace grid

struct Place {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 position{0, 0};
  Vector2 size{100, 100};
};

// The root canvas an object is drawn on (null for none).
SceneObject* LayerOf(SceneObject* object);

// Pinned to a point of the parent (fractions), the element's centre `offset` from it.
inline Place At(Vector2 anchor, Vector2 offset, Vector2 size) { return {anchor, anchor, {0.5f, 0.5f}, offset, size}; }
inline Place Centre(Vector2 offset, Vector2 size) { return At({0.5f, 0.5f}, offset, size); }
// The top edge `down` units below the parent's top, centred (plus x).
inline Place Top(float down, Vector2 size, float x = 0) { return {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {x, -down}, size}; }
inline Place Bottom(float up, Vector2 size, float x = 0) { return {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {x, up}, size}; }
inline Place TopLeft(Vector2 offset, Vector2 size) { return {{0, 1}, {0, 1}, {0, 1}, offset, size}; }
inline Place TopRight(Vector2 offset, Vector2 size) { return {{1, 1}, {1, 1}, {1, 1}, offset, size}; }
// Stretched over the parent, inset by the margins (left, right, top, bottom).
inline Place Fill(float left = 0, float right = 0, float top = 0, float bottom = 0) {
  Place p{{0, 0}, {1, 1}, {0.5f, 0.5f}, {(left - right) * 0.5f, (bottom - top) * 0.5f}, {-(left + right), -(top + bottom)}};
  return p;
}
// A band across the parent's width, its top edge `down` below the parent's top.
inline Place Band(float down, float height, float inset = 0) {
  return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -down}, {-2 * inset, height}};
}

// Panels in a wide window. The layers keep their heights in layout units, so a unit is about a
// third of a pixel on a window 540 pixels high: the panels take the width instead, and their
// rows and controls are drawn larger (the factors below) to stay readable and easy to press.
namespace landscape {
inline constexpr Vector2 kPanel{2400, 1150};      // on the layers 1600 units high
inline constexpr Vector2 kTallPanel{2700, 1720};  // the shop and the challenges (1800 high)
inline constexpr float kRow = 1.2f;               // a row of a list
inline constexpr float kControl = 1.35f;          // a button, a switch row, a close button
inline constexpr float kTallLayer = 1.6f;         // the parts of the panels on the 1800-unit layers
// The shop and the challenges stand against the right edge, as far in as the currency strip
// (its corner margin on a 1400-unit layer), so the strip sits on the panel's corner.
inline constexpr Vector2 kTallPanelPosition{-grid::kCorner * 1800.0f / 1400.0f, 0};
}  // namespace landscape

// A panel's close button, in its top right corner.
inline Place CloseCorner() { return TopRight({-grid::kCorner, -grid::kCorner}, {110, 110}); }
// In the top left corner: in landscape the currency strip stands over the shop's and the
// challenges' top right corner.
inline Place CloseCornerLeft() { return TopLeft({grid::kCorner, -grid::kCorner}, {110, 110}); }

namespace palette {
inline constexpr Color kPanel{25 / 255.0f, 25 / 255.0f, 25 / 255.0f, 1};
inline constexpr Color kRow{48 / 255.0f, 48 / 255.0f, 52 / 255.0f, 1};
inline constexpr Color kAccent{1.0f, 0.706f, 0.235f, 1};  // amber #FFB43C
inline constexpr Color kText{1, 1, 1, 1};
inline constexpr Color kDim{0.72f, 0.72f, 0.75f, 1};
inline constexpr Color kDark{0.08f, 0.08f, 0.09f, 1};
inline constexpr Color kClear{0, 0, 0, 0};
// Behind a label drawn straight over the corridor: keeps white text legible on pale skies.
inline constexpr Color kBacking{25 / 255.0f, 25 / 255.0f, 25 / 255.0f, 0.85f};
// The outline of labels and icons drawn straight over the corridor: they read on any block,
// sky or glow.
inline constexpr Color kHalo{0.04f, 0.04f, 0.05f, 0.8f};
}  // namespace palette

// The face of titles: a display face from a Debian font package, found as DejaVu Sans is
// (beside the program, its fonts/ folder, the assets' Fonts/, then the package's folder).
struct FaceFile {
  std::string_view file;
  std::string_view folder;
  std::string_view package;
};
inline constexpr FaceFile kDisplayFace{"LeagueSpartan-Bold.otf", "/usr/share/fonts/opentype/league-spartan",
                                       "fonts-league-spartan"};
// The face, or null after one log line saying titles fall back to DejaVu Sans.
std::shared_ptr<const platform::Font> LoadFace(const FaceFile& face);
// kDisplayFace, loaded once for the program.
std::shared_ptr<const platform::Font> DisplayFace();

// Text sizes readable at both reference resolutions.
namespace size {
inline constexpr int kHuge = 150;
inline constexpr int kTitle = 72;
inline constexpr int kHeading = 54;
inline constexpr int kBody = 40;
inline constexpr int kSmall = 32;
}  // namespace size

// Draw order of the screen layers (higher on top).
namespace order {
inline constexpr int kMain = 0;
inline constexpr int kHUD = 5;
inline constexpr int kEndScreen = 10;
inline constexpr int kMenus = 20;
inline constexpr int kSubMenus = 30;
inline constexpr int kCurrency = 40;
inline constexpr int kFirstRun = 50;
inline constexpr int kNotification = 60;
inline constexpr int kExit = 70;
inline constexpr int kPopups = 80;
}  // namespace order

enum class Look { Accent, Plain, Clear };

// Where the keys' focus starts when the button's screen opens.
inline platform::Button* FirstFocus(platform::Button* button) {
  button->setFirstFocus(true);
  return button;
}

// The drawn icons of the menu's buttons (layout_kit_icons.cpp).
enum class Pictogram { Profile, Shop, Challenges, Settings, Leaderboards, Achievements };

class Kit {
 public:
  Kit(platform::Engine& engine, UIManager& ui) : engine_(engine), ui_(ui) {}

  UIManager& ui() { return ui_; }
  platform::Engine& engine() { return engine_; }

  // A root canvas (scaled to keep its whole reference rectangle on screen), inactive until its
  // section opens. With a backdrop, child 0 is a full-screen black image at opacity 0.
  SceneObject* layer(std::string name, int sortingOrder, bool backdrop = true);
  // Puts an element made before at another place in its parent.
  static void relocate(SceneObject* object, const Place& place);
  // An empty rectangle.
  SceneObject* node(SceneObject* parent, std::string name, const Place& place);
  platform::Image* image(SceneObject* parent, std::string name, const Place& place, Color color,
                         std::string sprite = {});
  // A dialog body: rounded, dark grey, taking the clicks that land on it.
  SceneObject* panel(SceneObject* parent, std::string name, const Place& place);
  // The layout units a layer keeps on screen when the player enlarges the interface (a panel
  // made on the layer sets it to what that panel needs; this overrides it).
  void keepOnScreen(SceneObject* layer, Vector2 units);
  // A larger interface than fits scrolls a layer; one that stands over others (the counters,
  // the popups) or is read during a run (the HUD) instead grows only as far as it fits.
  void neverScrolls(SceneObject* layer);
  // The image a main-menu section folds into (its last child): hidden while the menu is open.
  void cover(SceneObject* menu);
  platform::Text* text(SceneObject* parent, std::string name, const Place& place, std::string text, int fontSize,
                       platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter,
                       Color color = palette::kText);
  // A screen's or panel's title, centred, in the display face (DisplayFace; DejaVu Sans without it).
  platform::Text* title(SceneObject* parent, std::string name, const Place& place, std::string text,
                        int fontSize = size::kTitle, Color color = palette::kText);
  // Several lines wrapped in their rectangle, upper left.
  platform::Text* paragraph(SceneObject* parent, std::string name, const Place& place, std::string text,
                            int fontSize = size::kBody);
  // A button with an image; with a label, the label is its child 0. `handler` names the game
  // flow's handler the scene binds it to (empty: bound elsewhere).
  platform::Button* button(SceneObject* parent, std::string name, const Place& place, std::string label,
                           std::string_view handler, Look look = Look::Accent, int fontSize = size::kBody);
  void bind(std::string_view handler, platform::Button* button);

  // A wide window is no tall one shrunk: in landscape `object` stands at `place`, drawn
  // `scale` times the size of its rectangle (so its texts and controls grow with it), and in
  // portrait where it was made. UIManager's applyLayout switches between the two. A button is
  // sized up with its parts as they are now (call this once they are made); anything else is
  // scaled, so parts added later grow too.
  void landscape(SceneObject* object, const Place& place, float scale = 1);
  // A label's size in landscape (its best-fit range moves with it); portrait keeps the size made.
  void landscapeFont(platform::Text* text, int fontSize);
  // Anything else an orientation changes (true: landscape), for what stands on the layer of
  // `on` (null: on every layer).
  void onOrientation(std::function<void(bool)> arrange, SceneObject* on = nullptr);
  // A pictogram drawn from the interface's shapes in `color`, filling the square of `place`
  // (its parts take no clicks, so a button under it still does).
  SceneObject* icon(SceneObject* parent, std::string name, const Place& place, Pictogram pictogram,
                    Color color = palette::kAccent);

 private:
  platform::Engine& engine_;
  UIManager& ui_;
};

}  // namespace layout
}  // namespace velmora
