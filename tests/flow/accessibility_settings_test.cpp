// The accessibility page through the real main scene: each setting changes what it names and
// comes back on the next start; the defaults are the game's usual look and sound; bad stored
// values read as the defaults; the page opens from the settings and the back key returns.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/comfort_settings.h"
#include "flow_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_processing.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite_looks.h"
#include "platform/ui/ui_system.h"
#include "ui/accessibility_page.h"
#include "ui/ui_manager.h"
#include "ui/widget_refs.h"
#include "world/color_set.h"
#include "world/ghost.h"

namespace velmora::test {
namespace {

// Changes comfort settings on the accessibility page of a running game and measures what follows
// on the camera, the canvases, the sound log and the avatar's crash. The fixture holds one data
// folder and one Game at a time, so a second start() on the same folder is a restart that must
// read back what the first run stored. The measuring helpers are not passive: they step frames,
// play a sound, shake a button or crash a run, so their order in a test matters. The settings in
// force outlive a Game, which is why TearDown puts them back after destroying it.
struct Accessibility : ::testing::Test {
  TempDir dir;
  std::unique_ptr<Game> g;
  void SetUp() override {
    FirstStartDone(dir.path());
    start();
  }
  // The settings in force are the process's: leave the defaults for whatever runs next.
  void TearDown() override {
    // The game goes before its keys are deleted, so nothing it does on its way out can follow the
    // deletion.
    g.reset();
    for (std::string_view key : {prefs::reducedFlashing, prefs::palette, prefs::screenShake, prefs::interfaceScale,
                                 prefs::musicVolume, prefs::effectsVolume})
      platform::Preferences::deleteKey(key);
    // Deleting the keys changes only the store; this brings the values in force back to the
    // defaults as well.
    ReloadComfort();
  }
  void start() { start(dir.path()); }
  void start(const std::filesystem::path& on) {
    // Assigning the new game alone would build it before the old one was destroyed, and the two
    // would overlap.
    g.reset();
    g = std::make_unique<Game>(on);
    g->settleServices();  // the main menu is up
  }
  GameManager& gm() { return g->gm(); }
  UIManager& ui() { return *UIManager::Instance(); }
  AccessibilityPage& page() { return *ui().accessibilityPage.get(); }

