#pragma once
// Value animations: a property moved from its value at the start to an end value over a
// duration, and sequences of them.
//
//   Tweens::scale(panel.transform(), 1.04f, 0.5f);                       // shortcuts.h
//   Sequence s = Tweens::sequence();
//   s.append(Tweens::anchorPos(popup, {0, -100}, 0.6f)).appendInterval(2)
//    .append(Tweens::anchorPos(popup, {0, 200}, 0.6f));
//   Tweens::scale(label, 1.1f, 1).setLoops(-1, LoopType::Yoyo);
//
// Timing. Tweens advance once a frame at step 7 by the frame's scaled delta (or the unscaled
// one, setUpdate(true)). A tween's clock starts in the frame it is created: it has advanced
// k frame deltas k frames later, so a 0.35 s tween made in frame N ends in frame N + 21 at
// 60 fps, like a 0.35 s wait started in that frame. Its start value is read when it starts:
// at its first advance, or after its delay, or when a sequence reaches it. It ends exactly on
// its end value (loops and yoyo included) and then runs onComplete once.
//
// Ease: OutQuad unless set (TweenSystem::setDefaultEase changes the default).
//
// Sequences: append puts a tween after everything so far; join runs it together with the one
// added last; insert places it at a time; appendInterval waits; appendCallback runs a function
// when the sequence reaches it. A sequence's parts are controlled through the sequence only.
// Parts are applied when the sequence's time crosses them, so a part that has finished is not
// written again (another tween may take over its property).
//
// Handles. Tween and Sequence are (index, generation) handles, copied by value. A handle of a
// tween that completed or was killed reads as inactive and its calls do nothing. Killing stops
// a tween where it is (or, asked to complete, puts it at its end first and runs onComplete).
//
// Lifetimes. A tween belongs to its target and owner (every shortcut sets them) and to the
// component that made it (the one running when it was created: see Component::running). It
// ends silently, without a callback, as soon as any of them is destroyed, so its callbacks
// never reach a dead component. A tween that belongs to nothing (made outside any component,
// e.g. by a click handler, with no target) ends at the next scene unload.
// Value animations are not timed routines: killing them leaves every routine running, and
// they keep running while their object is inactive (a hidden panel still finishes its fold).

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/tween/ease.h"

namespace platform {

class Engine;
class SceneObject;
class TweenSystem;

enum class LoopType { Restart, Yoyo };

class Tween {
 public:
  Tween() = default;

  bool isActive() const;   // neither completed nor killed
  bool isPlaying() const;  // active and not paused
  explicit operator bool() const { return isActive(); }

  Tween& setEase(Ease ease);
  // overshoot: Back's overshoot or Elastic's amplitude; period: Elastic's period.
  Tween& setEase(Ease ease, float overshoot, float period = 0);
  Tween& setDelay(float seconds);
  // loops: how many times to play (-1: without end); Yoyo plays every other loop backwards.
  Tween& setLoops(int loops, LoopType type = LoopType::Restart);
  Tween& setUpdate(bool unscaledTime);
  // Kill-by-target finds the tween under this object; it ends silently when the object goes.
  Tween& setTarget(const Object& target);
  Tween& onComplete(std::function<void()> callback);
  Tween& onUpdate(std::function<void()> callback);  // after every advance

  void kill(bool complete = false);
  void complete() { kill(true); }
  void pause();
  void play();

  float duration(bool includeLoops = true) const;  // seconds, without the delay; -1 endless
  float elapsed() const;                            // seconds since the start, without the delay

  uint32_t index() const { return index_; }
  uint32_t generation() const { return generation_; }
  friend bool operator==(const Tween&, const Tween&) = default;

 protected:
  friend class TweenSystem;
  friend class Sequence;
  Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}

  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

class Sequence : public Tween {
 public:
  Sequence() = default;

  // Parts are added before the sequence starts (in the frame it is made); later additions,
  // or tweens that already run or belong to another sequence, are refused with a warning.
  Sequence& append(Tween tween);
  Sequence& join(Tween tween);
  Sequence& insert(float atSeconds, Tween tween);
  Sequence& appendInterval(float seconds);
  Sequence& prependInterval(float seconds);
  Sequence& appendCallback(std::function<void()> callback);
  Sequence& insertCallback(float atSeconds, std::function<void()> callback);

 private:
  friend class TweenSystem;
  Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}
};

// How a tween reads and writes its property. Up to four floats (a colour, a vector).
struct TweenAccess {
  std::function<Vector4()> get;
  std::function<void(const Vector4&)> set;
};

