// The frame-time overlay's plate and text, drawn by the interface shader in pixel units.

#include <algorithm>

#include "platform/desktop/render/gl_ui_pass.h"
#include "platform/desktop/render/ui_sprites.h"

namespace platform::gl {

// Call it after draw(), so the plate covers the interface; its draw call adds to drawCalls_, which
// only draw() resets.
void UiPass::drawOverlay(std::string_view line, int pixelWidth, int pixelHeight) {
  if (!font_ || line.empty()) return;
  const Vector2 screen{static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)};
  // Grows with the window, 1080 / 56 = 19.3 pixels, but stays at 13 below a height of 728.
  const float size = std::max(13.0f, screen.y / 56.0f);
  const float pad = size * 0.45f;
  const float width = font_->measureLine(line, size) + pad * 2;
  const float height = size * 1.5f;
  const Rect plate{pad, screen.y - pad - height, width, height};

  begin(pixelWidth, pixelHeight, screen);

  const Matrix4 identity(1.0f);
  Vertex v{};
  v.r = 0.02f, v.g = 0.02f, v.b = 0.04f, v.a = 0.72f;
  v.hw = plate.width * 0.5f, v.hh = plate.height * 0.5f;
  v.radius = size * 0.3f;
  v.shape = shaderShape(SpriteShape::Rect);
  v.fillMethod = -1;
  quad(identity, plate, v, {-v.hw, -v.hh}, {v.hw, v.hh});
  // begin() has bound the default font's atlas, so useFace() changes nothing and plate and text go
  // out in one draw.
  drawString(line, size, plate.center(), identity, Color{0.75f, 1.0f, 0.55f, 1});
  flush();
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace platform::gl
