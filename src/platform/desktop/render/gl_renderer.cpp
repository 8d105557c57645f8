#include "platform/desktop/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/desktop/render/gl_icon_baker.h"
#include "platform/desktop/render/gl_post_pass.h"
#include "platform/desktop/render/gl_ui_pass.h"
#include "platform/desktop/render/gl_world_pass.h"
#include "platform/render/camera.h"
#include "platform/render/post_processing.h"
#include "platform/render/render_world.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace platform {

struct GlRenderer::State {
  gl::WorldPass world;
  gl::PostPass post;
  gl::UiPass ui;
  gl::IconBaker icons;
  bool ready = false;
  int drawCalls = 0;

  // The overlay: frames counted over a window of real time, the label rewritten when a
  // window closes (a fixed buffer, so showing it allocates nothing).
  using Clock = std::chrono::steady_clock;
  bool overlay = false;
  Clock::time_point lastFrame{};
  bool timed = false;
  double windowSeconds = 0;
  int windowFrames = 0;
  double fps = 0, ms = 0;
  char label[80] = {};
  int labelLength = 0;

  void formatLabel() {
    const int n = fps > 0 ? std::snprintf(label, sizeof label, "%.0f fps  %.1f ms  %d draws", fps, ms, drawCalls)
                          : std::snprintf(label, sizeof label, "-- fps  -- ms  %d draws", drawCalls);
    labelLength = std::clamp(n, 0, static_cast<int>(sizeof label) - 1);
  }
  void timeFrame() {
    const Clock::time_point now = Clock::now();
    if (timed) {
      windowSeconds += std::chrono::duration<double>(now - lastFrame).count();
      ++windowFrames;
    }
    lastFrame = now;
    timed = true;
    if (windowSeconds >= 0.5 && windowFrames > 0) {
      fps = windowFrames / windowSeconds;
      ms = windowSeconds * 1000.0 / windowFrames;
      windowSeconds = 0;
      windowFrames = 0;
      if (overlay) formatLabel();
    }
  }

  // Bakes the content icons the interface shows for the first time, before any pass binds
  // its own state.
  void bakeNewIcons(Engine& engine) {
    for (const Ref<Graphic>& ref : UISystem::of(engine).drawList()) {
      const auto* image = dynamic_cast<const Image*>(ref.get());
      if (!image || !gl::isContentIcon(image->sprite()) || icons.known(image->sprite())) continue;
      if (!image->gameObject()->activeInHierarchy()) continue;
      icons.texture(engine, world, image->sprite());
    }
  }
};

GlRenderer::GlRenderer() : state_(std::make_unique<State>()) {}
GlRenderer::~GlRenderer() = default;

bool GlRenderer::init(std::string& error) {
  if (epoxy_gl_version() < (epoxy_is_desktop_gl() ? 33 : 30)) {
    error = "OpenGL 3.3 or OpenGL ES 3.0 is needed";
    return false;
  }
  if (!state_->world.init(error) || !state_->post.init(error) || !state_->ui.init(error, &state_->icons)) return false;
  // Only a software rasteriser is short of fill rate at large sizes; a graphics card draws
  // the world at the screen's own size.
  if (!IsSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)))) state_->post.setPixelCap(0);
  state_->ready = true;
  return true;
}

bool GlRenderer::IsSoftwareRenderer(const char* name) {
  if (!name) return false;
  const std::string_view text(name);
  for (std::string_view software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "GDI Generic"})
    if (text.find(software) != std::string_view::npos) return true;
  return false;
}

namespace {

// High graphics mode shows as the camera's bloom being on and the volume being active; the
// game switches both with its setting, so the picture follows it frame by frame.
gl::PostSettings postSettingsFor(Engine& engine, const Camera& camera) {
  gl::PostSettings s;
  if (const auto* bloom = camera.gameObject()->getComponent<BloomEffect>(); bloom && bloom->enabled()) {
    s.bloom = true;
    s.bloomIntensity = bloom->intensity;
    s.bloomThreshold = bloom->threshold;
  }
  if (const PostProcessVolume* volume = RenderWorld::of(engine).activeVolume()) {
    const PostProcessProfile* profile = volume->profile();
    if (profile && profile->colorGrading.enabled && volume->weight > 0) {
      const ColorGrading& g = profile->colorGrading;
      const float w = Clamp01(volume->weight);
      s.grading = true;
      s.colorFilter = Lerp(Color::white(), g.colorFilter, w);
      s.postExposure = g.postExposure * w;
      s.saturation = g.saturation * w;
      s.contrast = g.contrast * w;
    }
  }
  return s;
}

}  // namespace

void GlRenderer::setOverlayVisible(bool visible) {
  State& st = *state_;
  if (visible == st.overlay) return;
  st.overlay = visible;
  st.labelLength = 0;
  if (visible) st.formatLabel();
}

bool GlRenderer::overlayVisible() const { return state_->overlay; }

std::string_view GlRenderer::overlayLine() const {
  return state_->overlay ? std::string_view(state_->label, static_cast<size_t>(state_->labelLength)) : std::string_view();
}

int GlRenderer::lastDrawCalls() const { return state_->drawCalls; }

void GlRenderer::setWorldPixelCap(double pixels) { state_->post.setPixelCap(pixels); }
int GlRenderer::worldWidth() const { return state_->post.sceneWidth(); }
int GlRenderer::worldHeight() const { return state_->post.sceneHeight(); }

void GlRenderer::draw(Engine& engine, int pixelWidth, int pixelHeight) {
  State& st = *state_;
  pixelWidth = std::max(pixelWidth, 1);
  pixelHeight = std::max(pixelHeight, 1);
  st.timeFrame();
  drawFrame(engine, pixelWidth, pixelHeight);
  if (st.overlay && st.ready) st.ui.drawOverlay(overlayLine(), pixelWidth, pixelHeight);
}

void GlRenderer::drawFrame(Engine& engine, int pixelWidth, int pixelHeight) {
  State& st = *state_;
  st.drawCalls = 0;
  if (st.ready) st.bakeNewIcons(engine);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, pixelWidth, pixelHeight);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  Camera* camera = st.ready ? RenderWorld::of(engine).mainCamera() : nullptr;
  if (!camera) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (st.ready) st.ui.draw(engine, pixelWidth, pixelHeight);
    if (st.ready) st.drawCalls = st.ui.drawCalls();
    return;
  }
  const gl::PostSettings post = postSettingsFor(engine, *camera);
  const bool offscreen = post.bloom || post.grading;
  if (offscreen) st.post.begin(pixelWidth, pixelHeight);
  const Color& bg = camera->backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  st.world.draw(engine, *camera, static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight));
  if (offscreen) st.post.finish(post, 0);
  st.ui.draw(engine, pixelWidth, pixelHeight);
  st.drawCalls = st.world.drawCalls() + (offscreen ? st.post.drawCalls() : 0) + st.ui.drawCalls();
}

void GlRenderer::readPixels(int pixelWidth, int pixelHeight, std::vector<uint8_t>& rgba) const {
  rgba.assign(static_cast<size_t>(pixelWidth) * pixelHeight * 4, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, pixelWidth, pixelHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL's rows run bottom up.
  const size_t row = static_cast<size_t>(pixelWidth) * 4;
  for (int y = 0; y < pixelHeight / 2; ++y)
    std::swap_ranges(rgba.begin() + y * row, rgba.begin() + (y + 1) * row, rgba.begin() + (pixelHeight - 1 - y) * row);
}

}  // namespace platform
