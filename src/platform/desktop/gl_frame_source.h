#pragma once
// Screen capture on the desktop: the scene drawn once more into the window's back buffer and
// read back, so a capture taken mid-frame shows the state the game has just set up.

#include "platform/automation/screen_capture.h"

namespace platform {

class DesktopBackend;
class Engine;

class GlFrameSource final : public FrameSource {
 public:
  GlFrameSource(DesktopBackend& backend, Engine& engine) : backend_(backend), engine_(engine) {}
  bool readFrame(PixelImage& out) override;

 private:
  DesktopBackend& backend_;
  Engine& engine_;
  std::vector<uint8_t> rgba_;
};

}  // namespace platform
