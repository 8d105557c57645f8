#include "platform/desktop/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/engine.h"
#include "platform/render/camera.h"

namespace platform {

// A first stand-in: the main camera's background colour only.
struct GlRenderer::State {};

GlRenderer::GlRenderer() : state_(std::make_unique<State>()) {}
GlRenderer::~GlRenderer() = default;

bool GlRenderer::init(std::string& error) {
  if (epoxy_gl_version() < (epoxy_is_desktop_gl() ? 33 : 30)) {
    error = "OpenGL 3.3 or OpenGL ES 3.0 is needed";
    return false;
  }
  return true;
}

void GlRenderer::draw(Engine& engine, int pixelWidth, int pixelHeight) {
  (void)engine;
  glViewport(0, 0, pixelWidth, pixelHeight);
  glClearColor(0.05f, 0.05f, 0.08f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::readPixels(int pixelWidth, int pixelHeight, std::vector<uint8_t>& rgba) const {
  rgba.assign(static_cast<size_t>(pixelWidth) * pixelHeight * 4, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, pixelWidth, pixelHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL's rows run bottom up.
  const size_t row = static_cast<size_t>(pixelWidth) * 4;
  for (int y = 0; y < pixelHeight / 2; ++y)
    std::swap_ranges(rgba.begin() + y * row, rgba.begin() + (y + 1) * row, rgba.begin() + (pixelHeight - 1 - y) * row);
}

}  // namespace platform
