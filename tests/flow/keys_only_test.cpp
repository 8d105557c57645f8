// The whole game by keys or by a controller alone, through the real main scene: scripted key
// and button lines only, never a pointer event.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/comfort_settings.h"
#include "flow_fixture.h"
#include "meta/shop_manager.h"
#include "platform/automation/input_script.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"
#include "ui/accessibility_page.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

using platform::SceneObject;
using platform::Selectable;

// Each frame: no pointer ever pressed, and the focus, as drawn, only on what a player can see
// and use.
class Watch final : public platform::EngineSystem {
 public:
  // Counts frames, not events: a frame with a held button and a finger on the screen adds one.
  // Both counters only grow and are read once, at the end of a journey, so a single bad frame
  // anywhere in it fails the test.
  int pointerFrames = 0;
  int badFocusFrames = 0;
  std::string badFocus;
  void endFrame(platform::Engine& engine) override {
    const auto& in = platform::InputState::of(engine);
    if (in.mouseHeld(0) || in.mouseDown(0) || !in.touches().empty()) ++pointerFrames;
    platform::UISystem& ui = platform::UISystem::of(engine);
    Selectable* f = ui.focus().focused();
    // Having no focus at all is accepted. A focused element is bad as soon as one of the three
    // conditions fails.
    if (f && (!f->gameObject()->activeInHierarchy() || !f->isInteractable() || !f->navigable())) {
      ++badFocusFrames;
      // The newest entry goes in front, so the text lists the bad frames backwards. An entry
      // marked neither hidden nor disabled was reported because the element is not navigable.
      badFocus = f->gameObject()->name() + (f->gameObject()->activeInHierarchy() ? "" : " (hidden)") +
                 (f->isInteractable() ? "" : " (disabled)") + " in frame " + std::to_string(engine.time().frameCount) + "; " + badFocus;
    }
  }
};

// How one device says the menu's words.
struct Device {
  // Also becomes the last part of the test's name through the generator at the suite's
  // instantiation, so it may hold only letters, digits and underscores.
  const char* name;
  // The words are script events without a frame number, which say() puts in front.
  const char* up;
  const char* down;
  const char* left;
  const char* right;
  const char* press;
  const char* back;
  const char* climbDown;  // the line that starts holding the climb, and the one that lets go
  const char* climbUp;
};

// Menu press and climb are different keys here, while on the controller both are the a button.
// Only the controller can therefore carry the press that starts a run over into a climb.
const Device kKeyboard{"keyboard", "key Up", "key Down", "key Left", "key Right", "key Return",
                       "key Escape", "keydown Space", "keyup Space"};
const Device kPad{"controller", "pad dpup", "pad dpdown", "pad dpleft", "pad dpright", "pad a",
                  "pad b", "paddown a", "padup a"};

struct Journey {
  Game& g;
  const Device& d;
  Watch& watch;

  // Plays one script line in the next frame, then lets a few frames pass.
  void say(const std::string& event, int frames = 3) {
    // A line that does not parse fails the test but returns from say() alone, and the calling test
    // goes on with its next statement.
    std::string error;
    // A script line begins with the frame it plays in. At frame 100 the event "key Up" becomes
    // "101 key Up", due in the first of the steps below, so `frames` must be at least 1.
    auto script = platform::InputScript::parse(std::to_string(g.t->frame() + 1) + " " + event, &error);
    ASSERT_TRUE(script) << error;
    platform::InputScriptPlayer::install(g.engine(), std::move(*script));
    g.step(frames);
  }
  Selectable* focused() { return platform::UISystem::of(g.engine()).focus().focused(); }
  std::string focusedName() { return focused() ? focused()->gameObject()->name() : "<nothing>"; }

