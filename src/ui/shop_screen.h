#pragma once
// The widgets of the shop panel that ShopManager works with; the scene builder copies them
// into its fields. The card templates are resource paths of object templates under assets/.

#include <string>

#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "ui/powerup_upgrade_button.h"

namespace velmora {

struct ShopScreen {
  platform::Ref<platform::SceneObject> primaryShop, powerupShop;
  // Child 1 is the price label.
  platform::Ref<platform::SceneObject> buyButton;
  platform::Ref<platform::SceneObject> equippedLabel;
  // Child 0: the selected look, child 1: the unselected look.
  platform::Ref<platform::Button> playerTabButton, themeTabButton, blockTabButton, powerupTabButton;
  platform::Ref<platform::ScrollRect> mainHolder;
  platform::Ref<platform::Scrollbar> mainScroller;
  platform::Ref<platform::GridLayoutGroup> playerContentHolder, themeContentHolder, blockContentHolder;
  PowerupUpgradeButton score2xUpgrade, shieldUpgrade;
  // A card's children: 0 the icon (a theme card's as Preview/Frame/Icon), 1 the frame round an
  // equipped card, 2 the cover of a locked one with its price (Locked/Price: CoinIcon, Cost),
  // 3 the item's name, 4 the thin frame of the locked card the buy button is showing the price of.
  std::string skinItemPrefab = "UI/Cards/SkinCard";
  std::string themeItemPrefab = "UI/Cards/ThemeCard";
  std::string blockItemPrefab = "UI/Cards/BlockCard";
};

}  // namespace velmora
