#pragma once
// Picture tests: a hidden SDL window with a GL context (SDL's offscreen driver unless another
// one is asked for), one GlRenderer for the whole program, and helpers that draw a TestEngine's
// scene and read its pixels. Pictures are also written as PNGs below the build's test folder,
// so a person can look at them.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "support/test_engine.h"

namespace platform {
class GlRenderer;
}

namespace velmora::test {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // top row first

  // The colour at a pixel, x from the left, y from the top.
  platform::Color at(int x, int y) const;
  // The mean over a box of pixels.
  platform::Color mean(int x0, int y0, int x1, int y1) const;
  // Largest difference of any channel between the brightest and darkest pixel of a box.
  float spread(int x0, int y0, int x1, int y1) const;
  void save(const std::string& name) const;
};

// Everything is drawn into the bottom left width x height of a window of this size.
inline constexpr int kMaxPictureWidth = 960;
inline constexpr int kMaxPictureHeight = 960;

class GlPictureTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Sets the UI's screen to the picture size, runs one more frame, draws and reads it back.
  Picture render(TestEngine& t, int width = 128, int height = 128);
  // With the UI's screen at another size than the framebuffer (a HiDPI window).
  Picture render(TestEngine& t, int width, int height, platform::Vector2 screen);
  // Draws the frame the engine stands at again, without stepping it.
  Picture redraw(TestEngine& t, int width, int height);
  platform::GlRenderer& renderer();

 private:
  // The game's files (the icon cache among them) go below a directory of the test's own.
  TempDir data_;
};

// Runs `body` with a fresh renderer on an OpenGL ES 3.0 context of its own (the shaders'
// other dialect), then makes the shared desktop context current again. False with a reason
// when no such context can be made.
bool WithGlesRenderer(const std::function<void(platform::GlRenderer&)>& body, std::string& error);

// Distance between two colours, the largest channel difference (0..1).
float ColorDistance(const platform::Color& a, const platform::Color& b);

}  // namespace velmora::test
