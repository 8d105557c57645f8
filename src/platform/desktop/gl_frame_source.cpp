#include "platform/desktop/gl_frame_source.h"

#include "platform/desktop/desktop_backend.h"

namespace platform {

bool GlFrameSource::readFrame(PixelImage& out) {
  WindowSize size;
  if (!backend_.drawAndRead(engine_, rgba_, size)) return false;
  out.resize(size.width, size.height);
  const size_t pixels = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
  for (size_t i = 0; i < pixels; ++i) {
    out.pixels[i * 3 + 0] = rgba_[i * 4 + 0];
    out.pixels[i * 3 + 1] = rgba_[i * 4 + 1];
    out.pixels[i * 3 + 2] = rgba_[i * 4 + 2];
  }
  return true;
}

}  // namespace platform
