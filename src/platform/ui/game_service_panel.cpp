#include "platform/ui/game_service_panel.h"

#include <algorithm>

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
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

constexpr int kSortingOrder = 1000;  // above every layer of the game
constexpr float kHeadingHeight = 80;
constexpr float kBestHeight = 150;
constexpr float kBoardHeadingHeight = 110;
constexpr float kBoardRowHeight = 76;
constexpr float kAchievementHeight = 150;
constexpr float kIconMargin = 12;
constexpr float kSpacing = 10;
constexpr float kListTop = 220;     // below the title, its rule and the summary
constexpr float kListBottom = 180;  // above the close button
constexpr float kMinWindowHeight = 760;
constexpr float kMaxWindowHeight = 1600;
constexpr float kWindowWidth = 960;
constexpr float kScreenMargin = 60;
// On a wide screen the achievements stand in two columns under a wider window, with the close
// button in its top right corner: a window half as tall is drawn larger.
constexpr float kWideWindowWidth = 1940;
constexpr float kWideListTop = 230;
constexpr float kWideListBottom = 40;
constexpr int kWideColumns = 2;
constexpr float kWideBestsWidth = 1400;  // the bests' rows, wider on a wide screen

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

Image& makeImage(Engine& e, const std::string& name, Transform* parent, const Place& p, Color color,
                 const std::string& sprite = {}) {
  Image* image = makeRect(e, name, parent, p).gameObject()->addComponent<Image>();
  image->setColor(color);
  if (!sprite.empty()) {
    image->setSprite(sprite);
    image->setType(ImageType::Sliced);
  }
  return *image;
}

Text& makeText(Engine& e, const std::string& name, Transform* parent, const Place& p, std::string text, int size,
               TextAnchor alignment, Color color) {
  Text* label = makeRect(e, name, parent, p).gameObject()->addComponent<Text>();
  label->setText(std::move(text));
  label->setFontSize(size);
  label->setAlignment(alignment);
  label->setColor(color);
  label->setRaycastTarget(false);
  return *label;
}

// Gives the column's layout a preferred height to read; the width is left to the column.
void fixHeight(RectTransform& row, float height) {
  row.gameObject()->addComponent<LayoutElement>()->setPreferredSize({-1, height});
}

// The square on a row's left where its icon goes.
Place iconPlace(float rowHeight) {
  const float side = rowHeight - 2 * kIconMargin;
  return {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {side, side}};
}

// The parts of a best's row right of its icon: its title, and its value on the right.
Place titlePlace(float rowHeight) {
  const float left = 20 + rowHeight - 2 * kIconMargin + 24;
  return {{0, 0}, {0.6f, 1}, {0, 0.5f}, {left, 0}, {-left, 0}};
}
constexpr Place kRowValue{{0.6f, 0}, {1, 1}, {1, 0.5f}, {-28, 0}, {-28, 0}};

// An achievement's lines right of its icon, one under the other across the row: the title,
// what earns it, and its state (the title and the state alone without a goal).
Place achievementLine(float rowHeight, float bottom, float top) {
  const float left = 20 + rowHeight - 2 * kIconMargin + 24;
  return {{0, bottom}, {1, top}, {0, 0.5f}, {left, 0}, {-left - 24, 0}};
}

void defaultAchievementIcon(Engine& e, Transform& icon, const GameServicePanelContent::Achievement& a) {
  const GameServicePanelStyle& s = GameServicePanel::style();
  makeImage(e, "Disc", &icon, kFill, a.unlocked ? s.accent : s.locked).setRaycastTarget(false);
}

void defaultBestIcon(Engine& e, Transform& icon, size_t, const GameServicePanelContent::Best& b) {
  const GameServicePanelStyle& s = GameServicePanel::style();
  makeImage(e, "Disc", &icon, kFill, b.hasScore ? s.accent : s.locked).setRaycastTarget(false);
}

}  // namespace

// One shared reference, constructed on first use. Read it through current(), which also checks for
// pending destruction.
Ref<GameServicePanel>& GameServicePanel::instance() {
  static Ref<GameServicePanel> panel;
  return panel;
}

