// The display face of titles, and its fallback to DejaVu Sans.

#include <string>

#include "platform/core/log.h"
#include "platform/text/font.h"
#include "ui/layouts/layout_kit.h"

namespace velmora::layout {

// Looks a font file up in its one named folder; a miss logs the package to install and returns
// null.
std::shared_ptr<const platform::Font> LoadFace(const FaceFile& face) {
  std::string error;
  std::shared_ptr<const platform::Font> font = platform::Font::findFile(face.file, {std::string(face.folder)}, &error);
  if (!font)
    platform::Log::warning("ui: display face missing (" + error + "; install " + std::string(face.package) +
                           "); titles use DejaVu Sans");
  return font;
}

std::shared_ptr<const platform::Font> DisplayFace() {
  // A static runs the lookup once, so a miss is kept too: one warning, and no retry until restart.
  static const std::shared_ptr<const platform::Font> face = LoadFace(kDisplayFace);
  return face;
}

}  // namespace velmora::layout
