/*
 * Draws a test engine's scene through a GlRenderer into a hidden window and copies the pixels back
 * as a Picture that tests can measure or save. One desktop GL context and renderer, made on first
 * use, serve every picture in the process, so a failed start is remembered and reported by each
 * fixture's SetUp. A render sets the UI screen size, steps the engine once and hands over to
 * redraw, which draws and reads back without stepping. The GLES helper borrows SDL's current
 * context for a while and must hand the desktop one back before the next picture.
 */
#include "render_gl/gl_fixture.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/desktop/render/gl_renderer.h"
#include "platform/services/paths.h"
#include "platform/automation/screen_capture.h"
#include "platform/ui/ui_system.h"

namespace velmora::test {

namespace {

// A null renderer is the sign of failure: each early return leaves it null with the reason in
// error, and callers test the renderer before using anything else.
struct GlContext {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<platform::GlRenderer> renderer;
  std::string error;

  GlContext() {
    // SDL reads the hint during SDL_Init, so it has to come first. A driver named in the
    // environment wins.
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error = std::string("SDL video: ") + SDL_GetError();
      return;
    }
    // SDL applies these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("velmora pictures", 0, 0, kMaxPictureWidth, kMaxPictureHeight,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
      error = std::string("window: ") + SDL_GetError();
      return;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
      error = std::string("GL context: ") + SDL_GetError();
      return;
    }
    renderer = std::make_unique<platform::GlRenderer>();
    if (!renderer->init(error)) renderer.reset();
  }
};

// Lives until the process ends: shutting SDL's video down unloads the GL driver, which leaves
// a few blocks of its own behind that the leak checker would blame on the tests.
GlContext& gl() {
  static GlContext* context = new GlContext;
  return *context;
}

}  // namespace

platform::Color Picture::at(int x, int y) const {
  // Coordinates outside the picture read the nearest edge pixel, so the box helpers below count
  // edge pixels again where a box hangs over the border.
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

platform::Color Picture::mean(int x0, int y0, int x1, int y1) const {
  platform::Color sum{0, 0, 0, 0};
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) sum = sum + at(x, y);
  // An empty box gives transparent black instead of dividing by zero.
  return n ? sum * (1.0f / static_cast<float>(n)) : sum;
}

float Picture::spread(int x0, int y0, int x1, int y1) const {
  float lo[3] = {1, 1, 1}, hi[3] = {0, 0, 0};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const platform::Color c = at(x, y);
      const float v[3] = {c.r, c.g, c.b};
      for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], v[i]), hi[i] = std::max(hi[i], v[i]);
    }
  // The channels are compared separately and alpha is ignored. An empty box leaves every hi - lo
  // at -1, which the 0.0f raises to zero.
  return std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2], 0.0f});
}

void Picture::save(const std::string& name) const {
  const char* root = std::getenv("VELMORA_TEST_TMP");
  const std::filesystem::path dir = std::filesystem::path(root ? root : ".") / "pictures";
  platform::PixelImage image;
  image.resize(width, height);
  // Alpha is dropped: four bytes per pixel in, three out.
  for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i)
    for (int c = 0; c < 3; ++c) image.pixels[i * 3 + c] = rgba[i * 4 + c];
  std::string error;
  if (!platform::WritePng(image, dir / (name + ".png"), &error)) ADD_FAILURE() << "picture " << name << ": " << error;
}

void GlPictureTest::SetUp() {
  platform::Paths::setDataRoot(data_.path());
  GlContext& context = gl();
  ASSERT_TRUE(context.renderer) << "no GL context for picture tests (" << context.error
                                << "); they need Mesa's EGL (libegl-mesa0, llvmpipe)";
}

void GlPictureTest::TearDown() { platform::Paths::setDataRoot({}); }

platform::GlRenderer& GlPictureTest::renderer() { return *gl().renderer; }

Picture GlPictureTest::render(TestEngine& t, int width, int height) {
  return render(t, width, height, {static_cast<float>(width), static_cast<float>(height)});
}

Picture GlPictureTest::render(TestEngine& t, int width, int height, platform::Vector2 screen) {
  platform::UISystem::of(t.engine()).setScreenSize(screen);
  // The step follows the new screen size, so the frame that gets drawn has run with it.
  t.step();
  return redraw(t, width, height);
}

Picture GlPictureTest::redraw(TestEngine& t, int width, int height) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  // GL keeps errors until they are read; emptying them here makes the check after the draw speak
  // for this draw alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  renderer().draw(t.engine(), width, height);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the frame drew without GL errors";
  // The window's frame is larger than the picture: read the bottom left part that was drawn.
  std::vector<uint8_t> full;
  renderer().readPixels(kMaxPictureWidth, kMaxPictureHeight, full);
  picture.rgba.resize(static_cast<size_t>(width) * height * 4);
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // Rows run from the top, so the picture fills the last `height` rows of the window: at height
    // 540, y = 0 reads row 420 and y = 539 reads row 959. Sizes above the window's maximum would
    // index outside the buffer.
    const size_t src = (static_cast<size_t>(kMaxPictureHeight - height + y) * kMaxPictureWidth) * 4;
    std::copy_n(full.begin() + static_cast<std::ptrdiff_t>(src), row, picture.rgba.begin() + y * row);
  }
  return picture;
}

// True means that the body ran, not that its expectations held. The desktop context must exist
// first, since it is what gets made current again at the end.
bool WithGlesRenderer(const std::function<void(platform::GlRenderer&)>& body, std::string& error) {
  GlContext& desktop = gl();
  if (!desktop.renderer) {
    error = desktop.error;
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* window = SDL_CreateWindow("velmora gles", 0, 0, kMaxPictureWidth, kMaxPictureHeight,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  bool ok = context != nullptr;
  if (!ok) error = std::string("GLES 3.0 context: ") + SDL_GetError();
  if (ok) {
    // Scoped to this block so that the renderer is destroyed while its context still exists and is
    // current.
    platform::GlRenderer renderer;
    ok = renderer.init(error);
    if (ok) body(renderer);
  }
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
  // The attributes are global to SDL, so the desktop values are put back for whatever context is
  // created next.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_MakeCurrent(desktop.window, desktop.context);
  return ok;
}

// Alpha plays no part. For example, (0.2, 0.5, 0.9) against (0.3, 0.1, 0.8) gives 0.4, from green.
float ColorDistance(const platform::Color& a, const platform::Color& b) {
  return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

}  // namespace velmora::test
