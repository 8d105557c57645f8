/*
 * Builds and tears down a modal panel that lists best results and achievements in a scrolling
 * column. open() removes any earlier panel, creates the whole object tree from the content it is
 * given, lays it out and then records the panel in instance(). The other static calls go through
 * current(), which treats a panel being destroyed as already closed. label() finds texts by the
 * object names that open() assigns, so the two must change together.
 */
#include "platform/ui/game_service_panel.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_helpers.h"

namespace platform {

namespace {

constexpr int kSortingOrder = 1000;  // above every layer of the game
// In layout units; headings and rows share it.
constexpr float kRowHeight = 96;
constexpr Color kBackdrop{0, 0, 0, 0.6f};
constexpr Color kWindow{0.12f, 0.13f, 0.18f, 1};
constexpr Color kRow{1, 1, 1, 0.06f};
constexpr Color kButton{0.25f, 0.45f, 0.85f, 1};
constexpr Color kUnlocked{1, 0.78f, 0.2f, 1};
constexpr Color kLocked{0.45f, 0.45f, 0.5f, 1};

// Where the anchors differ on an axis, size is added to the span between them, so a negative size
// insets the rectangle. The defaults give a centred 100 × 100 box.
struct Place {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 position{0, 0};
  Vector2 size{100, 100};
};

RectTransform& makeRect(Engine& e, const std::string& name, Transform* parent, const Place& p) {
  SceneObject* o = e.createObject(name, parent);
  RectTransform& rt = RectTransform::of(*o);
  rt.setAnchors(p.anchorMin, p.anchorMax);
  rt.setPivot(p.pivot);
  rt.setSizeDelta(p.size);
  rt.setAnchoredPosition(p.position);
  return rt;
}

// Anchors on the parent's corners with no extra size: the rectangle follows the parent's.
const Place kFill{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

Image& makeImage(Engine& e, const std::string& name, Transform* parent, const Place& p, Color color) {
  Image* image = makeRect(e, name, parent, p).gameObject()->addComponent<Image>();
  image->setColor(color);
  return *image;
}

Text& makeText(Engine& e, const std::string& name, Transform* parent, const Place& p, std::string text, int size,
               TextAnchor alignment, Color color = Color::white()) {
  Text* label = makeRect(e, name, parent, p).gameObject()->addComponent<Text>();
  label->setText(std::move(text));
  label->setFontSize(size);
  label->setAlignment(alignment);
  label->setColor(color);
  // Keeps a label from taking pointer hits meant for what lies under it, such as the close
  // button's image.
  label->setRaycastTarget(false);
  return *label;
}

// Gives the column's layout a preferred height to read; the width is left to the column.
void fixHeight(RectTransform& row, float height) {
  row.gameObject()->addComponent<LayoutElement>()->setPreferredSize({-1, height});
}

// The left and right parts of a row: a title and a value or state.
constexpr Place kRowTitle{{0, 0}, {0.62f, 1}, {0, 0.5f}, {24, 0}, {-24, 0}};
// The icon spans 24 to 84 from the left, so the title starts at 104, 20 units after it, and still
// ends at 62% of the row.
constexpr Place kRowTitleAfterIcon{{0, 0}, {0.62f, 1}, {0, 0.5f}, {104, 0}, {-104, 0}};
// Hangs from the right edge with a 24 unit margin. In a row 880 wide it spans 545.6 to 856,
// starting where the title's rectangle ends.
constexpr Place kRowValue{{0.62f, 0}, {1, 1}, {1, 0.5f}, {-24, 0}, {-24, 0}};

}  // namespace

// One shared reference, constructed on first use. Read it through current(), which also checks for
// pending destruction.
Ref<GameServicePanel>& GameServicePanel::instance() {
  static Ref<GameServicePanel> panel;
  return panel;
}

// A date on a locked achievement is ignored.
std::string GameServicePanel::stateText(const GameServicePanelContent::Achievement& a) {
  if (!a.unlocked) return "Locked";
  return a.date.empty() ? "Unlocked" : "Unlocked " + a.date;
}

// The content is read during the call to fill the labels; later changes to it need another open().
GameServicePanel* GameServicePanel::open(Engine& e, const GameServicePanelContent& content) {
  if (GameServicePanel* old = current()) e.detachAndDestroy(old->gameObject());

  e.beginCreation();
  SceneObject* root = e.createObject("GameServicePanel");
  root->dontDestroyOnLoad();
  Canvas* canvas = root->addComponent<Canvas>();
  canvas->setSortingOrder(kSortingOrder);
  // Expand: the whole reference rectangle stays on screen in either orientation.
  canvas->setScreenMatchMode(ScreenMatchMode::Expand);
  // On a 1920 × 1080 screen the ratios are 1.78 and 0.5625. Expand takes 0.5625, so at interface
  // scale 1 the 960 × 1600 window covers 540 × 900 pixels.
  canvas->setReferenceResolution({1080, 1920});
  auto* panel = root->addComponent<GameServicePanel>();
  Transform* top = &root->transform();

  makeImage(e, "Backdrop", top, kFill, kBackdrop);  // takes the pointer off the game
  // Created after the backdrop because later siblings are drawn on top.
  Transform* window = &makeImage(e, "Window", top, {.size = {960, 1600}}, kWindow).transform();
  makeText(e, "Title", window, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 100}}, content.heading, 64,
           TextAnchor::MiddleCenter);

