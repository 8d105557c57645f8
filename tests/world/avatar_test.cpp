// The avatar: lift while held, the input rule, tilt, crash and pickups, skins, and the menu tumble.
#include <algorithm>
#include <functional>

#include "data/database_manager.h"
#include "flow/audio_manager.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "world_fixture.h"

namespace velmora::test {
namespace {

using platform::InputState;
using platform::SceneObject;
using platform::Vector2;

// A run in a corridor that stands still far to the right, so that nothing is touched.
void startClearRun(World& w) {
  w.startRun();
  w.level->minLevelSpeed = w.level->maxLevelSpeed = w.level->levelSpeed = 0;
  w.level->stopAllRoutines();
  w.level->holder->transform().setPosition({200, 0, 0});
}

TEST(Avatar, HoldingTheButtonRisesAtExactlyUpForce) {
  World w;
  startClearRun(w);
  w.hold(true);
  w.t.step(3);
  EXPECT_NEAR(w.player->playerRigidbody->velocity().y, w.player->upForce, 1e-4);
  float before = w.player->transform().position().y;
  w.t.step(6);  // 0.1 s: five fixed steps
  EXPECT_NEAR(w.player->transform().position().y - before, w.player->upForce * 0.1f, 1e-3);

  // Letting go leaves the climb to gravity: no push down.
  w.hold(false);
  w.t.step(1);
  float v = w.player->playerRigidbody->velocity().y;
  EXPECT_LE(v, w.player->upForce);
  EXPECT_GT(v, w.player->upForce - 9.81f * 0.05f) << "only gravity slows it";
}

TEST(Avatar, OnlyAStillFingerCountsAsHolding) {
  struct Case {
    const char* what;
    std::function<void(InputState&, int frame)> input;
    bool held;
  };
  const Case cases[] = {
      {"finger held still", [](InputState& in, int f) { if (f == 0) in.touchDown(1, {100, 100}); }, true},
      {"finger moving", [](InputState& in, int f) {
         if (f == 0) in.touchDown(1, {100, 100});
         else in.touchMove(1, Vector2(100.0f, 100.0f + 5.0f * static_cast<float>(f)));
       }, false},
      {"mouse button", [](InputState& in, int f) { if (f == 0) in.mouseButton(0, true); }, true},
      {"nothing", [](InputState&, int) {}, false},
  };
  for (const Case& c : cases) {
    World w;
    startClearRun(w);
    auto& in = InputState::of(w.t.engine());
    bool lastHeld = false;
    for (int f = 0; f < 10; ++f) {
      c.input(in, f);
      w.t.step();
      lastHeld = w.player->controlJump;
    }
    EXPECT_EQ(lastHeld, c.held) << c.what;
  }
}

TEST(Avatar, TiltStaysWithinOneStepOfItsLimits) {
  World w;
  startClearRun(w);
  w.hold(true);
  float maxSeen = -1e9f, minSeen = 1e9f;
  for (int i = 0; i < 120; ++i) {
    w.t.step();
    maxSeen = std::max(maxSeen, w.player->turnAngle);
  }
  w.hold(false);
  for (int i = 0; i < 200; ++i) {
    w.t.step();
    minSeen = std::min(minSeen, w.player->turnAngle);
  }
  EXPECT_GT(maxSeen, w.player->maxTurnAngle - 1e-3);
  EXPECT_LE(maxSeen, w.player->maxTurnAngle + 3);
  EXPECT_LT(minSeen, w.player->minTurnAngle + 1e-3);
  EXPECT_GE(minSeen, w.player->minTurnAngle - 1) << "a step is taken while the angle is still at its limit";
  EXPECT_NEAR(platform::DeltaAngle(0, w.player->transform().eulerAngles().z), w.player->turnAngle, 1e-2);
}

TEST(Avatar, ACrashHandsTheBlockRootToTheHub) {
  World w;
  w.startRun();
  // Fall onto the floor of the corridor.
  bool crashed = w.t.stepUntil([&] { return w.player->isDead; }, 600);
  ASSERT_TRUE(crashed);
  SceneObject* block = w.gm->crashedBlockInstance.get();
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(block->compareTag("Block")) << "the root of the block, not the part touched";
  EXPECT_EQ(block->transform().parent(), &w.level->holder->transform());
  EXPECT_FALSE(w.gm->isGameStarted);
  EXPECT_TRUE(w.player->playerRigidbody->isKinematic());
  EXPECT_FALSE(w.player->graphics->activeSelf()) << "the model hides";
  EXPECT_TRUE(w.player->explosion->isPlaying());
  EXPECT_FALSE(w.player->trail->isPlaying());
  EXPECT_EQ(AudioManager::Instance()->deathSoundsPlayed, 1);

  // After a reset the avatar waits: no tumble, no input, until it is started again.
  w.player->ResetPlayer();
  EXPECT_EQ(w.player->transform().position(), platform::Vector3(0, 1, 0));
  auto rotation = w.player->transform().rotation();
  w.hold(true);
  w.t.step(10);
  EXPECT_EQ(w.player->transform().position(), platform::Vector3(0, 1, 0));
  EXPECT_EQ(w.player->transform().rotation(), rotation);
}

TEST(Avatar, AContinueStartsAtRestAndRisesOnlyWhileHeldFromThenOn) {
  struct Case {
    const char* what;
    bool holdAfterRestart;
  };
  for (Case c : {Case{"let go before the restart", false}, Case{"held again after the restart", true}}) {
    World w;
    w.startRun();
    w.hold(true);  // climb into the ceiling and keep holding through the continue screen
    ASSERT_TRUE(w.t.stepUntil([&] { return w.player->isDead; }, 300)) << c.what;
    const platform::Vector3 crashedAt = w.player->transform().position();
    w.t.advance(1.0);
    EXPECT_EQ(w.player->transform().position(), crashedAt) << c.what << ": a crashed avatar stays put";
    w.rebuildAfterCrash();
    w.t.advance(1.0);
    w.hold(c.holdAfterRestart);
    w.restartRun();
    EXPECT_EQ(w.player->playerRigidbody->velocity(), platform::Vector3(0, 0, 0)) << c.what;

    if (c.holdAfterRestart) {
      w.t.step(3);
      EXPECT_NEAR(w.player->playerRigidbody->velocity().y, w.player->upForce, 1e-4) << c.what;
      EXPECT_GT(w.player->transform().position().y, 1.0f) << c.what;
      continue;
    }
    float highest = w.player->transform().position().y;
    for (int f = 0; f < 24; ++f) {  // 0.4 s
      w.t.step();
      highest = std::max(highest, w.player->transform().position().y);
    }
    EXPECT_LE(highest, 1.0f) << c.what << ": no hop without input";
    EXPECT_FALSE(w.player->isDead) << c.what << ": a fall from rest needs more than 0.4 s to crash";
  }
}

TEST(Avatar, TumblesInTheMenuAndFliesOnlyInARun) {
  World w;
  auto r0 = w.player->transform().rotation();
  auto p0 = w.player->transform().position();
  w.t.step(30);
  EXPECT_GT(platform::Angle(r0, w.player->transform().rotation()), 5.0f) << "tumbles in place";
  EXPECT_EQ(w.player->transform().position(), p0) << "kinematic in the menu: no fall";
}

TEST(Avatar, UpdateSkinReplacesModelTrailAndCrashEffectTogether) {
  World w;
  SceneObject* container = w.player->skinsContainer.get();
  platform::Ref<SceneObject> oldModel = w.player->graphics;
  const auto* skin = platform::Resources::loadTemplate("Prefabs/PlayerSkins/Phoenix");
  ASSERT_NE(skin, nullptr);
  w.player->UpdateSkin(*skin);
  w.t.step();
  EXPECT_FALSE(oldModel);
  ASSERT_EQ(container->transform().childCount(), 1);
  SceneObject* copy = container->transform().child(0)->gameObject();
  EXPECT_EQ(copy->name(), "Phoenix");
  EXPECT_EQ(w.player->graphics.get(), copy->transform().child(0)->gameObject());
  ASSERT_TRUE(w.player->trail);
  ASSERT_TRUE(w.player->explosion);
  EXPECT_FALSE(w.player->trail->isPlaying()) << "stopped until the run starts";
  w.player->StartPlayer();
  EXPECT_TRUE(w.player->trail->isPlaying());
}

TEST(Avatar, EverySkinTemplateHasModelTrailAndCrashEffect) {
  World w;
  for (const auto& skin : DatabaseManager::Instance()->basePlayerSkinData.playerSkins) {
    std::string error;
    const auto* t = platform::Resources::loadTemplate("Prefabs/PlayerSkins/" + skin.skinSlug, &error);
    ASSERT_NE(t, nullptr) << error;
    ASSERT_GE(t->root.children.size(), 3u) << skin.skinSlug;
    EXPECT_FALSE(t->root.children[0].children.empty()) << skin.skinSlug << ": a visible model";
    EXPECT_EQ(t->root.children[1].components.at(0).type, "ParticleSystem") << skin.skinSlug;
    EXPECT_EQ(t->root.children[2].components.at(0).type, "ParticleSystem") << skin.skinSlug;
  }
}

TEST(Avatar, FlyingThroughAPickupCollectsIt) {
  World w;
  startClearRun(w);
  const auto* t = platform::Resources::loadTemplate(w.level->collectiblePrefabs[1]);  // coins
  SceneObject* coins = platform::Resources::instantiate(*t);
  coins->setTag("Block");  // a pickup tagged like a block also starts a colour change
  coins->transform().setPosition(w.player->transform().position());
  platform::Ref<SceneObject> ref(coins);
  w.t.step(3);
  EXPECT_FALSE(ref);
  EXPECT_EQ(w.gm->currencyBundles.size(), 1u);
  EXPECT_EQ(AudioManager::Instance()->collectibleSoundsPlayed, 1);
}

}  // namespace
}  // namespace velmora::test