  float bloomIntensity() {
    g->step();  // the camera takes a change on its next frame
    auto* bloom = gm().mainCamera->gameObject()->getComponent<platform::BloomEffect>();
    // A camera without the effect gives -1, which no expected intensity equals, so a missing
    // component fails the test instead of reading as a bloom of zero.
    return bloom ? bloom->intensity : -1;
  }
  // The scale of a layer on screen over what its reference resolution alone gives.
  float canvasScaleFactor() {
    g->step();
    platform::Canvas* canvas = nullptr;
    // The first active layer in this order supplies the canvas. Which one is active depends on the
    // game's state, and with none active the helper returns -1.
    for (auto* layer : {&ui().mainCanvas, &ui().gameHUDCanvas, &ui().currencyPanelCanvas, &ui().notificationCanvas,
                        &ui().endScreenCanvas, &ui().settingsMenuCanvas})
      if (layer->get() && layer->get()->activeInHierarchy() && !canvas) canvas = layer->get()->getComponent<platform::Canvas>();
    if (!canvas) return -1;
    // This is the scale the window and the reference resolution give without the player's setting.
    // Dividing the canvas's real scale by it leaves the setting alone, so 80 percent reads as 0.8
    // whatever the window's size.
    const float base = platform::Canvas::scaleFor(platform::UISystem::of(g->engine()).screenSize(),
                                                  canvas->referenceResolution(), canvas->screenMatchMode(),
                                                  canvas->matchWidthOrHeight());
    return canvas->scale() / base;
  }
  platform::AudioSource& source() { return *AudioManager::Instance()->gameAudioSource.get(); }
  // The source's own volume in the scene: the levels scale it.
  static constexpr float kSceneVolume = 1.0f;
  float effectVolume() {
    // With the log cleared first, the last play can only be the interface sound asked for on the
    // next line; an empty log gives -1.
    g->audio().clear();
    AudioManager::Instance()->PlayUISound();
    return g->audio().plays.empty() ? -1 : g->audio().plays.back().volume;
  }
  // How far the settings button strays while it shakes (layout units).
  float buttonShakeTravel() {
    platform::SceneObject* button = ui().HandlerButtons("_OpenSettings")[0]->gameObject();
    auto& rect = platform::RectTransform::of(*button);
    // The rest position is copied before the shake starts, so the distances below are measured
    // from where the button stood.
    const platform::Vector2 rest = rect.anchoredPosition();
    ui().ButtonShake(button);
    float most = 0;
    // The greatest distance over thirty frames is kept, because a single frame could catch the
    // button close to its rest position. With shaking off the result is exactly 0.
    for (int i = 0; i < 30; ++i) {
      g->step();
      most = std::max(most, glm::length(rect.anchoredPosition() - rest));
    }
    return most;
  }
  // The crash burst of the avatar's skin, as the crash plays it.
  int crashBurst() {
    g->startRun();
    // A contact made by hand with a collider of the first block goes straight to the player's
    // handler, so the crash needs no flight into an obstacle. The run is over afterwards, and a
    // test that goes on needs a new start().
    platform::Collision contact;
    contact.collider = g->level().holderBlocks[0]->getComponentInChildren<platform::BoxCollider>();
    g->player().OnCollisionEnter(contact);
    return g->player().explosion ? g->player().explosion->burstCount : -1;
  }
};

// Each default is checked by its effect as well as by its value, so one that is right in the
// settings but not applied fails too.
TEST_F(Accessibility, TheDefaultsAreTheUsualLookAndSound) {
  EXPECT_EQ(Comfort(), ComfortSettings{});
  EXPECT_FLOAT_EQ(bloomIntensity(), 1);
  EXPECT_FLOAT_EQ(canvasScaleFactor(), 1);
  EXPECT_FLOAT_EQ(source().volume(), kSceneVolume);
  EXPECT_FLOAT_EQ(effectVolume(), kSceneVolume);
  EXPECT_GT(buttonShakeTravel(), 1);
  EXPECT_EQ(ColorVisionPreference(), ColorVision::Standard);
  // The keys are looked up last, after the settings have been read and used above, so merely using
  // a default must not write it either.
  for (std::string_view key : {prefs::reducedFlashing, prefs::palette, prefs::screenShake, prefs::interfaceScale,
                               prefs::musicVolume, prefs::effectsVolume})
    EXPECT_FALSE(platform::Preferences::hasKey(key)) << key << ": nothing is written until the player changes it";
}

// Every case runs its check twice: right after the change, which shows that it applies without a
// restart, and again in a new game on the same folder, which shows that it was stored and read
// back.
TEST_F(Accessibility, EachSettingChangesWhatItNamesAndSurvivesARestart) {
  // The burst under the default settings is measured before any case changes one; the reduced
  // burst is compared with it.
  const int usualBurst = crashBurst();
  start();
  struct Case {
    const char* name;
    std::function<void(AccessibilityPage&)> change;
    std::function<void(Accessibility&)> check;
  };
  const Case cases[] = {
      {"reduced flashing", [](AccessibilityPage& p) { p.ToggleReducedFlashing(); },
       [usualBurst](Accessibility& a) {
         EXPECT_TRUE(Comfort().reducedFlashing);
         EXPECT_FLOAT_EQ(a.bloomIntensity(), comfort::kReducedBloomIntensity);
         EXPECT_LT(a.crashBurst(), usualBurst);
       }},
      {"colour palette", [](AccessibilityPage& p) { p.NextPalette(); p.NextPalette(); },
       [](Accessibility& a) {
         // Two presses from the default, Standard, land on Protanopia. The choice is checked in
         // three forms: the value in force, the word in the store and the label on the page.
         EXPECT_EQ(ColorVisionPreference(), ColorVision::Protanopia);
         EXPECT_EQ(platform::Preferences::getString(prefs::palette), "protanopia");
         EXPECT_EQ(a.page().paletteStateTextUI->text(), "Protanopia");
       }},
      {"screen shake", [](AccessibilityPage& p) { p.ToggleScreenShake(); },
       [](Accessibility& a) {
         EXPECT_FALSE(Comfort().screenShake);
         EXPECT_FLOAT_EQ(a.buttonShakeTravel(), 0);
       }},
      {"interface scale", [](AccessibilityPage& p) { p.SetInterfaceScale(80); },
       [](Accessibility& a) {
         // 80 is accepted while 79 is refused as a bad value further down, so this case stands at
         // the lower end of the range.
         EXPECT_EQ(Comfort().interfaceScale, 80);
         EXPECT_NEAR(a.canvasScaleFactor(), 0.8f, 1e-4f);
       }},
      {"music volume", [](AccessibilityPage& p) { p.SetMusicVolume(50); },
       [](Accessibility& a) {
         // The music source takes a new level on a frame, so one has to pass before its volume is
         // read.
         a.g->step();
         EXPECT_FLOAT_EQ(a.source().volume(), 0.5f * kSceneVolume);
         EXPECT_TRUE(a.source().isPlaying());
         EXPECT_NEAR(a.effectVolume(), kSceneVolume, 1e-5f) << "the effects keep their own level";
       }},
      {"effects volume", [](AccessibilityPage& p) { p.SetEffectsVolume(30); },
       [](Accessibility& a) {
         EXPECT_NEAR(a.effectVolume(), 0.3f * kSceneVolume, 1e-5f);
         EXPECT_FLOAT_EQ(a.source().volume(), kSceneVolume) << "the music keeps its own level";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case keeps the setting changed by one out of the next, so each check
    // sees a single change against the defaults.
    TempDir fresh;
    g.reset();  // one game at a time
    FirstStartDone(fresh.path());
    start(fresh.path());
    c.change(page());
    c.check(*this);
    start(fresh.path());
    c.check(*this);
    // The levels are preferences of their own. Even the music case, which sets the level to 50,
    // must leave the record's music switch on.
    EXPECT_EQ(g->saved().isMusicEnabled, true) << "the player record is left alone";
  }
}

// The two checks bracket both speeds. The usual fade lasts 0.5 seconds and is over at 0.6; the
// slow one lasts 2 seconds, so it is still under way at 0.6 and over at 2.1.
TEST_F(Accessibility, ReducedFlashingSlowsTheBackgroundFade) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced flashing" : "usual");
    // The page can only flip this setting, so it is flipped only when it differs from what this
    // pass wants.
    if (Comfort().reducedFlashing != reduced) page().ToggleReducedFlashing();
    platform::Camera& camera = *gm().mainCamera.get();
    const platform::Color target = g->level().currentSet.backgroundColor;
    // Red and green start halfway to 0 and blue halfway to 1, so the start differs from the target
    // unless the target is pure blue. Without that distance the fade would look finished at the
    // first check.
    camera.backgroundColor = platform::Color{target.r * 0.5f, target.g * 0.5f, target.b * 0.5f + 0.5f, 1};
    g->level().ChangeAmbientColor();
    g->advance(0.6);
    EXPECT_EQ(ColorsEqual(camera.backgroundColor, target), !reduced) << "the usual fade takes half a second";
    g->advance(1.5);
    EXPECT_TRUE(ColorsEqual(camera.backgroundColor, target)) << "the slow one four times as long";
  }
}

TEST_F(Accessibility, TheMusicSliderAtZeroSilencesOnlyTheMusicAndTheToggleStillRules) {
  page().SetMusicVolume(0);
  g->step();
  // At level zero the source is stopped, not left playing at no volume, so raising the level has
  // to start it again.
  EXPECT_FALSE(source().isPlaying());
  EXPECT_FLOAT_EQ(effectVolume(), kSceneVolume);
  page().SetMusicVolume(70);
  g->step();
  EXPECT_TRUE(source().isPlaying());
  EXPECT_FLOAT_EQ(source().volume(), 0.7f * kSceneVolume);
  EXPECT_NEAR(effectVolume(), kSceneVolume, 1e-5f);
  gm()._Settings_MusicToggle();
  EXPECT_FALSE(source().isPlaying()) << "music off stays off whatever its level";
  // A new level must not start music that is switched off, but it has to be kept: the 90 set here
  // is what the source plays at, as 0.9, once the switch is on again.
  page().SetMusicVolume(90);
  g->step();
  EXPECT_FALSE(source().isPlaying());
  gm()._Settings_MusicToggle();
  EXPECT_TRUE(source().isPlaying());
  EXPECT_FLOAT_EQ(source().volume(), 0.9f * kSceneVolume);
}

TEST_F(Accessibility, ALargerInterfaceGrowsThePageAndScrollsWhatTheWindowCannotHold) {
  gm()._Settings_OrientationToggle();  // a wide window: room to grow sideways, little upwards
  gm()._OpenSettings();
  gm()._OpenAccessibilityPanel();
  g->advance(1);
  auto* canvas = ui().accessibilityPanelCanvas->getComponent<platform::Canvas>();
  // The scale at the normal size is the base for the check at 150 percent, which must give 1.5
  // times this value even though the panel then outgrows the window.
  const float designed = canvas->scale();
  EXPECT_EQ(canvas->scrollRange(), platform::Vector2(0, 0)) << "at the normal size the page fits";
  page().SetInterfaceScale(150);
  g->step();
  EXPECT_NEAR(canvas->scale(), designed * 1.5f, 1e-4f) << "the whole factor, not what fits";
  const platform::Vector2 screen = platform::UISystem::of(g->engine()).screenSize();
  // The panel's rectangle changes with each scale and scroll, so it is worked out anew at every
  // use. Its y is the bottom edge and y plus height the top, since y grows upwards.
  auto panel = [&] { return platform::RectTransform::of(*ui().accessibilityPanel.get()).worldRect(); };
  ASSERT_GT(canvas->scrollRange().y, 0);
  EXPECT_LE(panel().y + panel().height, screen.y) << "it opens at its top";
  EXPECT_LT(panel().y, 0) << "its bottom is below the window";
  // Scrolled as far as it goes each way, each edge of the panel comes onto the window.
  canvas->scrollBy({0, 1e5f});
  EXPECT_GE(panel().y, 0);
  canvas->scrollBy({0, -1e5f});
  EXPECT_LE(panel().y + panel().height, screen.y);
  canvas->scrollBy({1e5f, 0});
  EXPECT_GE(panel().x, 0);
  canvas->scrollBy({-1e5f, 0});
  EXPECT_LE(panel().x + panel().width, screen.x);
  // The scrolls above have left an offset behind. Going back to the normal size has to clear it
  // along with the range, or the page would stand off centre with no way to scroll it back.
  page().SetInterfaceScale(100);
  g->step();
  EXPECT_EQ(canvas->scrollRange(), platform::Vector2(0, 0));
  EXPECT_EQ(canvas->scrollOffset(), platform::Vector2(0, 0)) << "back at the normal size it stands centred";
}

// The page lies one level below the settings. It is left once by the back key and once by its own
// close button, and both must end in the same state with the settings open again; one more back
// then reaches the main menu.
TEST_F(Accessibility, ThePageOpensFromTheSettingsAndBackReturnsThere) {
  gm()._OpenSettings();
  g->advance(1);
  std::vector<platform::Button*> open = ui().HandlerButtons("_OpenAccessibilityPanel");
  // Exactly one button may carry this handler, since its pointer is used for both openings. The
  // settings must therefore be hidden and shown again under the page, not rebuilt.
  ASSERT_EQ(open.size(), 1u);
  open[0]->press();
  g->advance(1);
  EXPECT_EQ(gm().currentGameState, GameState::Main_Setting_Sub);
  EXPECT_TRUE(ui().IsAccessibilityPanelOpen());
  EXPECT_FALSE(ui().IsSectionOpen(UISections::Settings)) << "the settings fold away under the page";

  g->back();
  g->advance(1);
  EXPECT_EQ(gm().currentGameState, GameState::Main_Sub);
  EXPECT_FALSE(ui().IsAccessibilityPanelOpen());
  EXPECT_TRUE(ui().IsSectionOpen(UISections::Settings));

  open[0]->press();
  g->advance(1);
  ui().HandlerButtons("_CloseAccessibilityPanel")[0]->press();
  g->advance(1);
  EXPECT_EQ(gm().currentGameState, GameState::Main_Sub);
  EXPECT_FALSE(ui().IsAccessibilityPanelOpen());
  EXPECT_TRUE(ui().IsSectionOpen(UISections::Settings));
  g->back();
  g->advance(1);
  EXPECT_EQ(gm().currentGameState, GameState::Main);
}

TEST_F(Accessibility, ThePageShowsTheStoredValuesOnItsRows) {
  page().ToggleReducedFlashing();
  page().SetInterfaceScale(90);
  page().SetEffectsVolume(40);
  // The restart makes the rows show what was read from the store and not what the calls above left
  // on the page.
  start();
  gm()._OpenSettings();
  gm()._OpenAccessibilityPanel();
  EXPECT_EQ(page().reducedFlashingStateTextUI->text(), "On");
  EXPECT_EQ(page().screenShakeStateTextUI->text(), "On");
  EXPECT_EQ(page().paletteStateTextUI->text(), "Standard");
  EXPECT_EQ(page().interfaceScaleValueTextUI->text(), "90%");
  EXPECT_EQ(page().effectsVolumeValueTextUI->text(), "40%");
  // The sliders count in steps of ten percent: 90 stands at 9, the untouched music level of 100 at
  // 10 and 40 at 4. In the other direction, moving one to 7 gives 70.
  EXPECT_FLOAT_EQ(page().interfaceScaleSlider->value(), 9);
  EXPECT_FLOAT_EQ(page().musicVolumeSlider->value(), 10);
  EXPECT_FLOAT_EQ(page().effectsVolumeSlider->value(), 4);
  page().effectsVolumeSlider->setValue(7);
  EXPECT_EQ(Comfort().effectsVolume, 70) << "moving a slider sets its level";
}

// One bad value at a time is stored while no game runs. The next start must come up with the full
// set of defaults and name the offending key in the log.
TEST_F(Accessibility, ABadStoredValueReadsAsTheDefaultWithALogLine) {
  struct Case {
    const char* name;
    std::function<void()> store;
    std::string_view key;
  };
  // The cases cover numbers outside the range, words where a number belongs, a number where a word
  // belongs and a word that names no palette.
  const Case cases[] = {
      {"scale too large", [] { platform::Preferences::setInt(prefs::interfaceScale, 300); }, prefs::interfaceScale},
      {"scale too small", [] { platform::Preferences::setInt(prefs::interfaceScale, 79); }, prefs::interfaceScale},
      {"volume as a word", [] { platform::Preferences::setString(prefs::musicVolume, "loud"); }, prefs::musicVolume},
      {"negative volume", [] { platform::Preferences::setInt(prefs::effectsVolume, -5); }, prefs::effectsVolume},
      {"a flag of 2", [] { platform::Preferences::setInt(prefs::reducedFlashing, 2); }, prefs::reducedFlashing},
      {"a flag as a word", [] { platform::Preferences::setString(prefs::screenShake, "yes"); }, prefs::screenShake},
      {"an unknown palette", [] { platform::Preferences::setString(prefs::palette, "purple"); }, prefs::palette},
      {"a palette as a number", [] { platform::Preferences::setInt(prefs::palette, 2); }, prefs::palette},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With the game gone and the store read again, nothing running can write over the bad value
    // before the next start.
    g.reset();
    platform::Preferences::reload();
    c.store();
    platform::Preferences::save();
    // The capture has to begin before start(), because the values are read while the game comes
    // up.
    LogCapture log;
    start();
    EXPECT_EQ(Comfort(), ComfortSettings{});
    // Exactly one line is wanted, so neither silence nor a repeat at every read passes.
    EXPECT_EQ(log.count(std::string(c.key) + ":"), 1);
    EXPECT_FLOAT_EQ(canvasScaleFactor(), 1);
    EXPECT_FLOAT_EQ(bloomIntensity(), 1);
    // The bad value is removed from the saved preferences too; left there, it would be read again
    // together with the next case's value.
    g.reset();
    platform::Preferences::reload();
    platform::Preferences::deleteKey(c.key);
    platform::Preferences::save();
  }
}

}  // namespace
}  // namespace velmora::test

