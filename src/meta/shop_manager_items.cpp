/*
 * Builds the cards of the item section on show and carries a tap on one through to looking,
 * equipping or buying. SetupContent reads the catalogue and the host's record, names each card by
 * its item ID and binds its button to OnItemClick. A tap copies the item into the section's
 * selection; Buy reads that selection back, pays, grants and calls Equip, which rebuilds the cards
 * from the changed record. The selection and enabledShopType are the state that links one call to
 * the next.
 */
#include <algorithm>
#include <string_view>
#include <vector>

#include "data/content_paths.h"
#include "data/database_manager.h"
#include "meta/shop_manager.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/widget_refs.h"

namespace velmora {

namespace {

using platform::SceneObject;

// Does nothing when the card has no child at that path, so a template may leave a part out.
void SetChildActive(SceneObject& card, std::string_view path, bool active) {
  if (SceneObject* child = ObjectAt(card, path)) child->setActive(active);
}

void SetIcon(SceneObject& card, std::string_view path, std::string sprite) {
  if (auto* image = ComponentAt<platform::Image>(card, path)) image->setSprite(std::move(sprite));
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Works because SetupContent names each card by its item's ID. Null without a holder or a match.
SceneObject* CardNamed(platform::GridLayoutGroup* holder, const std::string& id) {
  if (!holder) return nullptr;
  platform::Transform* card = holder->gameObject()->transform().find(id);
  return card ? card->gameObject() : nullptr;
}

// The thin frame of the card the buy button is for: on that card only (none: on no card).
void MarkLookedAt(platform::GridLayoutGroup* holder, const std::string& id) {
  if (!holder) return;
  for (platform::Transform* card : holder->gameObject()->transform().children())
    SetChildActive(*card->gameObject(), "LookedAt", !id.empty() && card->gameObject()->name() == id);
}

// The equipped ID and owned list of an item section of the record.
struct SectionRecord {
  // Both point into the PlayerData given to RecordOf rather than copying it, so they hold only
  // while that record's strings and lists stay in place. They are null for a section without
  // items.
  const std::string* equippedID = nullptr;
  const std::vector<std::string>* owned = nullptr;
};

SectionRecord RecordOf(const PlayerData& record, ShopType type) {
  switch (type) {
    case ShopType::Player: return {&record.selectedSkinID, &record.unlockedSkinIds};
    case ShopType::Theme: return {&record.selectedThemeID, &record.unlockedThemeIds};
    case ShopType::Block: return {&record.selectedBlockID, &record.unlockedBlockIds};
    default: return {};
  }
}

}  // namespace

void ShopManager::SetupContent() {
  // Cleared ahead of the early returns, so a build that stops short leaves no handle to a card of
  // the previous one.
  selectedObject.reset();
  const ShopType type = enabledShopType;
  platform::GridLayoutGroup* holder = holderOf(type);
  if (!holder) return;
  SceneObject* holderObject = holder->gameObject();
  // Emptied at once: the new cards are the holder's only children, so a card's sibling index
  // is its place in the catalogue.
  engine().detachAndDestroyChildren(holderObject->transform());
  if (platform::ScrollRect* scroll = mainHolder.get()) scroll->setContent(&platform::RectTransform::of(*holderObject));
  for (ShopType t : {ShopType::Player, ShopType::Theme, ShopType::Block})
    if (platform::GridLayoutGroup* h = holderOf(t)) h->gameObject()->setActive(t == type);
  objectCount = 0;

  const MetaHost* host = hub();
  DatabaseManager* db = dbManager.get();
  if (!host || !db) return;
  std::string error;
  const platform::ObjectTemplate* cardTemplate = platform::Resources::loadTemplate(templateOf(type), &error);
  if (!cardTemplate) {
    platform::Log::error("shop: " + error);
    return;
  }
  // A holder was found above, so type is an item section and both pointers in record are set.
  const SectionRecord record = RecordOf(host->Record(), type);
  const std::string equippedID = *record.equippedID;
  const std::string blockID = host->Record().selectedBlockID;

  // Builds one card; returns whether it is the equipped item's. Every card carries its item's
  // name, and a locked one its price.
  auto addCard = [&](const std::string& id, std::string iconPath, const std::string& name, int cost) {
    SceneObject* card = platform::Resources::instantiate(*cardTemplate, &holderObject->transform());
    if (!card) return false;
    SetIcon(*card, type == ShopType::Theme ? "Preview/Frame/Icon" : "Icon", std::move(iconPath));
    if (auto* text = ComponentAt<platform::Text>(*card, "Name")) text->setText(name);
    if (auto* text = ComponentAt<platform::Text>(*card, "Locked/Price/Cost")) text->setText(std::to_string(cost));
    card->setName(id);
    if (auto* button = card->getComponent<platform::Button>()) {
      // Each card carries its own ID: a tap never depends on what else is selected.
      Ref<ShopManager> self(this);
      button->onClick.addListener([self, id, type] {
        ShopManager* shop = self.get();
        // Drops a tap from a card of another section, since OnItemClick would look its ID up in
        // the catalogue of the section on show.
        if (shop && shop->enabledShopType == type) shop->OnItemClick(id);
      });
    }
    // The equipped item counts as equipped even when the owned list lacks it.
    const bool equipped = id == equippedID;
    const bool owned = equipped || Contains(*record.owned, id);
    SetChildActive(*card, "Equipped", equipped);
    SetChildActive(*card, "Locked", !owned);
    if (equipped) selectedObject = card;
    return equipped;
  };

  switch (type) {
    case ShopType::Player: {
      const auto& list = db->basePlayerSkinData.playerSkins;
      objectCount = static_cast<int>(list.size());
      // addCard stands first in the condition because it must run for every skin, while the ID
      // test matters only for the equipped one. Once the equipped skin's card is built, that skin
      // is the selection, whatever was looked at before. Themes and blocks follow the same
      // pattern.
      for (const PlayerSkin& skin : list)
        if (addCard(skin.skinID, SkinIconPath(skin.skinSlug), skin.skinName, skin.cost) &&
            selectedSkin.skinID != skin.skinID)
          selectedSkin = DatabaseManager::DeepCloner(skin);
      break;
    }
    case ShopType::Theme: {
      const auto& list = db->baseThemeData.themes;
      objectCount = static_cast<int>(list.size());
      // A theme's icon also depends on the equipped block style, hence blockID in its path.
      for (const Theme& theme : list)
        if (addCard(theme.themeID, ThemeIconPath(blockID, theme.themeID), theme.themeName, theme.cost) &&
            selectedTheme.themeID != theme.themeID)
          selectedTheme = DatabaseManager::DeepCloner(theme);
      break;
    }
    case ShopType::Block: {
      const auto& list = db->baseBlockData.blocks;
      objectCount = static_cast<int>(list.size());
      for (const Block& block : list)
        if (addCard(block.blockID, BlockIconPath(block.blockID), block.blockName, block.cost) &&
            selectedBlock.blockID != block.blockID)
          selectedBlock = DatabaseManager::DeepCloner(block);
      break;
    }
    default: break;
  }
}

// Selects the tapped item, then goes one of three ways: the equipped item only gets its mark back,
// an owned one is equipped at once, and a locked one brings up the buy button with its price. No
// coins are spent here.
void ShopManager::OnItemClick(const std::string& itemID) {
  if (!acceptsInput()) return;
  MetaHost* host = hub();
  DatabaseManager* db = dbManager.get();
  if (!host || !db) return;
  host->PlayUISoundEffect();
  const ShopType type = enabledShopType;
  platform::GridLayoutGroup* holder = holderOf(type);

  // An ID the catalogue lacks changes nothing, the selection included.
  int cost = 0;
  switch (type) {
    case ShopType::Player: {
      auto skin = db->FetchPlayerSkinFromDB(itemID);
      if (!skin) return;
      selectedSkin = *skin;
      cost = skin->cost;
      break;
    }
    case ShopType::Theme: {
      auto theme = db->FetchThemeFromDB(itemID);
      if (!theme) return;
      selectedTheme = *theme;
      cost = theme->cost;
      break;
    }
    case ShopType::Block: {
      auto block = db->FetchBlockFromDB(itemID);
      if (!block) return;
      selectedBlock = *block;
      cost = block->cost;
      break;
    }
    default: return;
  }

  // Both tests on the record come before the Equip calls below, which change what is equipped.
  const SectionRecord record = RecordOf(host->Record(), type);
  if (itemID == *record.equippedID) {
    showEquipped();
    // The empty ID takes the frame off every card, as the buy button is now hidden.
    MarkLookedAt(holder, {});
    host->AnimateButtonCaller(CardNamed(holder, itemID));
    return;
  }

  if (Contains(*record.owned, itemID)) {
    switch (type) {
      case ShopType::Player: host->EquipSkin(selectedSkin); break;
      case ShopType::Theme: host->EquipTheme(selectedTheme); break;
      case ShopType::Block: host->EquipBlock(selectedBlock); break;
      default: break;
    }
    showEquipped();
    SetupContent();
    // Looked up only after the rebuild, because SetupContent has removed the card that was tapped.
    host->AnimateButtonCaller(CardNamed(holder, itemID));
    return;
  }

  // An item costing 250 puts "250" on the button. Buy does not read this text but fetches the cost
  // again.
  if (SceneObject* buy = buyButton.get()) {
    if (auto* text = ComponentAt<platform::Text>(*buy, "Price")) text->setText(std::to_string(cost));
    buy->setActive(true);
    host->AnimateButtonPopup(buy);
  }
  if (SceneObject* o = equippedLabel.get()) o->setActive(false);
  MarkLookedAt(holder, itemID);
  host->AnimateButtonCaller(CardNamed(holder, itemID));
}

// Fetches the item afresh by the selected ID, so the price charged is the catalogue's and not a
// number kept from the tap. Ownership is tested before payment, and the item is granted only once
// Spend has succeeded.
void ShopManager::Buy() {
  // Only during a visit, in an item section, for a catalogue item not owned yet: a press
  // during the close (selection emptied) or a second press after the purchase pays nothing.
  if (!acceptsInput()) return;
  MetaHost* host = hub();
  DatabaseManager* db = dbManager.get();
  if (!host || !db) return;
  const ShopType type = enabledShopType;
  std::string id;
  int price = 0;
  switch (type) {
    case ShopType::Player: {
      auto skin = db->FetchPlayerSkinFromDB(selectedSkin.skinID);
      if (!skin) return;
      selectedSkin = *skin;
      id = skin->skinID;
      price = skin->cost;
      break;
    }
    case ShopType::Theme: {
      auto theme = db->FetchThemeFromDB(selectedTheme.themeID);
      if (!theme) return;
      selectedTheme = *theme;
      id = theme->themeID;
      price = theme->cost;
      break;
    }
    case ShopType::Block: {
      auto block = db->FetchBlockFromDB(selectedBlock.blockID);
      if (!block) return;
      selectedBlock = *block;
      id = block->blockID;
      price = block->cost;
      break;
    }
    default: return;
  }
  const SectionRecord record = RecordOf(host->Record(), type);
  // The owned list alone is not enough: an equipped item may be absent from it and still must not
  // be sold again.
  if (Contains(*record.owned, id) || id == *record.equippedID) return;

  SceneObject* buy = buyButton.get();
  if (!host->Spend(price)) {
    host->WarningPopupNotify(kNotEnoughCoins);
    host->AnimateButtonShake(buy);
    host->PlayUIDenySoundEffect();
    return;
  }
  host->GrantItem(type, id);
  host->UpdateCurrencyPanel();
  host->AnimateButtonCaller(buy);
  host->PlayRewardSoundEffect();
  // Comes after GrantItem, so the cards are rebuilt from a record that already has the item. The
  // popup's icon is then taken from the selection, which is why nothing may empty it in between.
  Equip();
  host->UnlockPopupNotify(selectedIconPath(), type);
}

// With an empty selected ID nothing is equipped, yet the cards are still rebuilt. In the power-up
// section it returns without a rebuild.
void ShopManager::Equip() {
  showEquipped();
  MetaHost* host = hub();
  if (!host) return;
  switch (enabledShopType) {
    case ShopType::Block:
      if (!selectedBlock.blockID.empty()) host->EquipBlock(selectedBlock);
      break;
    case ShopType::Theme:
      if (!selectedTheme.themeID.empty()) host->EquipTheme(selectedTheme);
      break;
    case ShopType::Player:
      if (!selectedSkin.skinID.empty()) host->EquipSkin(selectedSkin);
      break;
    default: return;
  }
  SetupContent();
}

// Depends on the selection, so it has to run before ResetShop or a section change empties it.
// Without a host the theme's path is built with an empty block ID.
std::string ShopManager::selectedIconPath() const {
  switch (enabledShopType) {
    case ShopType::Player: return SkinIconPath(selectedSkin.skinSlug);
    case ShopType::Theme: {
      // The theme shown on the block style equipped now.
      const MetaHost* host = hub();
      return ThemeIconPath(host ? host->Record().selectedBlockID : std::string(), selectedTheme.themeID);
    }
    case ShopType::Block: return BlockIconPath(selectedBlock.blockID);
    default: return {};
  }
}

}  // namespace velmora
