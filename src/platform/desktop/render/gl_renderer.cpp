#include "platform/desktop/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>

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
  state_->ready = true;
  return true;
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

void GlRenderer::draw(Engine& engine, int pixelWidth, int pixelHeight) {
  State& st = *state_;
  pixelWidth = std::max(pixelWidth, 1);
  pixelHeight = std::max(pixelHeight, 1);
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
