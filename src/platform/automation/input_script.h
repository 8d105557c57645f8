#pragma once
// Scripted input: one event a line, replayed frame by frame (tests, tools, bug reports; the
// recordings of runs use the same lines).
//
//   12 down 540 960        press the pointer (mouse button 0) at a screen point
//   14 move 560 900        move it
//   20 up                  release it
//   30 click Canvas/Panel/OkButton   press at the centre of that element, release a frame later
//   45 back                the device back key
//   50 key Return          press a key and release it a frame later (SDL's key names, which
//                          may hold a space: "key Left Shift"; letter case is ignored)
//   52 keydown Space       press a key and hold it
//   90 keyup Space         release it
//   95 pad a               press a controller button and release it a frame later (SDL's
//                          names: a, b, x, y, start, back, dpup, dpdown, dpleft, dpright ...)
//   97 paddown a           press a controller button and hold it; "padup a" releases it
//
// The first number is the frame in which the event is seen (the engine's frame count: 1 is the
// first frame stepped). Points are screen pixels with the origin at the top left, as in the
// interface dump (ui_dump.h); a click names an element by its dump path. Blank lines and lines
// starting with '#' are skipped. Frames never go backwards; one frame holds at most
// kMaxEventsPerFrame events. Parsing and playing take time in proportion to the text.
//
//   std::string error;
//   auto script = InputScript::parse(text, &error);     // "line 3: ..." when refused
//   if (script) InputScriptPlayer::install(engine, std::move(*script));

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"

namespace platform {

class Engine;

enum class ScriptAction : uint8_t { Down, Move, Up, Click, Back, Key, KeyDown, KeyUp, Pad, PadDown, PadUp };

// 24 bytes: a recording holds millions of these, and a line of text can be as short as "1 up".
struct ScriptEvent {
  uint64_t frame = 0;
  Vector2 position{0, 0};  // Down, Move: pixels, origin top left
  int line = 0;            // in the script text, for messages
  ScriptAction action = ScriptAction::Down;
  uint8_t code = 0;        // Key...: a platform::Key; Pad...: a platform::PadButton
};

class InputScript {
 public:
  // The game reads one input state a frame, so a few events a frame say all a player can (a
  // recording writes at most three); more are refused, which keeps what one frame feeds the
  // input small whatever a script holds.
  static constexpr size_t kMaxEventsPerFrame = 64;

  // The whole text or nothing: a bad line refuses the script, naming the line.
  static std::optional<InputScript> parse(std::string_view text, std::string* error = nullptr);
  static std::optional<InputScript> load(const std::filesystem::path& file, std::string* error = nullptr);

  const std::vector<ScriptEvent>& events() const { return events_; }
  // The element path of a Click event of this script ("" for any other event).
  std::string_view path(const ScriptEvent& click) const;

 private:
  friend class InputScriptPlayer;
  struct ClickPath {
    int line;
    std::string path;
  };
  std::vector<ScriptEvent> events_;
  std::vector<ClickPath> clicks_;  // in line order, one per Click event
};

// Feeds a script to the engine's input. Each event is queued at the end of the frame before
// its own, so that frame's input reads it; a click resolves its element then, from the layout
// that was on screen. A click whose element is missing or hidden is skipped with a warning.
class InputScriptPlayer final : public EngineSystem {
 public:
  // Adds the player (replacing the script of one already installed) and feeds the events of
  // frame 1 and earlier at once when the engine has not stepped yet.
  static InputScriptPlayer& install(Engine& engine, InputScript script);

  bool finished() const { return next_ >= script_.events().size() && pendingUps_.empty(); }
  int skippedClicks() const { return skipped_; }

  void endFrame(Engine& engine) override;

 private:
  static constexpr int kLoggedSkips = 20;  // skipped clicks logged one by one; later ones are only counted

  void feed(Engine& engine, uint64_t upToFrame);

  InputScript script_;
  size_t next_ = 0;
  size_t nextClick_ = 0;
  // Releases of clicks and of pressed keys and buttons, in the order of their presses (so their
  // frames never decrease): the due ones are always at the front.
  struct Release {
    uint64_t frame;
    ScriptAction of;  // Click, Key or Pad
    uint8_t code;
  };
  std::deque<Release> pendingUps_;
  int skipped_ = 0;
};

}  // namespace platform
