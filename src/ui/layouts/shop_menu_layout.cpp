// The shop: four section tabs, the scrolled grid of item cards with the buy button (or the
// equipped mark) below it, and the power-up section with its two upgrade rows. ShopManager
// fills the cards (from the card templates) and the rows.

#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "ui/layouts/coin_glyph.h"
#include "ui/layouts/layout_kit.h"
#include "ui/layouts/narrow_places.h"
#include "ui/layouts/section_layouts.h"
#include "ui/ui_manager.h"

namespace velmora::layout {

namespace {

using platform::TextAnchor;

// Landscape: the tabs stand in a column left of the cards with the buy button at its foot, and
// the section's part of the panel is drawn larger (the cards' labels are sized for portrait).
// The part spans both columns; its units are the panel's over kTallLayer.
constexpr float kTabsWidth = 480;
constexpr float kTabPitch = 190;
constexpr float kTabsTop = 240;  // under the close button
constexpr float kContentTop = 200;
constexpr Vector2 kContentUnits{(landscape::kTallPanel.x - 2 * grid::kSide) / landscape::kTallLayer,
                                (landscape::kTallPanel.y - kContentTop - grid::Steps(5)) / landscape::kTallLayer};
constexpr float kColumnUnits = kTabsWidth / landscape::kTallLayer;
constexpr float kGridLeft = (kTabsWidth + grid::Steps(5)) / landscape::kTallLayer;
constexpr int kPortraitColumns = 3;
// The scroll bar: drawn 48 units wide and pressed over 116 (more than 16 and 44 pixels where the
// interface is smallest), standing 30 units out into the panel's margin.
constexpr float kBarWidth = 48;
constexpr float kBarTarget = 116;
constexpr float kBarReach = 30;
constexpr int kLandscapeColumns = 4;

// Narrow (a large interface upright): a panel as wide as the layer holds, the tabs in two rows,
// the cards two across, each power-up row on two lines.
constexpr float kNarrowWidth = kNarrowLayer - grid::Steps(4) - 4;
constexpr float kNarrowTabs = 256;
constexpr float kNarrowContentTop = 180 + kNarrowTabs + grid::Steps(3);
constexpr float kNarrowSides = 12;
constexpr float kNarrowRow = 420;

Place WideContent() { return TopLeft({grid::kSide, -kContentTop}, kContentUnits); }
// The power-ups' rows, right of the tabs.
Place WideRows() {
  const float left = grid::kSide + kTabsWidth + grid::Steps(5);
  return TopLeft({left, -kContentTop}, {kContentUnits.x - (left - grid::kSide) / landscape::kTallLayer, kContentUnits.y});
}
Place UnderTabs() { return {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {kColumnUnits, 140}}; }

platform::Button* Tab(Kit& kit, SceneObject* band, const char* name, int index, const char* label,
                      const char* handler) {
  const float x = 0.125f + 0.25f * static_cast<float>(index);
  platform::Button* tab = kit.button(band, name, At({x, 0.5f}, {0, 0}, {215, 110}), "", handler, Look::Clear);
  platform::Image* selected = kit.image(tab->gameObject(), "Selected", Fill(), palette::kAccent, "Sprites/UI/RoundedButton");
  platform::Image* unselected = kit.image(tab->gameObject(), "Unselected", Fill(), palette::kRow, "Sprites/UI/RoundedButton");
  for (platform::Image* look : {selected, unselected}) {
    look->setType(platform::ImageType::Sliced);
    look->setRaycastTarget(false);
  }
  selected->gameObject()->setActive(false);
  platform::Text* text = kit.text(tab->gameObject(), "Label", Fill(10, 10, 5, 5), label, size::kSmall);
  text->setBestFit(true);
  text->setBestFitSizes(18, size::kSmall);
  kit.landscape(tab->gameObject(), Top(static_cast<float>(index) * kTabPitch, {215, 110}), landscape::kTallLayer);
  InNarrow(tab, At({index % 2 == 0 ? 0.25f : 0.75f, index < 2 ? 0.75f : 0.25f}, {0, 0}, {250, 110}));
  return tab;
}

platform::GridLayoutGroup* Holder(Kit& kit, SceneObject* viewport, const char* name) {
  SceneObject* content = kit.node(viewport, name, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 300}});
  auto* grid = content->addComponent<platform::GridLayoutGroup>();
  grid->setCellSize({260, 260});
  grid->setSpacing({28, 28});
  // A narrower panel (a larger interface) drops columns rather than cutting cards off.
  grid->setConstraint(platform::GridLayoutGroup::Constraint::MaxColumnCount);
  grid->setConstraintCount(kPortraitColumns);
  grid->setChildAlignment(TextAnchor::UpperCenter);
  grid->setPadding({0, 0, 20, 20});
  auto* fitter = content->addComponent<platform::ContentSizeFitter>();
  fitter->setVerticalFit(platform::ContentSizeFitter::FitMode::PreferredSize);
  content->setActive(false);
  return grid;
}

