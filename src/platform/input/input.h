#pragma once
// Pointer, touch and back-key input as a phone engine reports it.
//
// Backends (and tests) feed raw events into InputState at any time; they take effect at step 1
// of the next frame, where the per-frame view is computed:
//   - a mouse button is "down this frame" on the frame its press arrives, "up" on its release;
//     a press and release that both arrive between two frames report both edges on that frame
//     and read as held from it until a physics step has run after it (two frames at least),
//     so the shortest tap always reaches the flight, which reads input on the next steps;
//   - a touch is Began on its first frame, Moved on a frame in which its position changed,
//     Stationary while held without moving, Ended / Canceled on the frame it lifts (it is gone
//     the frame after); a tap that began and lifted between two frames is Began, then
//     Stationary until a physics step has run after its first Stationary frame, then Ended,
//     so the quickest tap holds like a short press;
//   - the mouse wheel (or a touchpad's two-finger scroll) adds up over the frame: notches, y
//     up when turned away from the player, x right; zero on a frame without wheel events;
//   - keys and controller buttons are "pressed" on the frame their press arrives, "released"
//     on their release's, and held like mouse buttons (a press and release between two frames
//     holds until a physics step has seen it). Their actions (climb, back) follow the bindings;
//     the back key's action reads as backPressed(). A press the interface takes (consume) does
//     not count for an action until it is let go.
// Screen positions are pixels with the origin at the bottom left, y up.

#include <cstdint>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/input/input_bindings.h"
#include "platform/input/keys.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
};

class InputState final : public EngineSystem {
 public:
  static InputState& of(Engine& engine);

  // --- raw events (backend, tests) -----------------------------------------------------
  void mouseButton(int button, bool down);
  void mouseMove(Vector2 position);
  void touchDown(int fingerId, Vector2 position);
  void touchMove(int fingerId, Vector2 position);
  void touchUp(int fingerId);
  void touchCancel(int fingerId);
  void backKey();
  void mouseWheel(Vector2 notches);
  void keyDown(Key key);
  void keyUp(Key key);
  void padButton(PadButton button, bool down);
  // Everything held is let go, in order with the events before it: held buttons report their
  // release, live touches are cancelled. For focus loss and a pause.
  void releaseAll();

  // --- this frame's view ---------------------------------------------------------------
  bool mouseHeld(int button) const { return valid(button) && held_[button]; }
  bool mouseDown(int button) const { return valid(button) && down_[button]; }
  bool mouseUp(int button) const { return valid(button) && up_[button]; }
  // Held by the player now, without a short tap's added hold: what a recording keeps.
  bool mouseHeldByPlayer(int button) const { return valid(button) && rawHeld_[button]; }
  Vector2 mousePosition() const { return mousePosition_; }
  const std::vector<Touch>& touches() const { return touches_; }  // transient
  bool backPressed() const { return backPressed_; }
  // The device's own back key (backKey()), without the bound keys and buttons.
  bool deviceBackPressed() const { return deviceBack_; }
  Vector2 mouseScrollDelta() const { return scrollDelta_; }

  bool keyHeld(Key k) const { return key(k).held; }
  bool keyPressed(Key k) const { return key(k).down; }
  bool keyReleased(Key k) const { return key(k).up; }
  bool keyHeldByPlayer(Key k) const { return key(k).raw; }
  bool padHeld(PadButton b) const { return pad(b).held; }
  bool padPressed(PadButton b) const { return pad(b).down; }
  bool padReleased(PadButton b) const { return pad(b).up; }
  bool padHeldByPlayer(PadButton b) const { return pad(b).raw; }
  // The device of the last press (mouse button, touch, wheel, key or controller button).
  InputDevice lastDevice() const { return lastDevice_; }

