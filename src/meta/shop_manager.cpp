/*
 * Opens, switches and closes the shop's sections and keeps the view on the equipped card. A
 * section change empties the selection, sets the tabs, then either hands over to the upgrade rows
 * or has SetupContent build the cards, lays them out and scrolls. That order matters, since the
 * scroll reads selectedObject and objectCount, which SetupContent fills in. visitOpen_, raised by
 * a section change and dropped by the reset, is part of what acceptsInput tests before a tap may
 * act.
 */
#include "meta/shop_manager.h"

#include "data/database_manager.h"
#include "platform/ui/rect_transform.h"
#include "ui/ui_manager.h"

namespace velmora {

void ShopManager::UseScreen(const ShopScreen& screen) {
  primaryShop = screen.primaryShop;
  powerupShop = screen.powerupShop;
  buyButton = screen.buyButton;
  equippedLabel = screen.equippedLabel;
  playerTabButton = screen.playerTabButton;
  themeTabButton = screen.themeTabButton;
  blockTabButton = screen.blockTabButton;
  powerupTabButton = screen.powerupTabButton;
  mainHolder = screen.mainHolder;
  mainScroller = screen.mainScroller;
  playerContentHolder = screen.playerContentHolder;
  themeContentHolder = screen.themeContentHolder;
  blockContentHolder = screen.blockContentHolder;
  score2xUpgrade = screen.score2xUpgrade;
  shieldUpgrade = screen.shieldUpgrade;
  skinItemPrefab = screen.skinItemPrefab;
  themeItemPrefab = screen.themeItemPrefab;
  blockItemPrefab = screen.blockItemPrefab;
}

// A duplicate that fails to register stops here and looks nothing up. A gameManager set beforehand
// is kept.
void ShopManager::Awake() {
  if (!registerInstance(this)) return;
  dbManager = getComponent<DatabaseManager>();
  if (!gameManager) gameManager = getComponent<MetaHost>();
}

// Second try for the database: the same object again, then the registered instance. It may still
// be null afterwards, which SetupContent, OnItemClick and Buy test for.
void ShopManager::Start() {
  if (!dbManager) dbManager = getComponent<DatabaseManager>();
  if (!dbManager) dbManager = DatabaseManager::Instance();
}

// Resolved on each call and not stored, so a MetaHost registered later is still found while
// gameManager is unset.
MetaHost* ShopManager::hub() const { return gameManager ? gameManager.get() : MetaHost::Current(); }

// --- sections -------------------------------------------------------------------------------

void ShopManager::setTab(platform::Button* tab, bool selected, bool animate) {
  if (!tab) return;
  SceneObject* object = tab->gameObject();
  if (animate)
    if (MetaHost* host = hub()) host->AnimateButtonCaller(object);
  if (platform::Transform* look = object->transform().child(0)) look->gameObject()->setActive(selected);
  if (platform::Transform* look = object->transform().child(1)) look->gameObject()->setActive(!selected);
}

void ShopManager::ToggleShopSection(ShopType type) {
  visitOpen_ = true;
  // Emptied before the build, so that an item looked at earlier is no longer what Buy would pay
  // for.
  clearSelection();
  enabledShopType = type;
  // Each call passes the same test twice, so only the tab being opened animates while the other
  // three just switch looks.
  setTab(playerTabButton.get(), type == ShopType::Player, type == ShopType::Player);
  setTab(themeTabButton.get(), type == ShopType::Theme, type == ShopType::Theme);
  setTab(blockTabButton.get(), type == ShopType::Block, type == ShopType::Block);
  setTab(powerupTabButton.get(), type == ShopType::Powerup, type == ShopType::Powerup);

  if (type == ShopType::Powerup) {
    if (SceneObject* o = primaryShop.get()) o->setActive(false);
    if (SceneObject* o = powerupShop.get()) o->setActive(true);
    // Nothing here can be bought with the buy button.
    if (SceneObject* o = buyButton.get()) o->setActive(false);
    SetupPowerupContent();
    return;
  }

  if (SceneObject* o = primaryShop.get()) o->setActive(true);
  if (SceneObject* o = powerupShop.get()) o->setActive(false);
  showEquipped();
  SetupContent();
  // The new cards need their places before the scroll bar can show one of them.
  if (platform::GridLayoutGroup* holder = holderOf(type))
    platform::LayoutRebuilder::forceRebuildLayoutImmediate(platform::RectTransform::of(*holder->gameObject()));
  scrollToEquipped();
}

float ShopManager::ScrollTarget(int position, int count) {
  // With 7 cards half is 3.5, so n becomes 4: position 2 gives 0, position 3 gives p = 4 and so
  // 0.5, and position 4 gives 1. A single card gives n = 0 and so 1.
  const int p = position + 1;
  // count / 2 rounded half to even: 2.5 gives 2, 3.5 gives 4.
  int n = count / 2;
  if (count % 2 != 0 && n % 2 != 0) ++n;
  if (p == n) return 0.5f;
  return p < n ? 0.0f : 1.0f;
}

void ShopManager::scrollToEquipped() {
  SceneObject* card = selectedObject.get();
  platform::Scrollbar* bar = mainScroller.get();
  // An equipped item without a card (not in the catalogue) leaves the view where it is.
  if (!card || !bar) return;
  bar->setValue(ScrollTarget(card->transform().siblingIndex(), objectCount));
}

void ShopManager::clearSelection() {
  selectedSkin = PlayerSkin();
  selectedTheme = Theme();
  selectedBlock = Block();
}

void ShopManager::emptyHolders() {
  // All three holders, since SetupContent empties only the one it fills and cards of sections
  // visited earlier stay in their hidden holders.
  for (ShopType type : {ShopType::Player, ShopType::Theme, ShopType::Block})
    if (platform::GridLayoutGroup* holder = holderOf(type)) engine().detachAndDestroyChildren(holder->gameObject()->transform());
  selectedObject.reset();
  objectCount = 0;
}

bool ShopManager::acceptsInput() const {
  if (!visitOpen_) return false;
  const UIManager* ui = UIManager::Instance();
  // Without a UIManager the open visit alone is enough.
  return !ui || ui->IsSectionOpen(UISections::Shop);
}

void ShopManager::ResetShop() {
  visitOpen_ = false;
  clearSelection();
  emptyHolders();
  if (SceneObject* o = buyButton.get()) o->setActive(false);
}

platform::GridLayoutGroup* ShopManager::holderOf(ShopType type) const {
  switch (type) {
    case ShopType::Player: return playerContentHolder.get();
    case ShopType::Theme: return themeContentHolder.get();
    case ShopType::Block: return blockContentHolder.get();
    // Powerup has no card holder; SetupContent takes the null as nothing to build.
    default: return nullptr;
  }
}

const std::string& ShopManager::templateOf(ShopType type) const {
  switch (type) {
    case ShopType::Theme: return themeItemPrefab;
    case ShopType::Block: return blockItemPrefab;
    default: return skinItemPrefab;
  }
}

void ShopManager::showEquipped() {
  if (SceneObject* o = buyButton.get()) o->setActive(false);
  if (SceneObject* o = equippedLabel.get()) o->setActive(true);
}

}  // namespace velmora