namespace velmora::test {
namespace {

// The on/off rows wear the settings rows' switch: the same picture in the same place, showing
// the setting's state; a tap on the row flips the setting and the switch with it.
TEST_F(Accessibility, OnOffRowsAreTheSettingsSwitchesAndFlipTheSameSettings) {
  // The taps below write the ghost's preference, which TearDown does not delete: three taps from
  // off leave it on. A destructor also runs when an ASSERT leaves the test early.
  struct ForgetGhost {
    ~ForgetGhost() { platform::Preferences::deleteKey(Ghost::kPreference); }
  } forgetGhost;
  gm()._OpenSettings();
  gm()._OpenAccessibilityPanel();
  g->advance(1);
  // The music row's switch is the pattern that place, size and colour are compared with.
  platform::Image* settingsSwitch = ui().music.settingIcon.get();
  ASSERT_NE(settingsSwitch, nullptr);
  const auto& settingsPlace = platform::RectTransform::of(*settingsSwitch->gameObject());

  struct Case {
    const char* row;
    platform::Ref<platform::Text> AccessibilityPage::*state;
    std::function<bool()> setting;
  };
  const Case cases[] = {
      {"ReducedFlashing", &AccessibilityPage::reducedFlashingStateTextUI, [] { return Comfort().reducedFlashing; }},
      {"ScreenShake", &AccessibilityPage::screenShakeStateTextUI, [] { return Comfort().screenShake; }},
      {"Ghost", &AccessibilityPage::ghostStateTextUI,
       [] { return platform::Preferences::getInt(Ghost::kPreference, 0) == 1; }},
  };
  auto shape = [](platform::Image* image) { return platform::SpriteLooks::of(image->sprite()).shape; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // The row is reached as the parent of its state text. The name check makes sure that the tap
    // below lands on the row the case means.
    platform::SceneObject* row = (page().*(c.state))->transform().parent()->gameObject();
    ASSERT_EQ(row->name(), c.row);
    auto* toggle = ComponentAt<platform::Image>(*row, "Switch");
    ASSERT_NE(toggle, nullptr);
    const auto& place = platform::RectTransform::of(*toggle->gameObject());
    EXPECT_EQ(place.anchoredPosition(), settingsPlace.anchoredPosition()) << "where the settings put theirs";
    EXPECT_EQ(place.sizeDelta(), settingsPlace.sizeDelta());
    EXPECT_EQ(toggle->color(), settingsSwitch->color());
    // Three taps cover both directions whatever the first state. The picture and the word are read
    // at the top of each pass, so the later passes also show that they followed the tap before.
    for (int tap = 0; tap < 3; ++tap) {
      const bool on = c.setting();
      EXPECT_EQ(shape(toggle), on ? platform::SpriteShape::ToggleOn : platform::SpriteShape::ToggleOff);
      EXPECT_EQ((page().*(c.state))->text(), on ? "On" : "Off");
      // A tap on the row, as the pointer gives it.
      auto& input = platform::InputState::of(g->engine());
      // The tap goes to the middle of the row and not to the switch, so the row as a whole has to
      // take it. Press and release each get a frame of their own.
      input.mouseMove(platform::RectTransform::of(*row).worldRect().center());
      input.mouseButton(0, true);
      g->step();
      input.mouseButton(0, false);
      g->step();
      EXPECT_NE(c.setting(), on) << "tap " << tap << " flips the setting";
    }
  }
  EXPECT_EQ(ComponentAt<platform::Image>(*page().paletteStateTextUI->transform().parent()->gameObject(), "Switch"),
            nullptr)
      << "the palette row has four values: no switch";
}

}  // namespace
}  // namespace velmora::test