  // Steps the focus towards an element by the arrows (the d-pad), the longer way first.
  bool reach(SceneObject* target, int most = 24) {
    // Named() gives null for a missing or hidden element, which ends here as unreachable instead
    // of being dereferenced.
    if (!target) return false;
    // The first key only shows where the focus is.
    if (!platform::UISystem::of(g.engine()).focus().ringShown()) say(d.down);
    // Each round looks at the focus afresh and heads for the target from there, so a layer that
    // scrolls or a focus that lands elsewhere is corrected in the next round. `most` bounds the
    // rounds, not the keys: one round may send two.
    for (int i = 0; i < most; ++i) {
      Selectable* now = focused();
      if (now && now->gameObject() == target) return true;
      // Without a focus there is no place to measure from, so a down key is spent on getting one,
      // and the round counts.
      if (!now) {
        say(d.down);
        continue;
      }
      // World y grows upwards. A target 30 to the right and 200 below gives (30, -200): down is
      // tried first and right is the fallback. Equal distances count as vertical.
      const platform::Vector2 delta = platform::RectTransform::of(*target).worldRect().center() -
                                      platform::RectTransform::of(*now->gameObject()).worldRect().center();
      const bool across = std::abs(delta.x) > std::abs(delta.y);
      const char* first = across ? (delta.x > 0 ? d.right : d.left) : (delta.y > 0 ? d.up : d.down);
      const char* other = across ? (delta.y > 0 ? d.up : d.down) : (delta.x > 0 ? d.right : d.left);
      say(first);
      // The second direction is tried only if the first left the focus in place and the target is
      // more than one unit off on that axis. A target straight below gets no sideways key, which
      // could lead away from it.
      if (focused() == now && std::abs(across ? delta.y : delta.x) > 1) say(other);
      // Neither key moved the focus, and the next round would send the same keys again, so the
      // search stops early.
      if (focused() == now) return false;
    }
    // The loop compares before it moves, so an arrival by the last allowed key is noticed only
    // here.
    Selectable* now = focused();
    return now && now->gameObject() == target;
  }
  void pressOn(SceneObject* target, const char* what) {
    // On failure the press is left out, since it would land on whatever else holds the focus.
    ASSERT_TRUE(reach(target)) << d.name << ": cannot reach " << what << "; the focus is on " << focusedName();
    say(d.press);
  }
};

SceneObject* Named(Game& g, const char* name) {
  // The lookup alone does not say whether the object can be seen, so an inactive one is turned
  // into null and a journey never aims at a button of a closed screen.
  SceneObject* o = g.engine().find(name);
  return o && o->activeInHierarchy() ? o : nullptr;
}

UIManager& ui() { return *UIManager::Instance(); }

class KeysOnly : public ::testing::TestWithParam<const Device*> {};

