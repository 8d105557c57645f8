#pragma once
// Screen effects of high graphics mode: the world is drawn into an offscreen target, then
// bloom (bright pass, a blurred chain of two sizes, added back) and colour grading (colour
// filter, exposure, saturation, contrast) bring it to the screen. Low mode draws straight to
// the screen and never comes here.
//
// Only one pass touches every pixel of the screen: the composite, which adds the bloom and
// grades in the same fetch of the scene. The bloom chain runs at a quarter and an eighth of
// the screen's size and is mixed into one texture at a quarter before the composite reads it.
//
// On a very large screen (a phone's 1080 x 1920) the world is drawn at a capped pixel count
// and the composite scales it up with a bilinear fetch: every lit pixel of the world costs a
// software renderer, and at that density the step is not seen. The interface, drawn after,
// stays at the screen's own size, and so does the bloom chain (a quarter and an eighth).

#include <epoxy/gl.h>

#include <array>
#include <string>

#include "platform/core/math.h"
#include "platform/desktop/render/gl_program.h"

namespace platform::gl {

struct PostSettings {
  bool bloom = false;
  float bloomIntensity = 1;
  float bloomThreshold = 1;
  bool grading = false;
  Color colorFilter = Color::white();
  float postExposure = 0;  // stops
  float saturation = 0;    // -100..100
  float contrast = 0;      // -100..100
};

class PostPass {
 public:
  PostPass() = default;
  ~PostPass();
  PostPass(const PostPass&) = delete;
  PostPass& operator=(const PostPass&) = delete;

  bool init(std::string& error);
  // Binds the scene target (made or resized to width × height) for the world to draw into.
  void begin(int width, int height);
  // Applies the effects and writes the result into `output` (0: the default framebuffer).
  void finish(const PostSettings& settings, GLuint output);
  int drawCalls() const { return drawCalls_; }
  // Most pixels the world is drawn at; 0: always at the screen's size.
  void setPixelCap(double pixels);
  // The size the world was last drawn at.
  int sceneWidth() const { return scene_.width; }
  int sceneHeight() const { return scene_.height; }

  // A little over 1280 x 720 and 960 x 960: smaller screens draw at their own size.
  static constexpr double kDefaultPixelCap = 1.2e6;

 private:
  struct Target {
    GLuint fbo = 0, texture = 0;
    int width = 0, height = 0;
  };
  void resize(int width, int height);
  void makeTarget(Target& t, int width, int height);
  void freeTarget(Target& t);
  void pass(const Program& program, const Target& into, GLuint source, float texelX, float texelY);

  Program bright_, blur_, blurAddCoarse_;
  // By scaled * 4 + bloom * 2 + grading: effects that are off cost the full-size pass nothing,
  // and a scene of the screen's size is read texel for texel.
  std::array<Program, 8> composite_;
  GLuint vao_ = 0;
  GLuint depth_ = 0;
  Target scene_;
  // A quarter and an eighth of the screen: wide enough a glow for few passes (a software
  // renderer pays for every pass).
  std::array<Target, 2> bloom_{};
  std::array<Target, 2> scratch_{};
  GLenum colourFormat_ = GL_RGBA16F;
  int width_ = 0, height_ = 0;  // the screen's
  double pixelCap_ = kDefaultPixelCap;
  int drawCalls_ = 0;
};

}  // namespace platform::gl
