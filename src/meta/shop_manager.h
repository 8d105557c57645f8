#pragma once
// ShopManager: the shop panel. Three item sections (skins, themes, block styles) of cards built
// from the catalogue, where a tap looks at an item, equips an owned one, and the buy button buys
// the one looked at; and the power-up section, whose two rows buy one more second of double
// score or shield, from 5 up to 10 seconds.
//
// Files, by concern (all share this header):
//   shop_manager.cpp           life cycle, sections and tabs, scrolling, reset
//   shop_manager_items.cpp     the cards, taps, buying and equipping
//   shop_manager_powerups.cpp  the two upgrade rows
//
// The record is the host's (MetaHost, the hub in the game): paying, owning and equipping go
// through its operations; equipping applies the item to the scene and saves. A visit runs from ToggleShopSection (opening the shop) to
// ResetShop (its close): outside a visit the shop takes no input, so a tap landing during the
// panel's close can neither pay nor equip.

#include <optional>
#include <string>

#include "data/block.h"
#include "data/game_types.h"
#include "data/player_skin.h"
#include "data/theme.h"
#include "meta/meta_host.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/core/singleton.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "ui/powerup_upgrade_button.h"
#include "ui/shop_screen.h"

namespace velmora {

class DatabaseManager;

class ShopManager : public platform::Component, public platform::Singleton<ShopManager> {
 public:
  template <class T>
  using Ref = platform::Ref<T>;
  using SceneObject = platform::SceneObject;

  static constexpr const char* kNotEnoughCoins = "You don't have enough coins";
  static constexpr int kMaxPowerupDuration = 10;

  // --- scene references ------------------------------------------------------------------
  Ref<SceneObject> primaryShop, powerupShop;
  Ref<SceneObject> buyButton;  // child 1 is the price label
  Ref<SceneObject> equippedLabel;
  // Child 0: the selected look, child 1: the unselected look.
  Ref<platform::Button> playerTabButton, themeTabButton, blockTabButton, powerupTabButton;
  Ref<platform::ScrollRect> mainHolder;
  Ref<platform::Scrollbar> mainScroller;  // 0 = start, 1 = end
  Ref<platform::GridLayoutGroup> playerContentHolder, themeContentHolder, blockContentHolder;
  PowerupUpgradeButton score2xUpgrade, shieldUpgrade;
  std::string skinItemPrefab, themeItemPrefab, blockItemPrefab;  // template resource paths

  // --- state -----------------------------------------------------------------------------
  ShopType enabledShopType = ShopType::Player;
  // The item last looked at in each section (a catalogue copy); empty records otherwise.
  PlayerSkin selectedSkin;
  Theme selectedTheme;
  Block selectedBlock;
  // The card of the equipped item in the section last built (absent when it has none).
  Ref<SceneObject> selectedObject;
  int objectCount = 0;
  Ref<DatabaseManager> dbManager;
  // The record's keeper; the registered MetaHost when unset.
  HostRef<MetaHost> gameManager;

  // Takes the widgets the scene built for the shop.
  void UseScreen(const ShopScreen& screen);

  void Awake() override;
  void Start() override;

  // --- sections (shop_manager.cpp) -------------------------------------------------------
  // Opens a section; the first call of a visit opens the visit.
  void ToggleShopSection(ShopType type);
  // Forgets the items looked at, removes every card and ends the visit.
  void ResetShop();
  // Whether a visit is open (between ToggleShopSection and ResetShop).
  bool IsVisitOpen() const { return visitOpen_; }

  // --- items (shop_manager_items.cpp) ----------------------------------------------------
  // Rebuilds the cards of the item section on show (nothing for Powerup).
  void SetupContent();
  // A tap on the card of `itemID` (each card is bound to its own ID).
  void OnItemClick(const std::string& itemID);
  // Buys and equips the item looked at in the item section on show.
  void Buy();
  // Equips the item looked at and rebuilds the cards.
  void Equip();

  // --- power-ups (shop_manager_powerups.cpp) ---------------------------------------------
  void SetupPowerupContent();
  void UpgradeScore2x();
  void UpgradeShield();
  // Coins for one more second at this duration: 50 × (duration − 4) for 5 to 9; none outside.
  static std::optional<int> UpgradePrice(int duration);

  // --- pure rules ------------------------------------------------------------------------
  // Scroll bar value that shows the card at `position` (0-based) of `count`: 0, 0.5 or 1 by
  // comparing position + 1 with half the count rounded half to even.
  static float ScrollTarget(int position, int count);

 private:
  MetaHost* hub() const;
  platform::GridLayoutGroup* holderOf(ShopType type) const;
  const std::string& templateOf(ShopType type) const;
  void setTab(platform::Button* tab, bool selected, bool animate);
  void scrollToEquipped();
  void clearSelection();
  void emptyHolders();
  // Shows the equipped mark in place of the buy button.
  void showEquipped();
  // The icon of the item looked at in the section on show (for the unlock popup).
  std::string selectedIconPath() const;
  // powerup: Score2x or Shield.
  void upgrade(CollectibleTypes powerup, PowerupUpgradeButton& row);
  // Taps, purchases and upgrades count only during a visit and while the shop's layer shows
  // (the back key leaves the shop without its close).
  bool acceptsInput() const;

  bool visitOpen_ = false;
};

}  // namespace velmora