GameServicePanelStyle& GameServicePanel::mutableStyle() {
  static GameServicePanelStyle style;
  return style;
}

void GameServicePanel::setStyle(GameServicePanelStyle style) { mutableStyle() = std::move(style); }
void GameServicePanel::resetStyle() { mutableStyle() = GameServicePanelStyle{}; }
const GameServicePanelStyle& GameServicePanel::style() { return mutableStyle(); }

// A date on a locked achievement is ignored.
std::string GameServicePanel::stateText(const GameServicePanelContent::Achievement& a) {
  if (!a.unlocked) return "Locked";
  return a.date.empty() ? "Unlocked" : "Unlocked " + a.date;
}

std::string GameServicePanel::summaryText(const std::vector<GameServicePanelContent::Achievement>& achievements) {
  size_t unlocked = 0;
  for (const auto& a : achievements) unlocked += a.unlocked;
  return std::to_string(unlocked) + " of " + std::to_string(achievements.size()) + " unlocked";
}

GameServicePanel* GameServicePanel::open(Engine& e, const GameServicePanelContent& content) {
  if (GameServicePanel* old = current()) e.detachAndDestroy(old->gameObject());
  // A copy: a style callback may set another style while the panel is being built.
  const GameServicePanelStyle s = style();

  e.beginCreation();
  SceneObject* root = e.createObject("GameServicePanel");
  root->dontDestroyOnLoad();
  Canvas* canvas = root->addComponent<Canvas>();
  canvas->setSortingOrder(kSortingOrder);
  // Expand: the whole reference rectangle (set below) stays on screen in either orientation.
  canvas->setScreenMatchMode(ScreenMatchMode::Expand);
  auto* panel = root->addComponent<GameServicePanel>();
  Transform* top = &root->transform();

  const bool achievements = content.screen == GameServicePanelContent::Screen::Achievements;
  // As tall as the rows need (no half-empty window), up to the tallest that fits; beyond
  // that the list scrolls.
  const size_t count = achievements ? content.achievements.size() : content.bests.size();
  const Vector2 screen = UISystem::of(e).screenSize();
  const bool landscape = screen.x > screen.y;
  const bool wide = achievements && landscape;
  const size_t lines = wide ? (count + kWideColumns - 1) / kWideColumns : count;
  float boardsHeight = 0;
  for (const auto& b : content.boards)
    boardsHeight += kBoardHeadingHeight + kSpacing + static_cast<float>(b.rows.size()) * (kBoardRowHeight + kSpacing);
  const float rowsHeight = achievements           ? static_cast<float>(lines) * (kAchievementHeight + kSpacing)
                           : content.boards.empty() ? kHeadingHeight + static_cast<float>(count) * (kBestHeight + kSpacing)
                                                    : boardsHeight;
  const float listTop = wide ? kWideListTop : kListTop;
  const float listBottom = wide ? kWideListBottom : kListBottom;
  const float windowWidth = wide ? kWideWindowWidth : landscape ? kWideBestsWidth : kWindowWidth;
  // The global boards scroll in any case: a landscape window half as tall draws them larger.
  const float maxHeight = !content.boards.empty() && landscape ? kMaxWindowHeight * 0.7f : kMaxWindowHeight;
  const float windowHeight = std::clamp(listTop + rowsHeight + listBottom, kMinWindowHeight, maxHeight);
  // The layer is the window and a margin: a short window is drawn larger, above all in landscape.
  canvas->setReferenceResolution({windowWidth + 2 * kScreenMargin, windowHeight + 2 * kScreenMargin});

  makeImage(e, "Backdrop", top, kFill, s.backdrop);  // takes the pointer off the game
  Transform* window =
      &makeImage(e, "Window", top, {.size = {windowWidth, windowHeight}}, s.window, s.windowSprite).transform();
  // Wide: clear of the close button in the corner.
  const float titleMargin = wide ? 2 * (360 + 40) : 80;
  Text& title = makeText(e, "Title", window, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-titleMargin, 100}}, content.heading,
                         s.titleSize, TextAnchor::MiddleCenter, s.text);
  title.setOutline(s.titleOutline);
  if (!s.titleFont.empty()) title.setFontFile(s.titleFont);
  // A short rule in the accent under the title, as the game's own headings have.
  makeImage(e, "Rule", window, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -148}, {140, 8}}, s.accent, s.buttonSprite)
      .setRaycastTarget(false);
  if (!content.status.empty())
    makeText(e, "Status", window, {{0, 1}, {1, 1}, {0.5f, 1}, {0, achievements ? -206.0f : -166.0f}, {-80, 44}},
             content.status, s.detailSize, TextAnchor::MiddleCenter, s.accent)
        .setBestFit(true);
  if (achievements)
    makeText(e, "Summary", window, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -166}, {-80, 50}}, summaryText(content.achievements),
             s.detailSize, TextAnchor::MiddleCenter, s.dim);

  const Place closePlace = wide ? Place{{1, 1}, {1, 1}, {1, 1}, {-40, -40}, {360, 120}}
                                : Place{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {360, 120}};
  Image& closeImage = makeImage(e, "CloseButton", window, closePlace, s.button, s.buttonSprite);
  Button* closeButton = closeImage.gameObject()->addComponent<Button>();
  closeButton->onClick.addListener([] { GameServicePanel::close(); });
  makeText(e, "Label", &closeImage.transform(), kFill, "Close", 48, TextAnchor::MiddleCenter, s.buttonText);

  // The list between the title and the button; it scrolls when the rows do not fit.
  RectTransform& list = makeRect(e, "List", window,
                                 {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, (listBottom - listTop) * 0.5f}, {-80, -(listTop + listBottom)}});
  ScrollRect* scroll = list.gameObject()->addComponent<ScrollRect>();
  Image& viewportImage = makeImage(e, "Viewport", &list.transform(), kFill, Color::clear());
  viewportImage.gameObject()->addComponent<RectMask2D>();
  RectTransform& rows = makeRect(e, "Content", &viewportImage.transform(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
  if (wide) {
    auto* grid = rows.gameObject()->addComponent<GridLayoutGroup>();
    const float cellWidth = (windowWidth - 80 - kSpacing * (kWideColumns - 1)) / kWideColumns;
    grid->setCellSize({cellWidth, kAchievementHeight});
    grid->setSpacing({kSpacing, kSpacing});
    grid->setConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->setConstraintCount(kWideColumns);
  } else {
    auto* column = rows.gameObject()->addComponent<VerticalLayoutGroup>();
    column->setSpacing(kSpacing);
    column->setChildControlSize(true, true);
    column->setChildForceExpand(true, false);
  }
  rows.gameObject()->addComponent<ContentSizeFitter>()->setVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  scroll->setViewport(&viewportImage.rectTransform());
  scroll->setContent(&rows);
  scroll->setHorizontal(false);
  scroll->setMovementType(MovementType::Clamped);
  Transform* body = &rows.transform();

  if (!achievements && !content.boards.empty()) {
    for (size_t i = 0; i < content.boards.size(); ++i) {
      const auto& board = content.boards[i];
      const std::string name = "Board_" + std::to_string(i);
      Image& heading = makeImage(e, name, body, {}, s.row, s.rowSprite);
      fixHeight(heading.rectTransform(), kBoardHeadingHeight);
      const GameServicePanelContent::Best asBest{board.title, board.playerLine, !board.rows.empty()};
      Transform& icon = makeRect(e, "Icon", &heading.transform(), iconPlace(kBoardHeadingHeight)).transform();
      (s.bestIcon ? s.bestIcon : defaultBestIcon)(e, icon, i, asBest);
      makeText(e, "Title", &heading.transform(), titlePlace(kBoardHeadingHeight), board.title, s.headingSize,
               TextAnchor::MiddleLeft, s.text);
      makeText(e, "Value", &heading.transform(), kRowValue, board.playerLine, s.detailSize, TextAnchor::MiddleRight,
               s.dim)
          .setBestFit(true);
      for (size_t j = 0; j < board.rows.size(); ++j) {
        const auto& row = board.rows[j];
        RectTransform& line = makeRect(e, name + "_Row_" + std::to_string(j), body, {});
        fixHeight(line, kBoardRowHeight);
        if (row.player) line.gameObject()->addComponent<Image>()->setColor(s.lockedRow);
        const Color ink = row.player ? s.accent : row.gap ? s.dim : s.text;
        makeText(e, "Rank", &line.transform(), {{0, 0}, {0.16f, 1}, {0, 0.5f}, {20, 0}, {-20, 0}}, row.rank, s.rowSize,
                 TextAnchor::MiddleLeft, row.player ? s.accent : s.dim);
        makeText(e, "Name", &line.transform(), {{0.16f, 0}, {0.7f, 1}, {0, 0.5f}, {0, 0}, {0, 0}}, row.name, s.rowSize,
                 row.gap ? TextAnchor::MiddleCenter : TextAnchor::MiddleLeft, ink)
            .setBestFit(true);
        makeText(e, "Value", &line.transform(), {{0.7f, 0}, {1, 1}, {1, 0.5f}, {-28, 0}, {-28, 0}}, row.value, s.rowSize,
                 TextAnchor::MiddleRight, ink);
      }
    }
  } else if (!achievements) {
    fixHeight(makeText(e, "BestsHeading", body, {}, content.bestsHeading, s.headingSize, TextAnchor::MiddleCenter, s.dim)
                  .rectTransform(),
              kHeadingHeight);
    for (size_t i = 0; i < content.bests.size(); ++i) {
      const auto& best = content.bests[i];
      Image& row = makeImage(e, "Best_" + std::to_string(i), body, {}, s.row, s.rowSprite);
      fixHeight(row.rectTransform(), kBestHeight);
      Transform& icon = makeRect(e, "Icon", &row.transform(), iconPlace(kBestHeight)).transform();
      (s.bestIcon ? s.bestIcon : defaultBestIcon)(e, icon, i, best);
      makeText(e, "Title", &row.transform(), titlePlace(kBestHeight), best.title, s.headingSize,
               TextAnchor::MiddleLeft, s.text);
      makeText(e, "Value", &row.transform(), kRowValue, best.value, best.hasScore ? s.headingSize : s.rowSize,
               TextAnchor::MiddleRight, best.hasScore ? s.accent : s.dim);
    }
  } else {
    for (size_t i = 0; i < content.achievements.size(); ++i) {
      const auto& a = content.achievements[i];
      Image& row = makeImage(e, "Achievement_" + std::to_string(i), body, {}, a.unlocked ? s.row : s.lockedRow, s.rowSprite);
      fixHeight(row.rectTransform(), kAchievementHeight);
      Transform& icon = makeRect(e, "Icon", &row.transform(), iconPlace(kAchievementHeight)).transform();
      (s.achievementIcon ? s.achievementIcon : defaultAchievementIcon)(e, icon, a);
      const bool detail = !a.description.empty();
      const Place titleLine = detail ? achievementLine(kAchievementHeight, 0.62f, 0.96f)
                                     : achievementLine(kAchievementHeight, 0.5f, 0.96f);
      Text& name = makeText(e, "Title", &row.transform(), titleLine, a.title, s.rowSize, TextAnchor::MiddleLeft,
                            a.unlocked ? s.text : s.locked);
      name.setBestFit(true);
      name.setBestFitSizes(s.rowSize / 2, s.rowSize);
      if (detail) {
        Text& goal = makeText(e, "Goal", &row.transform(), achievementLine(kAchievementHeight, 0.35f, 0.62f),
                              a.description, s.detailSize, TextAnchor::MiddleLeft, s.dim);
        goal.setBestFit(true);
        goal.setBestFitSizes(s.detailSize / 2, s.detailSize);
      }
      Text& state = makeText(e, "State", &row.transform(),
                             detail ? achievementLine(kAchievementHeight, 0.04f, 0.35f)
                                    : achievementLine(kAchievementHeight, 0.04f, 0.5f),
                             stateText(a), s.detailSize, TextAnchor::MiddleLeft, a.unlocked ? s.accent : s.locked);
      state.setBestFit(true);
      state.setBestFitSizes(s.detailSize / 2, s.detailSize);
    }
  }
  e.endCreation();

  LayoutRebuilder::forceRebuildLayoutImmediate(rows);
  static uint64_t opened = 0;
  panel->serial_ = ++opened;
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