void BuildItems(Kit& kit, SceneObject* menu, ShopScreen& shop) {
  SceneObject* primary = kit.node(menu, "PrimaryShop", Fill(40, 40, 320, 40));
  kit.landscape(primary, WideContent(), landscape::kTallLayer);
  InNarrow(primary, Fill(kNarrowSides, kNarrowSides, kNarrowContentTop, 40));
  shop.primaryShop = primary;
  SceneObject* items = kit.node(primary, "Items", Fill(0, kBarTarget - kBarReach, 0, 200));
  kit.landscape(items, Fill(kGridLeft, kBarTarget - kBarReach, 0, 0));
  auto* scroll = items->addComponent<platform::ScrollRect>();
  scroll->setHorizontal(false);
  scroll->setMovementType(platform::MovementType::Clamped);
  platform::Image* viewport = kit.image(items, "Viewport", Fill(), palette::kClear);
  viewport->gameObject()->addComponent<platform::RectMask2D>();
  scroll->setViewport(&viewport->rectTransform());
  shop.playerContentHolder = Holder(kit, viewport->gameObject(), "PlayerContent");
  shop.themeContentHolder = Holder(kit, viewport->gameObject(), "ThemeContent");
  shop.blockContentHolder = Holder(kit, viewport->gameObject(), "BlockContent");
  for (platform::GridLayoutGroup* holder : {shop.playerContentHolder.get(), shop.themeContentHolder.get(), shop.blockContentHolder.get()}) {
    platform::Ref<platform::GridLayoutGroup> ref(holder);
    kit.onOrientation([ref](bool landscapeMode) {
      if (platform::GridLayoutGroup* g = ref.get()) g->setConstraintCount(landscapeMode ? kLandscapeColumns : kPortraitColumns);
    }, menu);
  }
  shop.playerContentHolder->gameObject()->setActive(true);
  scroll->setContent(&platform::RectTransform::of(*shop.playerContentHolder->gameObject()));
  shop.mainHolder = scroll;

  // The bar is pressed and dragged over a wider strip than it is drawn: a target a finger
  // finds beside the cards, reaching into the panel's margin.
  platform::Image* target = kit.image(primary, "Scrollbar",
                                      {{1, 0}, {1, 1}, {1, 0.5f}, {kBarReach, 100}, {kBarTarget, -200}}, palette::kClear);
  kit.landscape(target->gameObject(), {{1, 0}, {1, 1}, {1, 0.5f}, {kBarReach, 0}, {kBarTarget, 0}});
  platform::Image* track = kit.image(target->gameObject(), "Track",
                                     {{1, 0}, {1, 1}, {1, 0.5f}, {-kBarReach, 0}, {kBarWidth, 0}}, palette::kRow,
                                     "Sprites/UI/RoundedButton");
  track->setRaycastTarget(false);
  platform::Image* handle = kit.image(track->gameObject(), "Handle", Fill(), palette::kAccent, "Sprites/UI/RoundedButton");
  handle->setRaycastTarget(false);
  auto* bar = target->gameObject()->addComponent<platform::Scrollbar>();
  bar->setDirection(platform::SliderDirection::TopToBottom);
  bar->setHandleRect(&handle->rectTransform());
  scroll->setVerticalScrollbar(bar);
  shop.mainScroller = bar;

  platform::Button* buy = kit.button(primary, "BuyButton", Bottom(30, {460, 140}), "", "Buy");
  CoinGlyph(kit, buy->gameObject(), At({0, 0.5f}, {90, 0}, {90, 90}));
  kit.text(buy->gameObject(), "Price", Centre({50, 0}, {280, 110}), "0", size::kHeading, TextAnchor::MiddleCenter,
           palette::kDark);
  kit.landscape(buy->gameObject(), UnderTabs());
  buy->gameObject()->setActive(false);
  shop.buyButton = buy->gameObject();
  shop.equippedLabel = kit.text(primary, "EquippedLabel", Bottom(30, {460, 140}), "Equipped", size::kHeading,
                                TextAnchor::MiddleCenter, palette::kDim)
                           ->gameObject();
  kit.landscape(shop.equippedLabel.get(), UnderTabs());
}

