#pragma once
// The interface part of a frame: every graphic of the UI system's draw list, back to front,
// over the picture already drawn. Images are signed-distance shapes (rounded rectangles whose
// corners follow the corner factor, rings, icons) with their fill; labels are glyphs of an
// atlas per font (DejaVu Sans, and any other a label names, baked when first drawn).
// Everything goes into one vertex stream and one draw call per mask rectangle and font.
//
// Coordinates: the UI's world space is screen units (UISystem::screenSize(), origin bottom
// left); they are stretched over the framebuffer, so a HiDPI window draws sharper, not smaller.

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/desktop/render/gl_program.h"
#include "platform/text/font.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace platform {
class Engine;
class Graphic;
class Image;
}  // namespace platform

namespace platform::gl {

class IconBaker;

class UiPass {
 public:
  UiPass() = default;
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  // Icons of content come from `icons` once baked (they stay stand-in shapes until then).
  bool init(std::string& error, const IconBaker* icons = nullptr);
  void draw(Engine& engine, int pixelWidth, int pixelHeight);
  int drawCalls() const { return drawCalls_; }
  // One line of text on a dark plate in the top left corner, over everything, in pixels (the
  // frame-time overlay). Reuses the frame's vertex stream: nothing is allocated once it has run.
  void drawOverlay(std::string_view line, int pixelWidth, int pixelHeight);

 private:
  // The interface shader's state for a pass over the whole window, in `screen` units.
  void begin(int pixelWidth, int pixelHeight, Vector2 screen);
  struct Vertex {
    float x, y;          // screen units
    float lx, ly;        // shape space, or atlas uv
    float r, g, b, a;
    float hw, hh, radius, shape;
    float fillMethod, fillOrigin, fillClockwise, fillAmount;
    float haloR, haloG, haloB, haloA;  // the graphic's outline; alpha 0: none
  };
  struct Clip {
    bool on = false;
    Rect rect;
    friend bool operator==(const Clip&, const Clip&) = default;
  };

  void drawImage(Image& image);
  void drawText(Text& text);
  // A string centred on a point of an object's local space (labels on icons).
  void drawString(std::string_view s, float size, Vector2 centre, const Matrix4& toWorld, const Color& colour);
  void glyph(const FontAtlas::Glyph& g, float scale, Vector2 pen, const Matrix4& toWorld, const Color& c,
             const Color& halo = Color::clear());
  // The atlas of a font, baked and uploaded the first time; bound (after a flush) when it is
  // not the one bound. Index 0 is the default font's.
  const FontAtlas& useFace(const std::shared_ptr<const Font>& font);
  struct Face {
    const Font* font = nullptr;
    std::shared_ptr<const Font> keep;  // a label's font may go before the pass does
    FontAtlas atlas;                   // glyph boxes; the pixels live in `texture`
    GLuint texture = 0;
  };
  void quad(const Matrix4& toWorld, const Rect& local, const Vertex& shape, const Vector2 uv0, const Vector2 uv1);
  Clip clipOf(const Graphic& graphic) const;
  void setClip(const Clip& clip);
  void flush();

  const IconBaker* icons_ = nullptr;
  GLuint boundIcon_ = 0;
  Program program_;
  GLint screenUniform_ = -1;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  size_t vertexCapacity_ = 0, quadCapacity_ = 0;
  std::shared_ptr<const Font> font_;
  std::vector<Face> faces_;
  size_t boundFace_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<PlacedLine> lines_;
  Clip clip_;
  Vector2 screen_{1, 1};
  Vector2 pixelsPerUnit_{1, 1};
  int drawCalls_ = 0;
};

}  // namespace platform::gl