class TweenSystem final : public EngineSystem {
 public:
  static TweenSystem& of(Engine& engine);
  static TweenSystem* current();  // the running engine's, if it has one

  // --- making tweens (shortcuts.h has the friendly forms) ------------------------------
  // target: what kill-by-target names and whose destruction ends the tween; owner: its scene
  // object (kill by the object kills every tween on it). Either may be empty.
  Tween to(TweenAccess access, Vector4 end, float duration, Handle target = {}, Handle owner = {});
  // Away from the start value towards start + punch and back, `vibrato` times, swinging past
  // the start by `elasticity` (0..1) of the way on the return strokes; ends at the start value.
  Tween punch(TweenAccess access, Vector4 punch, float duration, int vibrato, float elasticity, Handle target = {},
              Handle owner = {});
  // Random offsets of up to `strength` in the x-y plane, vibrato per second (at least two),
  // each turning 180 ± randomness degrees from the last; fadeOut shrinks them towards the end;
  // snapping rounds to whole units. Ends at the start value.
  Tween shake(TweenAccess access, Vector2 strength, float duration, int vibrato, float randomness, bool snapping,
              bool fadeOut, Handle target = {}, Handle owner = {});
  Sequence sequence();

  // --- control -------------------------------------------------------------------------
  // Kills the tweens whose target or owner is this handle; returns how many.
  int kill(Handle targetOrOwner, bool complete = false);
  int killAll(bool complete = false);
  bool isTweening(Handle targetOrOwner) const;
  size_t activeCount() const;  // running top-level tweens and sequences

  Ease defaultEase() const { return defaultEase_; }
  void setDefaultEase(Ease ease) { defaultEase_ = ease; }
  bool defaultUnscaled() const { return defaultUnscaled_; }
  void setDefaultUnscaled(bool unscaled) { defaultUnscaled_ = unscaled; }

  void animate(Engine& engine, float deltaTime) override;
  void sceneUnloaded(Engine& engine) override;

 private:
  friend class Tween;
  friend class Sequence;

  enum class Kind : uint8_t { Value, Punch, Shake, Sequence, Callback };
  struct Part {
    uint32_t slot;
    double start;
    double span;
  };
  struct Record {
    uint32_t generation = 0;
    bool live = false;
    bool paused = false;
    bool started = false;
    bool advanced = false;
    bool unscaled = false;
    bool snapping = false;
    bool fadeOut = true;
    Kind kind = Kind::Value;
    uint32_t parent = 0;  // owning sequence, 0 at the top level
    uint64_t createdFrame = 0;
    double elapsed = 0;  // top level: seconds since creation, delay included
    double delay = 0;
    double duration = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;
    float period = 0;
    Handle target, owner;
    Handle maker;  // the component running when it was made
    Vector4 start{0}, end{0}, amount{0};
    int vibrato = 10;
    float elasticity = 1;
    float randomness = 90;
    std::vector<Vector4> points;  // shake offsets, first and last zero
    TweenAccess access;
    std::function<void()> onComplete, onUpdate, callback;
    std::vector<Part> parts;
    double lastInsert = 0;
  };
  struct Pass {
    explicit Pass(TweenSystem& s) : system(s) { ++system.depth_; }
    ~Pass() {
      if (--system.depth_ == 0) system.flush();
    }
    TweenSystem& system;
  };

  Record* find(const Tween& t);
  const Record* find(const Tween& t) const;
  uint32_t allocate(Kind kind);
  void markDead(uint32_t slot);
  void flush();
  bool targetGone(const Record& r) const;
  static double spanOf(const Record& r);
  static bool finished(const Record& r);

  void advance(uint32_t slot, double previous, double now);
  void evaluate(uint32_t slot, double local);
  void start(Record& r);
  void apply(Record& r, float eased);
  void playSequence(uint32_t slot, double previous, double now, bool callbacks);
  void runForward(uint32_t slot, double from, double to, bool callbacks);
  void runBackward(uint32_t slot, double from, double to);
  void advancePart(const Part& part, double previous, double now, bool callbacks);
  void rewind(uint32_t slot);
  void finishNow(uint32_t slot);
  void killSlot(uint32_t slot, bool complete);
  bool addPart(Sequence& sequence, double at, Tween tween);

  Engine* engine_ = nullptr;
  std::deque<Record> records_{1};  // slot 0 unused; a deque keeps records in place as it grows
  std::vector<uint32_t> free_;
  std::vector<uint32_t> pendingFree_;
  std::vector<uint32_t> order_;  // top-level slots in creation order
  int depth_ = 0;
  Ease defaultEase_ = Ease::OutQuad;
  bool defaultUnscaled_ = false;
};

}  // namespace platform
