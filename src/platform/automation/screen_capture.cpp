#include "platform/automation/screen_capture.h"

#include <algorithm>
#include <system_error>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/atomic_file.h"
#include "platform/core/screen.h"

namespace platform {

namespace fs = std::filesystem;

void PixelImage::resize(int w, int h) {
  width = std::max(w, 0);
  height = std::max(h, 0);
  pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
}

void PixelImage::fill(uint8_t r, uint8_t g, uint8_t b) {
  for (size_t i = 0; i + 2 < pixels.size(); i += 3) {
    pixels[i] = r;
    pixels[i + 1] = g;
    pixels[i + 2] = b;
  }
}

bool SolidFrameSource::readFrame(PixelImage& out) {
  out.resize(Screen::width(), Screen::height());
  out.fill(r_, g_, b_);
  return true;
}

namespace {

void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::string*>(context);
  out->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

bool WritePng(const PixelImage& image, const fs::path& file, std::string* error) {
  size_t expected = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3;
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() != expected) {
    if (error) *error = "no image to write (" + std::to_string(image.width) + "x" + std::to_string(image.height) + ")";
    return false;
  }
  // The encoder takes the row stride as an int.
  if (image.width > (1 << 24) / 3 || image.height > (1 << 24)) {
    if (error) *error = "image too large to encode";
    return false;
  }
  std::string png;
  png.reserve(expected / 2);
  if (!stbi_write_png_to_func(appendBytes, &png, image.width, image.height, 3, image.pixels.data(), image.width * 3)) {
    if (error) *error = "PNG encoding failed";
    return false;
  }
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  return WriteFileAtomically(file, png, error);
}

ScreenCapture& ScreenCapture::of(Engine& engine) {
  if (auto* existing = engine.system<ScreenCapture>()) return *existing;
  return *engine.addSystem(std::make_unique<ScreenCapture>());
}

void ScreenCapture::setSource(std::unique_ptr<FrameSource> source) {
  source_ = source ? std::move(source) : std::make_unique<SolidFrameSource>();
}

bool ScreenCapture::capture(const fs::path& file) {
  if (!source_->readFrame(frame_)) {
    Log::warning("screen capture: no frame to capture for " + file.string());
    return false;
  }
  std::string error;
  if (!WritePng(frame_, file, &error)) {
    Log::warning("screen capture: " + file.string() + " not written: " + error);
    return false;
  }
  return true;
}

bool CaptureScreenshot(const fs::path& file) {
  Engine* engine = Engine::current();
  if (!engine) {
    Log::warning("screen capture: no engine is running");
    return false;
  }
  return ScreenCapture::of(*engine).capture(file);
}

}  // namespace platform
