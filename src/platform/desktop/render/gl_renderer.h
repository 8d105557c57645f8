#pragma once
// Draws the engine's scene with OpenGL 3.3 core (shaders that also build as GLES 3.0): the 3D
// world through the main camera, then the interface canvases on top. Needs a current context
// (libepoxy resolves the entry points); the desktop backend owns the window and the context.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles shaders and builds meshes; false with a one-line reason when the context can't.
  bool init(std::string& error);
  // Draws one frame of the active scene into the current framebuffer.
  void draw(Engine& engine, int pixelWidth, int pixelHeight);
  // The frame just drawn, RGBA8, top row first.
  void readPixels(int pixelWidth, int pixelHeight, std::vector<uint8_t>& rgba) const;

  // The frame-time overlay (F3): frames per second and milliseconds per frame over the last
  // half second of real time, and the draw calls of a frame, drawn over everything in the top
  // left corner. Off at start.
  void setOverlayVisible(bool visible);
  bool overlayVisible() const;
  void toggleOverlay() { setOverlayVisible(!overlayVisible()); }
  // The overlay's text as last shown ("60 fps  16.7 ms  42 draws"); empty while it is off.
  std::string_view overlayLine() const;
  // Draw calls of the last frame, the overlay's own not counted.
  int lastDrawCalls() const;
  // High graphics mode draws the world at most at this many pixels and scales it up to the
  // screen (0: at the screen's size); the size it was last drawn at. Set at init: the post
  // pass's default cap on a software rasteriser, none on a graphics card.
  void setWorldPixelCap(double pixels);
  // Whether a GL_RENDERER string names a software rasteriser (Mesa's llvmpipe and softpipe,
  // SwiftShader, Windows' GDI fallback).
  static bool IsSoftwareRenderer(const char* name);
  int worldWidth() const;
  int worldHeight() const;

 private:
  void drawFrame(Engine& engine, int pixelWidth, int pixelHeight);
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
