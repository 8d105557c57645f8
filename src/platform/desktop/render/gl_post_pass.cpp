#include "platform/desktop/render/gl_post_pass.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/render/gl_shaders.h"

namespace platform::gl {

PostPass::~PostPass() {
  freeTarget(scene_);
  for (Target& t : bloom_) freeTarget(t);
  for (Target& t : scratch_) freeTarget(t);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool PostPass::init(std::string& error) {
  if (!bright_.build("bloom bright pass", shaders::kFullscreenVertex, shaders::kBrightFragment, error)) return false;
  if (!blur_.build("bloom blur", shaders::kFullscreenVertex, shaders::kBlurFragment, error, "#define ADD_COARSE 0\n"))
    return false;
  if (!blurAddCoarse_.build("bloom blur", shaders::kFullscreenVertex, shaders::kBlurFragment, error,
                            "#define ADD_COARSE 1\n"))
    return false;
  for (size_t i = 0; i < composite_.size(); ++i) {
    const std::string defines = std::string("#define SCALED ") + (i / 4 ? "1" : "0") + "\n#define BLOOM " +
                                (i / 2 % 2 ? "1" : "0") + "\n#define GRADING " + (i % 2 ? "1" : "0") + "\n";
    if (!composite_[i].build("composite", shaders::kFullscreenVertex, shaders::kCompositeFragment, error, defines))
      return false;
    composite_[i].use();
    glUniform1i(composite_[i].uniform("u_scene"), 0);
    glUniform1i(composite_[i].uniform("u_bloom"), 1);
  }
  for (const Program* p : {&bright_, &blur_, &blurAddCoarse_}) {
    p->use();
    glUniform1i(p->uniform("u_source"), 0);
  }
  blurAddCoarse_.use();
  glUniform1i(blurAddCoarse_.uniform("u_coarse"), 1);
  glGenVertexArrays(1, &vao_);
  // GLES 3.0 renders to half floats only with an extension; 8 bits per channel elsewhere.
  if (!epoxy_is_desktop_gl() && !epoxy_has_gl_extension("GL_EXT_color_buffer_half_float") &&
      !epoxy_has_gl_extension("GL_EXT_color_buffer_float"))
    colourFormat_ = GL_RGBA8;
  return true;
}

void PostPass::freeTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.texture) glDeleteTextures(1, &t.texture);
  t = {};
}

void PostPass::makeTarget(Target& t, int width, int height) {
  freeTarget(t);
  t.width = std::max(width, 1);
  t.height = std::max(height, 1);
  glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  const bool half = colourFormat_ == GL_RGBA16F;
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(colourFormat_), t.width, t.height, 0, GL_RGBA,
               half ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
}

void PostPass::resize(int width, int height) {
  if (width == width_ && height == height_ && scene_.fbo) return;
  width_ = width;
  height_ = height;
  const double pixels = static_cast<double>(width) * height;
  const double scale = pixelCap_ > 0 && pixels > pixelCap_ ? std::sqrt(pixelCap_ / pixels) : 1.0;
  makeTarget(scene_, static_cast<int>(std::lround(width * scale)), static_cast<int>(std::lround(height * scale)));
  if (!depth_) glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, scene_.width, scene_.height);
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE && colourFormat_ != GL_RGBA8) {
    colourFormat_ = GL_RGBA8;
    width_ = 0;
    resize(width, height);
    return;
  }
  int w = std::max(scene_.width / 2, 1), h = std::max(scene_.height / 2, 1);
  for (size_t i = 0; i < bloom_.size(); ++i) {
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
    makeTarget(bloom_[i], w, h);
    makeTarget(scratch_[i], w, h);
  }
}

void PostPass::setPixelCap(double pixels) {
  if (pixels == pixelCap_) return;
  pixelCap_ = pixels;
  width_ = 0;  // sized again on the next frame
}

void PostPass::begin(int width, int height) {
  resize(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  glViewport(0, 0, scene_.width, scene_.height);
}

void PostPass::pass(const Program& program, const Target& into, GLuint source, float texelX, float texelY) {
  glBindFramebuffer(GL_FRAMEBUFFER, into.fbo);
  glViewport(0, 0, into.width, into.height);
  program.use();
  const GLint texel = program.uniform("u_texel");
  if (texel >= 0) glUniform2f(texel, texelX, texelY);
  const GLint step = program.uniform("u_step");
  if (step >= 0) glUniform2f(step, texelX, texelY);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
}

void PostPass::finish(const PostSettings& s, GLuint output) {
  drawCalls_ = 0;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  const bool bloom = s.bloom && s.bloomIntensity > 0;
  if (bloom) {
    bright_.use();
    glUniform1f(bright_.uniform("u_threshold"), s.bloomThreshold);
    // Four bilinear taps half a quarter texel apart cover the scene's pixels under one quarter
    // texel (4 × 4 at the screen's size).
    pass(bright_, bloom_[0], scene_.texture, 0.5f / static_cast<float>(bloom_[0].width),
         0.5f / static_cast<float>(bloom_[0].height));
    // Coarse to fine, the finer level's last pass adding the coarser one in. The eighth's
    // first blur reads the quarter straight (each bilinear tap there averages a 2 x 2 block):
    // no pass of its own to shrink it first.
    const float spread = static_cast<float>(scene_.width) / static_cast<float>(std::max(width_, 1));
    static_assert(std::tuple_size_v<decltype(bloom_)> == 2, "the eighth reads the quarter");
    for (size_t i = bloom_.size(); i-- > 0;) {
      // Steps of a screen-sized level's texel: the glow keeps its width on a capped scene.
      const float tx = spread / static_cast<float>(bloom_[i].width), ty = spread / static_cast<float>(bloom_[i].height);
      pass(blur_, scratch_[i], bloom_[0].texture, tx, 0);
      const bool addCoarse = i + 1 < bloom_.size();
      if (addCoarse) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, bloom_[i + 1].texture);
      }
      pass(addCoarse ? blurAddCoarse_ : blur_, bloom_[i], scratch_[i].texture, 0, ty);
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, output);
  glViewport(0, 0, width_, height_);
  const bool scaled = scene_.width != width_ || scene_.height != height_;
  const Program& composite = composite_[(scaled ? 4 : 0) + (bloom ? 2 : 0) + (s.grading ? 1 : 0)];
  composite.use();
  glUniform1f(composite.uniform("u_bloomIntensity"), bloom ? s.bloomIntensity : 0.0f);
  glUniform3f(composite.uniform("u_colorFilter"), s.colorFilter.r, s.colorFilter.g, s.colorFilter.b);
  glUniform3f(composite.uniform("u_grade"), std::exp2(s.postExposure), 1 + s.saturation / 100.0f,
              1 + s.contrast / 100.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_.texture);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, bloom_[0].texture);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
}

}  // namespace platform::gl
