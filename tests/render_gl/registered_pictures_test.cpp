// The renderer draws what the game registered for a sprite path, and nothing of its own: with
// the tables empty every sprite is a plain tile; a path registered by a test is drawn as said.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/render/icon_scenes.h"
#include "platform/render/render.h"
#include "platform/ui/sprite_looks.h"
#include "platform/ui/ui.h"
#include "render_gl/gl_fixture.h"
#include "scenes/game_scenes.h"

namespace velmora::test {
namespace {

using platform::Color;
using platform::Engine;
using platform::IconScene;
using platform::SceneObject;
using platform::IconScenes;
using platform::SpriteLook;
using platform::SpriteLooks;
using platform::SpriteShape;

constexpr Color kSky{0.05f, 0.05f, 0.08f, 1};

class RegisteredPictures : public GlPictureTest {
 protected:
  void TearDown() override {
    RegisterGameComponents();  // the game's own tables back for the tests after
    GlPictureTest::TearDown();
  }

  Picture draw(const std::string& sprite) {
    TestEngine t([&](Engine& e) {
      SceneObject* cam = e.createObject("Camera");
      cam->addComponent<platform::Camera>()->backgroundColor = kSky;
      SceneObject* canvas = e.createObject("Canvas");
      canvas->addComponent<platform::Canvas>()->setReferenceResolution({128, 128});
      SceneObject* o = e.createObject("Image", &canvas->transform());
      platform::RectTransform::of(*o).setSizeDelta({100, 100});
      auto* image = o->addComponent<platform::Image>();
      image->setColor(Color::white());
      image->setSprite(sprite);
    });
    // Only the test's own tables (a TestEngine fills in the game's).
    SpriteLooks::clear();
    IconScenes::clear();
    registerOwn_();
    return render(t);
  }
  std::function<void()> registerOwn_ = [] {};
};

// A flat tile rounded at the corners: white across the middle, the sky in the corner.
bool isPlainTile(const Picture& p) {
  return p.spread(30, 30, 98, 98) < 0.02f && ColorDistance(p.at(64, 64), Color::white()) < 0.02f &&
         ColorDistance(p.at(15, 15), kSky) < 0.05f;
}

TEST_F(RegisteredPictures, WithNothingRegisteredTheGamesSpritesAreTiles) {
  for (const char* sprite : {"Sprites/Icons/UI/Coin", "Sprites/Icons/Powerups/Score2x", "Sprites/Icons/PlayerSkins/Comet",
                             "Sprites/Icons/Blocks/b_2", "Sprites/Icons/Themes/b_1__c_1", "Sprites/Icons/Settings/MusicOn"}) {
    SCOPED_TRACE(sprite);
    EXPECT_TRUE(isPlainTile(draw(sprite))) << "the renderer knows no sprite of its own";
  }
}

TEST_F(RegisteredPictures, ARegisteredShapeAndIconSceneAreDrawn) {
  registerOwn_ = [] {
    SpriteLooks::setPath("Test/Round", {SpriteShape::Disc});
    SpriteLooks::setFamily("Test/Tinted/", [](std::string_view) -> std::optional<SpriteLook> {
      return SpriteLook{SpriteShape::Ball, 0, Color{0.9f, 0.2f, 0.1f, 1}};
    });
    IconScenes::setFamily("Test/Icons/", [](std::string_view path, IconScene& out) {
      if (path != "Test/Icons/Block") return false;
      out.parts.push_back({"Prefabs/Blocks/b_1/BaseBlock"});
      out.frameGap = true;
      out.background = Color{0.1f, 0.6f, 0.2f, 1};
      return true;
    });
  };
  const Picture disc = draw("Test/Round");
  EXPECT_LT(ColorDistance(disc.at(64, 64), Color::white()), 0.02f);
  EXPECT_LT(ColorDistance(disc.at(26, 26), kSky), 0.05f) << "round: the tile's corner is empty";

  const Picture ball = draw("Test/Tinted/Anything");
  EXPECT_GT(ball.spread(14, 14, 114, 114), 0.3f) << "a shaded ball";
  EXPECT_GT(ball.mean(54, 54, 74, 74).r, ball.mean(54, 54, 74, 74).g + 0.2f) << "in its tint";

  const Picture icon = draw("Test/Icons/Block");
  EXPECT_LT(ColorDistance(icon.at(20, 64), Color{0.1f, 0.6f, 0.2f, 1}), 0.05f) << "the scene's background";
  EXPECT_GT(icon.spread(14, 14, 114, 114), 0.3f) << "the block drawn on it";

  EXPECT_TRUE(isPlainTile(draw("Test/Icons/Declined"))) << "a declined icon draws its look, here none";
}

}  // namespace
}  // namespace velmora::test