  // --- actions -------------------------------------------------------------------------
  const InputBindings& bindings() const { return bindings_; }
  void setBindings(const InputBindings& bindings) { bindings_ = bindings; }
  // A bound key or button of the action is held (or went down this frame), and the interface
  // did not take it.
  bool actionHeld(InputAction action) const;
  // The interface took this press: no action sees it until it is let go.
  void consume(Key k) { keyRef(k).consumed = true; }
  void consume(PadButton b) { padRef(b).consumed = true; }
  // While capturing, the next key or button pressed is kept for capturedKey() / capturedPad()
  // (on the frame it arrives) and is nothing else: no edge, no action, no back key. Capturing
  // ends with that press.
  void captureNextPress() { capturing_ = true; }
  void cancelCapture() { capturing_ = false; }
  bool capturing() const { return capturing_; }
  Key capturedKey() const { return capturedKey_; }            // Count: none this frame
  PadButton capturedPad() const { return capturedPad_; }      // Count: none this frame

  void beginFrame(Engine&) override;
  void physicsStep(Engine&, float) override { ++steps_; }

 private:
  static bool valid(int b) { return b >= 0 && b < kButtons; }
  enum class EventKind { MouseDown, MouseUp, MouseMove, TouchDown, TouchMove, TouchUp, TouchCancel, Back, Wheel, ReleaseAll,
                         KeyDown, KeyUp, PadDown, PadUp };
  struct Event {
    EventKind kind;
    int id;
    Vector2 position;
  };
  static constexpr int kButtons = 3;

  std::vector<Event> queue_;
  std::vector<Touch> touches_;
  // A key or a controller button.
  struct Switch {
    bool raw = false, held = false, down = false, up = false, consumed = false;
    uint8_t stage = 0;  // a TapStage
    uint32_t mark = 0;
    double since = 0;
  };
  static const Switch kNoSwitch;
  const Switch& key(Key k) const { return static_cast<int>(k) < kKeyCount ? keys_[static_cast<size_t>(k)] : kNoSwitch; }
  const Switch& pad(PadButton b) const {
    return static_cast<int>(b) < kPadButtonCount ? pads_[static_cast<size_t>(b)] : kNoSwitch;
  }
  Switch& keyRef(Key k) { return static_cast<int>(k) < kKeyCount ? keys_[static_cast<size_t>(k)] : spare_; }
  Switch& padRef(PadButton b) { return static_cast<int>(b) < kPadButtonCount ? pads_[static_cast<size_t>(b)] : spare_; }
  bool switchEvent(Switch& s, bool down, bool isKey, int code);
  void settle(Switch& s, double now, double stepWait);
  Switch keys_[kKeyCount];
  Switch pads_[kPadButtonCount];
  Switch spare_;
  InputBindings bindings_;
  InputDevice lastDevice_ = InputDevice::Pointer;
  bool capturing_ = false;
  Key capturedKey_ = Key::Count;
  PadButton capturedPad_ = PadButton::Count;
  // Taps that began and lifted between two frames, held until a physics step has seen them.
  enum class TapStage : uint8_t { None, Queued, Shown, WaitingForStep };
  struct TouchTap {
    int fingerId;
    TapStage stage;
    uint32_t stepMark;
    double since;  // unscaled time when it began to wait for a step
  };
  bool tapping(int fingerId) const;
  std::vector<TouchTap> taps_;
  TapStage buttonTaps_[kButtons] = {};
  uint32_t buttonTapMark_[kButtons] = {};
  double buttonTapSince_[kButtons] = {};
  uint32_t steps_ = 0;  // physics steps run so far (wraps)
  bool rawHeld_[kButtons] = {};
  bool held_[kButtons] = {};
  bool down_[kButtons] = {};
  bool up_[kButtons] = {};
  Vector2 mousePosition_{0, 0};
  bool backPressed_ = false;
  bool deviceBack_ = false;
  Vector2 scrollDelta_{0, 0};
};

// The running engine's input, as game code reads it.
class Input {
 public:
  static bool getMouseButton(int button);
  static bool getMouseButtonDown(int button);
  static bool getMouseButtonUp(int button);
  static Vector2 mousePosition();
  static int touchCount();
  static Touch getTouch(int index);  // a default Touch when out of range
  static bool backKeyPressed();
  static Vector2 mouseScrollDelta();
  static bool actionHeld(InputAction action);
};

}  // namespace platform
