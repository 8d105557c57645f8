#pragma once
// The shop in the real main scene: a game started once before (first-run menu closed), the
// shop's widgets and cards reached the way a player reaches them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../flow/flow_fixture.h"
#include "data/database_manager.h"
#include "flow/game_sounds.h"
#include "meta/shop_manager.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "ui/ui_manager.h"

namespace velmora::test {

using platform::SceneObject;

inline SceneObject* ChildAt(SceneObject* o, int index) {
  platform::Transform* c = o ? o->transform().child(index) : nullptr;
  return c ? c->gameObject() : nullptr;
}

inline std::string SpriteOf(SceneObject* o) {
  auto* image = o ? o->getComponent<platform::Image>() : nullptr;
  return image ? image->sprite() : "<no image>";
}

inline std::string TextOf(SceneObject* o) {
  auto* text = o ? o->getComponent<platform::Text>() : nullptr;
  return text ? text->text() : "<no text>";
}

inline bool Active(SceneObject* o) { return o && o->activeSelf(); }

struct ShopTest : LaterStart {
  PlayerData& record() { return gm().playerData; }
  ShopManager& shop() { return *ShopManager::Instance(); }
  UIManager& ui() { return *UIManager::Instance(); }
  DatabaseManager& db() { return *DatabaseManager::Instance(); }

  // Opens the shop from the main menu and, unless it is the first, picks a section's tab.
  void open(ShopType type = ShopType::Player) {
    gm()._OpenShop();
    switch (type) {
      case ShopType::Theme: gm()._OpenShopThemeSection(); break;
      case ShopType::Block: gm()._OpenShopBlockSection(); break;
      case ShopType::Powerup: gm()._OpenShopPowerupSection(); break;
      default: break;
    }
  }

  SceneObject* holder(ShopType type) {
    switch (type) {
      case ShopType::Theme: return shop().themeContentHolder->gameObject();
      case ShopType::Block: return shop().blockContentHolder->gameObject();
      default: return shop().playerContentHolder->gameObject();
    }
  }
  SceneObject* card(const std::string& id) {
    platform::Transform* c = holder(shop().enabledShopType)->transform().find(id);
    return c ? c->gameObject() : nullptr;
  }
  bool equippedMark(const std::string& id) { return Active(ChildAt(card(id), 1)); }
  bool lockedMark(const std::string& id) { return Active(ChildAt(card(id), 2)); }
  std::string iconOf(const std::string& id) {
    SceneObject* c = card(id);
    if (shop().enabledShopType == ShopType::Theme) return SpriteOf(ChildAt(ChildAt(ChildAt(c, 0), 0), 0));
    return SpriteOf(ChildAt(c, 0));
  }

  void press(SceneObject* o) {
    ASSERT_NE(o, nullptr);
    auto* button = o->getComponent<platform::Button>();
    ASSERT_NE(button, nullptr) << o->name();
    button->press();
  }
  void tap(const std::string& id) { press(card(id)); }
  void buy() { press(shop().buyButton.get()); }

  SceneObject* buyButton() { return shop().buyButton.get(); }
  std::string price() { return TextOf(ChildAt(buyButton(), 1)); }
  bool warningShown() {
    SceneObject* popup = ui().warningPopup->gameObject();
    return Active(popup) && TextOf(ChildAt(popup, 0)) == ShopManager::kNotEnoughCoins;
  }
  // The image of the unlock popup that its section shows.
  std::string unlockImage(ShopType type) {
    SceneObject* popup = ui().unlockedPopup->gameObject();
    if (!Active(popup)) return "<popup hidden>";
    switch (type) {
      case ShopType::Theme: return SpriteOf(ChildAt(ChildAt(ChildAt(popup, 2), 0), 0));
      case ShopType::Block: return SpriteOf(ChildAt(popup, 3));
      default: return SpriteOf(ChildAt(popup, 1));
    }
  }
  // Presses and releases the mouse at the centre of an object (one frame each).
  void click(SceneObject* object) {
    ASSERT_NE(object, nullptr);
    platform::InputState& input = platform::InputState::of(g->engine());
    input.mouseMove(platform::RectTransform::of(*object).worldRect().center());
    input.mouseButton(0, true);
    g->step();
    input.mouseButton(0, false);
    g->step();
  }
  // The button bound to a handler that is showing now.
  SceneObject* shownButton(std::string_view handler) {
    for (platform::Button* b : ui().HandlerButtons(handler))
      if (b->gameObject()->activeInHierarchy()) return b->gameObject();
    return nullptr;
  }
  // Whether a button is being shaken: its place moves over the next frames.
  bool shakes(SceneObject* button) {
    if (!button) return false;
    auto& rect = platform::RectTransform::of(*button);
    const platform::Vector2 before = rect.anchoredPosition();
    for (int i = 0; i < 6; ++i) {
      g->step();
      if (rect.anchoredPosition() != before) return true;
    }
    return false;
  }
};

}  // namespace velmora::test