PowerupUpgradeButton UpgradeRow(Kit& kit, SceneObject* section, const char* name, float top, const char* title,
                                const char* icon, const char* handler) {
  PowerupUpgradeButton row;
  platform::Image* band = kit.image(section, name, Band(top, 300), palette::kRow, "Sprites/UI/RoundedButton");
  band->setType(platform::ImageType::Sliced);
  band->setRaycastTarget(false);
  SceneObject* r = band->gameObject();
  platform::Image* picture = kit.image(r, "Icon", At({0, 0.5f}, {100, 0}, {130, 130}), palette::kText, icon);
  platform::Text* heading = kit.text(r, "Title", At({0, 1}, {400, -70}, {420, 90}), title, size::kHeading, TextAnchor::MiddleLeft);
  row.currentValueTextUI = kit.text(r, "Duration", At({0, 1}, {400, -170}, {420, 80}), "5 / 10", size::kBody,
                                    TextAnchor::MiddleLeft, palette::kDim);
  platform::Button* upgrade = kit.button(r, "UpgradeButton", At({1, 0.5f}, {-160, -30}, {260, 130}), "", handler);
  // Narrow: the icon, the name and the duration on top, the price and its button under them.
  InNarrow(band, Band(top == 40 ? 24 : 24 + kNarrowRow + grid::Steps(3), kNarrowRow));
  InNarrow(picture, At({0, 1}, {90, -100}, {120, 120}));
  InNarrow(heading, At({0, 1}, {400, -70}, {440, 90}));
  InNarrow(row.currentValueTextUI.get(), At({0, 1}, {400, -160}, {440, 80}));
  InNarrow(upgrade, At({1, 0}, {-170, 110}, {300, 130}));
  CoinGlyph(kit, upgrade->gameObject(), At({0, 0.5f}, {60, 0}, {70, 70}));
  row.coinsRequiredTextUI = kit.text(upgrade->gameObject(), "Price", Centre({35, 0}, {160, 100}), "50", size::kHeading,
                                     TextAnchor::MiddleCenter, palette::kDark);
  row.mainButton = upgrade->gameObject();
  row.secondsLabel = kit.text(r, "PlusOneSecond", At({1, 0.5f}, {-160, 80}, {260, 60}), "+1 second", size::kSmall,
                              TextAnchor::MiddleCenter, palette::kAccent)
                         ->gameObject();
  InNarrow(row.secondsLabel.get(), At({0, 0}, {170, 110}, {280, 60}));
  platform::Text* max = kit.text(r, "MaxLabel", At({1, 0.5f}, {-160, 0}, {260, 130}), "MAX", size::kTitle,
                                 TextAnchor::MiddleCenter, palette::kAccent);
  InNarrow(max, At({1, 0}, {-170, 110}, {300, 130}));
  max->gameObject()->setActive(false);
  row.maxLabel = max->gameObject();
  return row;
}

}  // namespace

ShopScreen BuildShopMenu(Kit& kit) {
  UIManager& ui = kit.ui();
  ShopScreen shop;
  SceneObject* layer = kit.layer("ShopMenuCanvas", order::kMenus);
  SceneObject* menu = kit.panel(layer, "ShopMenu", Centre({0, -90}, {1004.695f, 1658.686f}));
  ui.shopMenuCanvas = layer;
  ui.shopMenu = menu;
  InNarrow(kit.title(menu, "Title", Top(grid::kTitleTop, {600, 110}), "Shop"), Top(grid::kTitleTop, {400, 110}));
  platform::Button* close = kit.button(menu, "Close", CloseCorner(), "X", "_CloseShop", Look::Plain, size::kHeading);
  kit.landscape(close->gameObject(), CloseCornerLeft(), landscape::kTallLayer);

  SceneObject* tabs = kit.node(menu, "Tabs", Band(180, 120, 40));
  kit.landscape(tabs, TopLeft({grid::kSide, -kTabsTop}, {kTabsWidth, 4 * kTabPitch}));
  InNarrow(tabs, Band(180, kNarrowTabs, grid::Steps(3)));
  shop.playerTabButton = FirstFocus(Tab(kit, tabs, "SkinsTab", 0, "Skins", "_OpenShopPlayerSection"));
  shop.themeTabButton = Tab(kit, tabs, "ThemesTab", 1, "Themes", "_OpenShopThemeSection");
  shop.blockTabButton = Tab(kit, tabs, "BlocksTab", 2, "Blocks", "_OpenShopBlockSection");
  shop.powerupTabButton = Tab(kit, tabs, "PowerupsTab", 3, "Power-ups", "_OpenShopPowerupSection");

  BuildItems(kit, menu, shop);

  SceneObject* powerups = kit.node(menu, "PowerupShop", Fill(40, 40, 320, 40));
  kit.landscape(powerups, WideRows(), landscape::kTallLayer);
  InNarrow(powerups, Fill(kNarrowSides, kNarrowSides, kNarrowContentTop, 40));
  shop.powerupShop = powerups;
  shop.score2xUpgrade = UpgradeRow(kit, powerups, "Score2xUpgrade", 40, "Double score",
                                   "Sprites/Icons/Powerups/Score2x", "_Powerup_Score2xUpgrade");
  shop.shieldUpgrade = UpgradeRow(kit, powerups, "ShieldUpgrade", 380, "Shield", "Sprites/Icons/Powerups/Shield",
                                  "_Powerup_ShieldUpgrade");
  powerups->setActive(false);
  InNarrow(menu, Centre({0, -90}, {kNarrowWidth, 1658.686f}));
  NarrowFrom(layer, 1004.695f + grid::Steps(4), {kNarrowLayer, 1658.686f + 2 * 90 + 80});
  kit.cover(menu);
  return shop;
}

}  // namespace velmora::layout