  Image& closeImage = makeImage(e, "CloseButton", window, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {360, 120}}, kButton);
  Button* closeButton = closeImage.gameObject()->addComponent<Button>();
  // The listener captures nothing and looks the panel up when clicked, so it holds no pointer to
  // this one.
  closeButton->onClick.addListener([] { GameServicePanel::close(); });
  makeText(e, "Label", &closeImage.transform(), kFill, "Close", 48, TextAnchor::MiddleCenter);

  // The list between the title and the button; it scrolls when the rows do not fit.
  RectTransform& list = makeRect(e, "List", window, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 10}, {-80, -380}});
  ScrollRect* scroll = list.gameObject()->addComponent<ScrollRect>();
  Image& viewportImage = makeImage(e, "Viewport", &list.transform(), kFill, Color::clear());
  viewportImage.gameObject()->addComponent<RectMask2D>();
  // Anchored and pivoted at the top edge with no height of its own, so it grows downwards as the
  // fitter sets its height.
  RectTransform& rows = makeRect(e, "Content", &viewportImage.transform(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
  auto* column = rows.gameObject()->addComponent<VerticalLayoutGroup>();
  column->setSpacing(12);
  column->setChildControlSize(true, true);
  column->setChildForceExpand(true, false);
  // n children need 96n + 12(n - 1) units: 11 take 1176 and fit the 1220 viewport, 12 take 1284
  // and scroll. Both headings count as children.
  rows.gameObject()->addComponent<ContentSizeFitter>()->setVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  scroll->setViewport(&viewportImage.rectTransform());
  scroll->setContent(&rows);
  scroll->setHorizontal(false);
  scroll->setMovementType(MovementType::Clamped);
  Transform* body = &rows.transform();

  fixHeight(makeText(e, "BestsHeading", body, {}, content.bestsHeading, 48, TextAnchor::MiddleLeft).rectTransform(),
            kRowHeight);
  for (size_t i = 0; i < content.bests.size(); ++i) {
    const auto& best = content.bests[i];
    // The index in the name is what label() callers use, as in "Best_0" with part "Value".
    Image& row = makeImage(e, "Best_" + std::to_string(i), body, {}, kRow);
    fixHeight(row.rectTransform(), kRowHeight);
    makeText(e, "Title", &row.transform(), kRowTitle, best.title, 40, TextAnchor::MiddleLeft);
    makeText(e, "Value", &row.transform(), kRowValue, best.value, 40, TextAnchor::MiddleRight);
  }
  fixHeight(makeText(e, "AchievementsHeading", body, {}, content.achievementsHeading, 48, TextAnchor::MiddleLeft)
                .rectTransform(),
            kRowHeight);
  for (size_t i = 0; i < content.achievements.size(); ++i) {
    const auto& a = content.achievements[i];
    Image& row = makeImage(e, "Achievement_" + std::to_string(i), body, {}, kRow);
    fixHeight(row.rectTransform(), kRowHeight);
    makeImage(e, "Icon", &row.transform(), {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {24, 0}, {60, 60}},
              a.unlocked ? kUnlocked : kLocked);
    makeText(e, "Title", &row.transform(), kRowTitleAfterIcon, a.title, 40, TextAnchor::MiddleLeft);
    makeText(e, "State", &row.transform(), kRowValue, stateText(a), 36, TextAnchor::MiddleRight,
             a.unlocked ? kUnlocked : kLocked);
  }
  e.endCreation();

  // Runs after all rows exist, so their sizes and the content height are worked out before open()
  // returns.
  LayoutRebuilder::forceRebuildLayoutImmediate(rows);
  instance() = panel;
  return panel;
}

// Does nothing when no panel is open, so a repeated call is harmless.
void GameServicePanel::close() {
  if (GameServicePanel* panel = current()) Destroy(panel->gameObject());
}

bool GameServicePanel::isOpen() { return current() != nullptr; }

// The reference can still yield a panel whose destruction is pending, so both the component and
// its object are checked.
GameServicePanel* GameServicePanel::current() {
  GameServicePanel* panel = instance().get();
  if (!panel || panel->isDestroying() || panel->gameObject()->isDestroying()) return nullptr;
  return panel;
}

// An empty part asks for the row object's own text, which suits the headings. A missing path, or
// an object without a Text such as a row's image, gives nullptr.
const Text* GameServicePanel::label(const std::string& rowName, const std::string& part) const {
  std::string path = "Window/List/Viewport/Content/" + rowName;
  if (!part.empty()) path += "/" + part;
  Transform* t = FindByPath(transform(), path);
  return t ? t->gameObject()->getComponent<Text>() : nullptr;
}

}  // namespace platform
