// Edge lines on blocks (the colour-blind palettes' aid): drawn along the faces of boxes held
// by an object of the outlined tag, dark on a light block and light on a dark one, and not at
// all when no tag is set or the box is held by anything else.

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/render/render.h"
#include "render_gl/gl_fixture.h"

namespace velmora::test {
namespace {

using platform::Color;
using platform::Engine;

constexpr Color kSky{0.45f, 0.5f, 0.55f, 1};

float brightness(const Color& c) { return (c.r + c.g + c.b) / 3; }

// A camera and one box face on, 1.5 units wide at 4 units: its face spans about x 38..90 of
// a 128-pixel picture, its centre row is y 64.
void buildScene(Engine& e, const std::string& outlineTag, const std::string& holderTag, Color colour) {
  platform::SceneObject* cam = e.createObject("Camera");
  cam->setTag("MainCamera");
  auto* camera = cam->addComponent<platform::Camera>();
  camera->backgroundColor = kSky;
  camera->fieldOfView = 60;
  platform::SceneObject* block = e.createObject("Block");
  block->setTag(holderTag);
  block->transform().setPosition({0, 0, 4});
  platform::SceneObject* face = e.createObject("Top");
  face->transform().setParent(&block->transform(), false);
  face->transform().setLocalScale({1.5f, 1.5f, 1.5f});
  auto* r = face->addComponent<platform::MeshRenderer>();
  r->mesh = platform::MeshKind::Box;
  r->propertyBlock().setColor("_Color", colour);
  platform::RenderSettings::of(e).outlineTag = outlineTag;
}

class BlockOutlines : public GlPictureTest {
 protected:
  Picture draw(const std::string& outlineTag, const std::string& holderTag, Color colour, const char* name) {
    TestEngine t([&](Engine& e) { buildScene(e, outlineTag, holderTag, colour); });
    Picture p = render(t);
    p.save(name);
    return p;
  }
};

TEST_F(BlockOutlines, TheTaggedBlocksFacesGetAContrastingEdgeLineAndNothingElseChanges) {
  struct Case {
    const char* name;
    Color colour;
    bool darkLine;
  };
  const Case cases[] = {{"outline_light_block", {0.9f, 0.88f, 0.8f, 1}, true},
                        {"outline_dark_block", {0.12f, 0.1f, 0.3f, 1}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture off = draw("", "Block", c.colour, (std::string(c.name) + "_off").c_str());
    const Picture on = draw("Block", "Block", c.colour, c.name);
    const float face = brightness(off.at(64, 64));
    EXPECT_LT(ColorDistance(on.at(64, 64), off.at(64, 64)), 0.01f) << "the middle of the face is untouched";
    EXPECT_LT(ColorDistance(on.at(4, 64), kSky), 0.01f) << "the background is untouched";
    // Along the centre row and column, the line sits just inside each of the four edges.
    int changed = 0;
    for (int i = 0; i < 128; ++i) {
      for (auto [x, y] : {std::pair{i, 64}, {64, i}}) {
        if (ColorDistance(on.at(x, y), off.at(x, y)) < 0.15f) continue;
        ++changed;
        EXPECT_TRUE(std::abs(i - 38) <= 3 || std::abs(i - 89) <= 3) << "changed pixel " << x << "," << y;
        const float line = brightness(on.at(x, y));
        if (c.darkLine) EXPECT_LT(line, face - 0.3f) << x << "," << y;
        else EXPECT_GT(line, face + 0.3f) << x << "," << y;
      }
    }
    EXPECT_GE(changed, 4) << "a line at each edge";
  }
}

TEST_F(BlockOutlines, BoxesHeldByAnythingElseGetNoLine) {
  const Color colour{0.9f, 0.88f, 0.8f, 1};
  const Picture off = draw("", "Untagged", colour, "outline_untagged_off");
  const Picture on = draw("Block", "Untagged", colour, "outline_untagged");
  for (int i = 0; i < 128; ++i)
    for (auto [x, y] : {std::pair{i, 64}, {64, i}})
      ASSERT_LT(ColorDistance(on.at(x, y), off.at(x, y)), 0.01f) << "pixel " << x << "," << y;
}

}  // namespace
}  // namespace velmora::test