// One game is carried through all the screens, and each block starts on the screen where the one
// before ended. ASSERT guards the changes of screen that later steps depend on, while EXPECT lets
// the journey continue.
TEST_P(KeysOnly, FromTheFirstRunMenuThroughARunTheShopAndTheSettingsAndBack) {
  const Device& d = *GetParam();
  TempDir dir;
  Game g(dir.path());
  // The engine owns the watch and the returned pointer only borrows it, so it must be read while
  // the game still lives.
  auto* watch = g.engine().addSystem(std::make_unique<Watch>());
  Journey j{g, d, *watch};
  g.step(60);  // the first-run menu has grown in
  ASSERT_TRUE(ui().IsSectionOpen(UISections::FirstRun));
  EXPECT_EQ(j.focusedName(), "StartTutorial") << "the welcome page opens on its main button";
  j.pressOn(Named(g, "Skip"), "Skip");
  g.advance(1);
  ASSERT_EQ(g.gm().currentGameState, GameState::Main) << d.name;
  EXPECT_EQ(j.focusedName(), "StartButton") << "the menu opens on Tap to Start";

  // A run: the menu's press starts it, the flight's own press flies it, then it crashes.
  g.advance(g.gm().signInTimeout + 0.5);
  j.say(d.press);
  ASSERT_EQ(g.gm().currentGameState, GameState::Game) << d.name;
  // Passes too while the run is not yet going; what it rules out is a going run that already sees
  // the press as held.
  EXPECT_FALSE(g.gm().IsRunGoing() && PlayerController::InputHeld()) << "the start's press is no climb";
  // Climbs for 20 frames and lets go. No input follows, so the flight has to end by itself within
  // the 3000 frames allowed below.
  j.say(d.climbDown, 20);
  j.say(d.climbUp);
  ASSERT_TRUE(g.t->stepUntil([&] { return ui().continueScreen && ui().continueScreen->activeInHierarchy(); }, 3000))
      << d.name << ": the run never crashed";
  g.step(30);
  j.pressOn(Named(g, "EndRun"), "No thanks");
  ASSERT_TRUE(g.t->stepUntil([&] { return ui().IsSectionOpen(UISections::EndScreen); }, 600)) << d.name;
  g.advance(1.5);
  EXPECT_EQ(j.focusedName(), "PlayAgain") << "the end screen opens on Play again";
  j.pressOn(Named(g, "Home"), "Home");
  ASSERT_TRUE(g.t->stepUntil([&] { return g.gm().currentGameState == GameState::Main; }, 600)) << d.name;
  g.advance(1);

  // The shop: a skin bought and worn.
  g.gm().playerData.currency = 400;
  j.pressOn(Named(g, "ShopButton"), "the shop's button");
  g.advance(1);
  ASSERT_TRUE(ui().IsSectionOpen(UISections::Shop)) << d.name;
  EXPECT_EQ(j.focusedName(), "SkinsTab") << "the shop opens on its first tab";
  ShopManager& shop = *ShopManager::Instance();
  // The cards are named by skin ID, so the child "2" is the card of the skin that the checks below
  // expect.
  platform::Transform* card = shop.playerContentHolder->transform().find("2");
  ASSERT_NE(card, nullptr);
  // Pressing the card only selects the skin. The purchase needs the second press, on Buy, which
  // also equips it.
  j.pressOn(card->gameObject(), "the second skin's card");
  ASSERT_EQ(shop.selectedSkin.skinID, "2") << d.name;
  j.pressOn(shop.buyButton.get(), "Buy");
  EXPECT_EQ(g.gm().playerData.selectedSkinID, "2") << d.name << ": bought and equipped";
  // 400 less 250 makes a price of 150, taken exactly once. A press that counted twice or bought
  // nothing would leave another sum.
  EXPECT_EQ(g.gm().playerData.currency, 250) << d.name;
  j.say(d.back);
  g.advance(1);
  ASSERT_EQ(g.gm().currentGameState, GameState::Main) << d.name;

  // The settings: a switch flipped, then the music's volume one step down on its page.
  j.pressOn(Named(g, "SettingsButton"), "the settings' button");
  g.advance(1);
  ASSERT_TRUE(ui().IsSectionOpen(UISections::Settings)) << d.name;
  EXPECT_EQ(j.focusedName(), "Music") << "the settings open on their first row";
  // Read before the press, so the check holds whichever way the switch starts.
  const bool music = g.gm().playerData.isMusicEnabled;
  j.say(d.press);
  EXPECT_NE(g.gm().playerData.isMusicEnabled, music) << d.name << ": the switch flipped";
  j.pressOn(Named(g, "Accessibility"), "Accessibility");
  g.advance(1);
  EXPECT_EQ(j.focusedName(), "ReducedFlashing");
  platform::Slider* volume = ui().accessibilityPage->musicVolumeSlider.get();
  ASSERT_NE(volume, nullptr);
  ASSERT_TRUE(j.reach(volume->gameObject())) << d.name << ": the focus is on " << j.focusedName();
  // The expected volume is counted from this reading, not from a fixed default.
  const int before = Comfort().musicVolume;
  j.say(d.left);
  EXPECT_EQ(Comfort().musicVolume, before - ComfortSettings::kVolumeStep) << d.name;
  EXPECT_EQ(j.focusedName(), "Slider") << "left and right move the slider, not the focus";
  // The first back leaves the accessibility page and the second the settings, with a second of
  // game time after each for the change of screen.
  j.say(d.back);
  g.advance(1);
  j.say(d.back);
  g.advance(1);
  EXPECT_EQ(g.gm().currentGameState, GameState::Main) << d.name;

  EXPECT_EQ(watch->pointerFrames, 0) << d.name << ": a pointer event crept in";
  EXPECT_EQ(watch->badFocusFrames, 0) << d.name << ": the focus sat on " << watch->badFocus;
}

// The generator names the cases after their device. Without it gtest would number them 0 and 1.
INSTANTIATE_TEST_SUITE_P(Devices, KeysOnly, ::testing::Values(&kKeyboard, &kPad),
                         [](const auto& param) { return std::string(param.param->name); });

// The ring, padding and all, inside the window.
::testing::AssertionResult RingInWindow(Game& g) {
  platform::FocusNavigator& focus = platform::UISystem::of(g.engine()).focus();
  // The rectangle excludes the padding, so the padding is added on all four sides below. With a
  // padding of 6, a ring at x 5 reaches -1 and fails, while one at x 6 just fits. Half a unit is
  // allowed for rounding.
  const platform::Rect r = focus.ringRect();
  const float pad = focus.ringLook().padding;
  const platform::Vector2 screen = platform::UISystem::of(g.engine()).screenSize();
  if (r.width <= 0) return ::testing::AssertionFailure() << "no ring";
  if (r.x - pad < -0.5f || r.y - pad < -0.5f || r.x + r.width + pad > screen.x + 0.5f ||
      r.y + r.height + pad > screen.y + 0.5f)
    return ::testing::AssertionFailure() << "ring at " << r.x << "," << r.y << " " << r.width << "x" << r.height
                                         << " in a window of " << screen.x << "x" << screen.y;
  return ::testing::AssertionSuccess();
}