#include "platform/core/screen.h"
#include "platform/ui/ui.h"

namespace velmora::test {
namespace {

TEST(Avatar, APressOnAButtonIsNotAClimb) {
  World w;
  platform::Screen::reset();
  auto& ui = platform::UISystem::of(w.t.engine());
  ui.setScreenSize({1080, 1920});
  auto* root = w.t->createObject("Canvas");
  root->addComponent<platform::Canvas>();
  auto* buttonObject = w.t->createObject("Pause", &root->transform());
  auto* rect = &platform::RectTransform::of(*buttonObject);
  rect->setAnchors({0, 0}, {0, 0});
  rect->setAnchoredPosition({200, 200});
  rect->setSizeDelta({200, 200});
  buttonObject->addComponent<platform::Image>();
  auto* button = buttonObject->addComponent<platform::Button>();
  w.t.step();
  startClearRun(w);
  auto& in = InputState::of(w.t.engine());
  in.mouseMove({200, 200});
  in.mouseButton(0, true);
  w.t.step(3);
  EXPECT_FALSE(w.player->controlJump) << "held on the button";
  in.mouseButton(0, false);
  w.t.step();
  in.mouseMove({800, 1500});
  in.mouseButton(0, true);
  w.t.step(3);
  EXPECT_TRUE(w.player->controlJump) << "held anywhere else";
  (void)button;
  in.mouseButton(0, false);
  w.t.step();
  platform::Screen::reset();
}

}  // namespace
}  // namespace velmora::test
