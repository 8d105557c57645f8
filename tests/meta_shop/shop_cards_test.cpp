// How the shop's cards read to a player, in the real main scene: every card names its item, a
// locked card shows its price beside the gold coin, the equipped card is framed (and the frame
// follows an equip or a purchase), and the list's scroll bar shows only when there is more
// than the view holds.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite_looks.h"
#include "platform/ui/ui_system.h"
#include "shop_fixture.h"
#include "ui/widget_refs.h"

namespace velmora::test {
namespace {

using platform::SpriteLooks;
using platform::SpriteShape;

struct Item {
  std::string id, name;
  int cost;
};

struct ShopCards : ShopTest {
  std::vector<Item> items(ShopType type) {
    std::vector<Item> out;
    switch (type) {
      case ShopType::Player:
        for (const auto& s : db().basePlayerSkinData.playerSkins) out.push_back({s.skinID, s.skinName, s.cost});
        break;
      case ShopType::Theme:
        for (const auto& t : db().baseThemeData.themes) out.push_back({t.themeID, t.themeName, t.cost});
        break;
      default:
        for (const auto& b : db().baseBlockData.blocks) out.push_back({b.blockID, b.blockName, b.cost});
        break;
    }
    return out;
  }
  void show(ShopType type) {
    switch (type) {
      case ShopType::Player: gm()._OpenShopPlayerSection(); break;
      case ShopType::Theme: gm()._OpenShopThemeSection(); break;
      case ShopType::Block: gm()._OpenShopBlockSection(); break;
      default: gm()._OpenShopPowerupSection(); break;
    }
    g->step(2);  // laid out, scrolled and drawn
  }
  // Drawn this frame: in the interface's draw list, inside the scroll view's window.
  bool drawn(platform::Graphic* graphic) {
    if (!graphic || !graphic->gameObject()->activeInHierarchy()) return false;
    const auto& list = platform::UISystem::of(g->engine()).drawList();
    if (std::none_of(list.begin(), list.end(), [&](const auto& ref) { return ref.get() == graphic; })) return false;
    const platform::Rect view = shop().mainHolder->viewport()->worldRect();
    const platform::Rect r = platform::RectTransform::of(*graphic->gameObject()).worldRect();
    return view.contains(r.min()) && view.contains(r.max());
  }
  // The cards whose mark at a child is up: 1 the equipped frame, 4 the looked-at frame.
  std::vector<std::string> marked(int child) {
    std::vector<std::string> ids;
    for (platform::Transform* c : holder(shop().enabledShopType)->transform().children())
      if (SceneObject* mark = ChildAt(c->gameObject(), child); mark && mark->activeInHierarchy())
        ids.push_back(c->gameObject()->name());
    return ids;
  }
  std::vector<std::string> framed() { return marked(1); }
  std::vector<std::string> lookedAt() { return marked(4); }
};

TEST_F(ShopCards, EveryCardNamesItsItemAndALockedOneShowsItsPriceWithTheCoin) {
  open();
  for (ShopType type : {ShopType::Player, ShopType::Theme, ShopType::Block}) {
    SCOPED_TRACE(static_cast<int>(type));
    show(type);
    bool sawLockedInView = false;
    for (const Item& item : items(type)) {
      SCOPED_TRACE(item.id);
      SceneObject* c = card(item.id);
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(TextOf(ChildAt(c, 3)), item.name) << "child 3 names the item";
      auto* price = ComponentAt<platform::Text>(*c, "Locked/Price/Cost");
      auto* coin = ComponentAt<platform::Image>(*c, "Locked/Price/CoinIcon");
      ASSERT_NE(price, nullptr);
      ASSERT_NE(coin, nullptr);
      const bool locked = lockedMark(item.id);
      EXPECT_EQ(price->gameObject()->activeInHierarchy(), locked) << "the price shows on locked cards only";
      EXPECT_EQ(coin->gameObject()->activeInHierarchy(), locked);
      if (!locked) continue;
      EXPECT_EQ(price->text(), std::to_string(item.cost));
      EXPECT_EQ(SpriteLooks::of(coin->sprite()).shape, SpriteShape::Coin);
      EXPECT_EQ(coin->color(), platform::Color::white()) << "the coin's own gold, not tinted dark";
      // The first locked cards sit in the view's first screenful: a player sees both.
      if (drawn(price) && drawn(coin)) sawLockedInView = true;
    }
    EXPECT_TRUE(sawLockedInView) << "a locked card's price and coin are on screen";
  }
}

TEST_F(ShopCards, TheEquippedCardIsFramedAndTheFrameFollowsAnEquipOrAPurchase) {
  record().unlockedSkinIds.push_back("3");
  record().unlockedBlockIds.push_back("b_2");
  record().currency = 500;
  open();
  show(ShopType::Player);
  ASSERT_EQ(framed(), std::vector<std::string>{"1"});
  SceneObject* mark = ChildAt(card("1"), 1);
  auto* frame = mark->getComponent<platform::Image>();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(SpriteLooks::of(frame->sprite()).shape, SpriteShape::Frame) << "an outline, the icon stays visible";
  EXPECT_EQ(platform::RectTransform::of(*mark).worldRect(), platform::RectTransform::of(*card("1")).worldRect())
      << "round the whole card";
  EXPECT_TRUE(drawn(frame));

  struct Step {
    const char* what;
    ShopType section;
    std::string tap;
    bool buy;
    std::string framedAfter;
  };
  const Step steps[] = {
      {"an owned skin is equipped at a tap", ShopType::Player, "3", false, "3"},
      {"a locked skin only looked at", ShopType::Player, "2", false, "3"},
      {"and bought", ShopType::Player, "2", true, "2"},
      {"an owned block style", ShopType::Block, "b_2", false, "b_2"},
      {"the equipped one tapped again", ShopType::Block, "b_2", false, "b_2"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    show(s.section);
    tap(s.tap);
    if (s.buy) buy();
    g->step();
    EXPECT_EQ(framed(), std::vector<std::string>{s.framedAfter}) << "one card framed: the equipped one";
    EXPECT_FALSE(lockedMark(s.framedAfter));
  }
  // Reopened, the shop frames what the record equips.
  gm()._CloseShop();
  g->step(30);
  open();
  show(ShopType::Player);
  EXPECT_EQ(framed(), std::vector<std::string>{"2"});
}

TEST_F(ShopCards, TheLockedCardTheBuyButtonIsForIsMarkedUntilItIsBoughtOrLeft) {
  record().currency = 150;
  open();
  show(ShopType::Player);
  EXPECT_TRUE(lookedAt().empty());
  struct Step {
    const char* what;
    std::string tap;
    bool buy;
    std::vector<std::string> lookedAt, framed;
    bool buyShown;
  };
  const Step steps[] = {
      {"a locked skin looked at", "2", false, {"2"}, {"1"}, true},
      {"another one", "3", false, {"3"}, {"1"}, true},
      {"the equipped one", "1", false, {}, {"1"}, false},
      {"the first again", "2", false, {"2"}, {"1"}, true},
      {"and bought: it is the equipped card now", "2", true, {}, {"2"}, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    tap(s.tap);
    if (s.buy) buy();
    g->step();
    EXPECT_EQ(lookedAt(), s.lookedAt);
    EXPECT_EQ(framed(), s.framed);
    EXPECT_EQ(Active(buyButton()), s.buyShown);
  }
  EXPECT_EQ(record().currency, 0);
  tap("4");
  show(ShopType::Theme);
  show(ShopType::Player);
  EXPECT_TRUE(lookedAt().empty()) << "a section opened afresh marks nothing";
}

TEST_F(ShopCards, TheScrollBarShowsOnlyWhenTheSectionHasMoreThanTheViewHolds) {
  open();
  platform::Scrollbar* bar = shop().mainScroller.get();
  ASSERT_NE(bar, nullptr);
  struct Case {
    ShopType section;
    bool scrolls;
  };
  // Ten skins make four rows, more than the view; nine themes and four styles fit.
  const Case cases[] = {{ShopType::Player, true},
                        {ShopType::Theme, false},
                        {ShopType::Block, false},
                        {ShopType::Player, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.section));
    show(c.section);
    EXPECT_EQ(shop().mainHolder->scrolls(1), c.scrolls);
    EXPECT_EQ(bar->gameObject()->activeInHierarchy(), c.scrolls);
  }
  // The scroll to the equipped card still works with the bar on show: the last skin equipped
  // puts the list at its end.
  record().unlockedSkinIds.push_back("10");
  record().selectedSkinID = "10";
  show(ShopType::Player);
  EXPECT_NEAR(bar->value(), 1.0f, 1e-4f);
  EXPECT_NEAR(shop().mainHolder->verticalNormalizedPosition(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace velmora::test
