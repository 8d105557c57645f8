#pragma once
// The interface inspector: the visible interface as JSON, for tests, tools and bug reports.
//
//   nlohmann::json dump = DumpInterface(engine);
//   WriteUiDump(engine, "ui.json", &error);
//
// The dump, as a person would see the screen:
//   { "screen": { "width": 1080, "height": 1920, "orientation": "portrait" },
//     "sections": [ "Main", "Currency" ],                 // from the section source, if any
//     "focusRing": { "x": 400, "y": 1590, "width": 250, "height": 230 },  // while it shows
//     "elements": [ {
//         "path": "MainCanvas/PortraitMainMenu/ButtonHolder/ShopButton",
//         "kind": "Button",            // Button, Slider, Scrollbar, Text or Image
//         "canvas": "MainCanvas", "sortingOrder": 0,
//         "rect": { "x": 415, "y": 1600, "width": 230, "height": 210 },   // pixels, origin top left
//         "clipped": false,            // a mask cut the rectangle
//         "beyondSides": false,        // it reaches past the window's left or right edge (on a
//                                      // layer that scrolls: reached only by scrolling sideways)
//         "color": [1, 0.7, 0.2, 1], "alpha": 1,   // alpha: as drawn (colour × canvas groups)
//         "pressable": true,           // an interactable widget whose graphic takes presses
//         "clickable": true,           // a press at its centre would press it
//         "focused": true,             // the keys' and controller's focus (only on that element)
//         "text": "Shop", "fontSize": 34, "resolvedFontSize": 34, "bestFit": false,
//         "fontPx": 34,                // the drawn font size in window pixels
//         "preferredWidth": 96, "preferredHeight": 40, "fits": true      // texts only
//     } ] }
// Elements are the graphics that are drawn (active in the hierarchy, effective alpha above 0,
// not wholly hidden by a RectMask2D; the rectangle is the part a mask leaves), back to front,
// and the pressable ones whose own colour is clear (a tab drawn by its children) unless a
// canvas group fades them out; an object's kind is that of its widget when it has one.
// Rectangles and fontPx are window pixels, whatever the layer's reference resolution. The path is the chain
// of object names from the root, joined by '/', and names the element for a scripted click.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine_system.h"

namespace platform {

class Engine;

class UiInspector final : public EngineSystem {
 public:
  static UiInspector& of(Engine& engine);

  // The names of the open parts of the game's interface (its sections); the game sets it and
  // clears it (an empty function) when the interface goes.
  using SectionSource = std::function<void(std::vector<std::string>&)>;
  void setSectionSource(SectionSource source) { sections_ = std::move(source); }
  void openSections(std::vector<std::string>& out) const;

 private:
  SectionSource sections_;
};

nlohmann::json DumpInterface(Engine& engine);
// Writes DumpInterface atomically (indented). False, with the reason, when it cannot be written.
bool WriteUiDump(Engine& engine, const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace platform
