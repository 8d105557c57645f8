#pragma once
// What a picture of the real main scene should show at a point, from the scene itself: the
// interface inspector's rectangles (which element is on top where) and the world's meshes
// (whether a pixel's ray meets any of them or only the camera's background).

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {
class Engine;
}

namespace velmora::test {

struct DumpedElement {
  std::string path;
  std::string kind;
  std::string text;
  int fontSize = 0;  // as drawn (texts)
  float x = 0, y = 0, width = 0, height = 0;  // pixels, origin top left
  platform::Color color;
  float alpha = 0;
  int index = 0;  // in draw order

  bool contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// The visible interface as the inspector reports it, back to front, with the UI's screen the
// picture's size.
std::vector<DumpedElement> DumpedElements(platform::Engine& engine);

// Whether any element drawn at the point (pixels, top left origin).
bool UiCovers(const std::vector<DumpedElement>& elements, float px, float py);
// Whether any element drawn after `e` covers the point.
bool CoveredAbove(const std::vector<DumpedElement>& elements, const DumpedElement& e, float px, float py);

// Whether the main camera's ray through a pixel of a width x height picture misses every mesh
// of the world (each taken as its unit box, so a miss is sure): only the background shows.
bool OnlyBackgroundAt(platform::Engine& engine, int width, int height, float px, float py);

}  // namespace velmora::test
