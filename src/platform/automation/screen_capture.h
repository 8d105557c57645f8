#pragma once
// Screen capture: the backend hands over the finished frame as an RGB image, which is written
// as a PNG. The headless backend answers with a plain image of the screen's size in one colour;
// the desktop backend reads the GL frame buffer.
//
//   ScreenCapture::of(engine).capture(Paths::temporaryCachePath() / "name.png");

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"

namespace platform {

// 24-bit RGB, 3 bytes per pixel, rows from the top of the screen down (GL reads bottom-up:
// its source flips the rows).
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  void resize(int w, int h);  // negative sizes become 0; contents undefined
  void fill(uint8_t r, uint8_t g, uint8_t b);
};

class FrameSource {
 public:
  virtual ~FrameSource() = default;
  // Fills `out` with the last finished frame. Returns false when there is none to give.
  virtual bool readFrame(PixelImage& out) = 0;
};

// An image of Screen::width() x Screen::height() in one colour (black unless set).
class SolidFrameSource final : public FrameSource {
 public:
  SolidFrameSource(uint8_t r = 0, uint8_t g = 0, uint8_t b = 0) : r_(r), g_(g), b_(b) {}
  void setColour(uint8_t r, uint8_t g, uint8_t b) { r_ = r, g_ = g, b_ = b; }
  bool readFrame(PixelImage& out) override;

 private:
  uint8_t r_, g_, b_;
};

// Encodes the image as PNG and replaces `file` atomically (its directory is created).
// Returns false and fills error, when given, if the image is empty or a step failed.
bool WritePng(const PixelImage& image, const std::filesystem::path& file, std::string* error = nullptr);

class ScreenCapture final : public EngineSystem {
 public:
  // Found or created on first use; starts with a SolidFrameSource.
  static ScreenCapture& of(Engine& engine);

  void setSource(std::unique_ptr<FrameSource> source);
  FrameSource& source() { return *source_; }

  // Reads the frame from the source and writes it to `file`. Failures are logged.
  bool capture(const std::filesystem::path& file);

 private:
  std::unique_ptr<FrameSource> source_ = std::make_unique<SolidFrameSource>();
  PixelImage frame_;  // kept between captures so repeated shots reuse the buffer
};

// The running engine's capture (false, logged, when no engine runs).
bool CaptureScreenshot(const std::filesystem::path& file);

}  // namespace platform