// A large interface makes layers larger than the window: the keys still reach what lies below
// the fold, the layer scrolling to show it.
TEST(KeysOnlyLargeInterface, TheFirstRunTheSettingsLastRowAndTheShopsLastCardAreReachedAndPressed) {
  struct Window {
    const char* name;
    int orientation, width, height;
    const Device* device;
  };
  const Window windows[] = {{"upright", 0, 540, 960, &kKeyboard},
                            {"wide", 1, 960, 540, &kKeyboard},
                            {"upright", 0, 540, 960, &kPad},
                            {"wide", 1, 960, 540, &kPad}};
  // Every window gets a new directory, game and watch, so neither scroll positions nor counts
  // carry over.
  for (const Window& w : windows) {
    const std::string where = std::string(w.name) + " by " + w.device->name + ": ";
    TempDir dir;
    MainSceneOptions options;
    // The orientation goes in with the options, before the game is built, while the resolution and
    // the interface scale are set on the running game. The 60 frames after them let both take
    // effect.
    options.orientation = w.orientation;
    Game g(dir.path(), true, options);
    auto* watch = g.engine().addSystem(std::make_unique<Watch>());
    Journey j{g, *w.device, *watch};
    platform::Screen::setResolution(w.width, w.height);
    ui().accessibilityPage->SetInterfaceScale(150);
    g.step(60);
    ASSERT_TRUE(ui().IsSectionOpen(UISections::FirstRun)) << where;
    j.pressOn(Named(g, "Skip"), "Skip");
    g.advance(1);
    ASSERT_EQ(g.gm().currentGameState, GameState::Main) << where;

    j.pressOn(Named(g, "SettingsButton"), "the settings' button");
    g.advance(1);
    ASSERT_TRUE(ui().IsSectionOpen(UISections::Settings)) << where;
    auto* settings = ui().settingsMenuCanvas->getComponent<platform::Canvas>();
    // Guards the point of the test: if the settings fitted the window, reaching the last row would
    // prove nothing about scrolling.
    ASSERT_GT(settings->scrollRange().y, 0) << where << "the settings are larger than the window";
    SceneObject* last = Named(g, "Accessibility");
    ASSERT_NE(last, nullptr) << where;
    // The window's bottom edge is y 0, so a negative y means that the row's lower edge lies
    // beneath it.
    ASSERT_LT(platform::RectTransform::of(*last).worldRect().y, 0) << where << "the last row opens below the fold";
    ASSERT_TRUE(j.reach(last)) << where << "the last row; the focus is on " << j.focusedName();
    g.step(2);  // the ring has glided there
    EXPECT_TRUE(RingInWindow(g)) << where << "the last settings row";
    j.say(w.device->press);
    g.advance(1);
    EXPECT_TRUE(ui().accessibilityPanel->activeInHierarchy()) << where << "the last row pressed";
    j.say(w.device->back);
    g.advance(1);
    j.say(w.device->back);
    g.advance(1);
    ASSERT_EQ(g.gm().currentGameState, GameState::Main) << where;

    j.pressOn(Named(g, "ShopButton"), "the shop's button");
    g.advance(1);
    ASSERT_TRUE(ui().IsSectionOpen(UISections::Shop)) << where;
    ShopManager& shop = *ShopManager::Instance();
    platform::Transform& cards = shop.playerContentHolder->transform();
    SceneObject* lastCard = nullptr;
    // Keeps the last match in child order, passing over children that are hidden or cannot be
    // selected.
    for (int i = 0; i < cards.childCount(); ++i)
      if (SceneObject* c = cards.child(i)->gameObject(); c->activeInHierarchy() && c->getComponent<Selectable>())
        lastCard = c;
    ASSERT_NE(lastCard, nullptr) << where;
    // Gets 40 rounds instead of the usual 24, as the way leads through the whole list of cards.
    ASSERT_TRUE(j.reach(lastCard, 40)) << where << "the last card; the focus is on " << j.focusedName();
    g.step(2);
    EXPECT_TRUE(RingInWindow(g)) << where << "the shop's last card";
    j.say(w.device->press);
    EXPECT_EQ(shop.selectedSkin.skinID, lastCard->name()) << where << "the last card pressed";

    EXPECT_EQ(watch->pointerFrames, 0) << where << "a pointer event crept in";
    EXPECT_EQ(watch->badFocusFrames, 0) << where << "the focus sat on " << watch->badFocus;
  }
}

}  // namespace
}  // namespace velmora::test
