#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace platform {

namespace {
constexpr double kEpsilon = 1e-6;

// Generations are unique across every system of the process, so a handle from one engine
// never names a tween of another.
uint32_t nextGeneration() {
  static uint32_t counter = 0;
  if (++counter == 0) ++counter;
  return counter;
}

float punchShape(float t, int vibrato, float elasticity) {
  if (t <= 0 || t >= 1) return 0;
  int strokes = std::max(1, vibrato);
  float at = t * static_cast<float>(strokes);
  int k = std::min(strokes - 1, static_cast<int>(at));
  float local = at - static_cast<float>(k);
  float decay = 1 - static_cast<float>(k) / static_cast<float>(strokes);
  float amplitude = k % 2 == 0 ? decay : -elasticity * decay;
  return amplitude * std::sin(std::numbers::pi_v<float> * local);
}
}  // namespace

// --- the system ---------------------------------------------------------------------------

TweenSystem& TweenSystem::of(Engine& engine) {
  if (auto* s = engine.system<TweenSystem>()) return *s;
  TweenSystem* s = engine.addSystem(std::make_unique<TweenSystem>());
  s->engine_ = &engine;
  return *s;
}

TweenSystem* TweenSystem::current() {
  Engine* e = Engine::current();
  return e ? e->system<TweenSystem>() : nullptr;
}

TweenSystem::Record* TweenSystem::find(const Tween& t) {
  if (t.index_ == 0 || t.index_ >= records_.size()) return nullptr;
  Record& r = records_[t.index_];
  return r.live && r.generation == t.generation_ ? &r : nullptr;
}

const TweenSystem::Record* TweenSystem::find(const Tween& t) const {
  return const_cast<TweenSystem*>(this)->find(t);
}

uint32_t TweenSystem::allocate(Kind kind) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(records_.size());
    records_.emplace_back();
  }
  Record& r = records_[slot];
  r = Record{};
  r.generation = nextGeneration();
  r.live = true;
  r.kind = kind;
  r.ease = defaultEase_;
  r.unscaled = defaultUnscaled_;
  r.createdFrame = engine_ ? engine_->time().frameCount : 0;
  r.maker = Component::running();
  order_.push_back(slot);
  return slot;
}

void TweenSystem::markDead(uint32_t slot) {
  Record& r = records_[slot];
  if (!r.live) return;
  r.live = false;
  pendingFree_.push_back(slot);
  for (const Part& p : r.parts) markDead(p.slot);
}

void TweenSystem::flush() {
  if (pendingFree_.empty()) return;
  for (uint32_t slot : pendingFree_) {
    Record& r = records_[slot];
    uint32_t generation = r.generation;
    r = Record{};
    r.generation = generation;  // stale handles keep failing the check
    free_.push_back(slot);
  }
  pendingFree_.clear();
  std::erase_if(order_, [this](uint32_t slot) {
    const Record& r = records_[slot];
    return !r.live || r.parent != 0;
  });
}

bool TweenSystem::targetGone(const Record& r) const {
  if ((r.target.index != 0 && !ObjectRegistry::find(r.target)) || (r.owner.index != 0 && !ObjectRegistry::find(r.owner)))
    return true;
  if (r.maker.index != 0) {
    auto* maker = static_cast<const Component*>(ObjectRegistry::find(r.maker));
    if (!maker || maker->isDestroying()) return true;
  }
  // A sequence goes with any of its parts' targets: its callbacks were written for them.
  for (const Part& p : r.parts)
    if (targetGone(records_[p.slot])) return true;
  return false;
}

double TweenSystem::spanOf(const Record& r) {
  return r.delay + r.duration * (r.loops < 0 ? 1 : r.loops);
}

bool TweenSystem::finished(const Record& r) {
  return r.loops >= 0 && r.elapsed + kEpsilon >= spanOf(r);
}

// --- making -------------------------------------------------------------------------------

Tween TweenSystem::to(TweenAccess access, Vector4 end, float duration, Handle target, Handle owner) {
  uint32_t slot = allocate(Kind::Value);
  Record& r = records_[slot];
  r.access = std::move(access);
  r.end = end;
  r.duration = std::max(0.0f, duration);
  r.target = target;
  r.owner = owner;
  return {slot, r.generation};
}

Tween TweenSystem::punch(TweenAccess access, Vector4 amount, float duration, int vibrato, float elasticity,
                         Handle target, Handle owner) {
  Tween t = to(std::move(access), {}, duration, target, owner);
  Record& r = records_[t.index_];
  r.kind = Kind::Punch;
  r.amount = amount;
  r.vibrato = std::max(1, vibrato);
  r.elasticity = Clamp01(elasticity);
  return t;
}

Tween TweenSystem::shake(TweenAccess access, Vector2 strength, float duration, int vibrato, float randomness,
                         bool snapping, bool fadeOut, Handle target, Handle owner) {
  Tween t = to(std::move(access), {}, duration, target, owner);
  Record& r = records_[t.index_];
  r.kind = Kind::Shake;
  r.amount = {strength.x, strength.y, 0, 0};
  r.vibrato = std::max(1, vibrato);
  r.randomness = std::clamp(randomness, 0.0f, 180.0f);
  r.snapping = snapping;
  r.fadeOut = fadeOut;
  r.ease = Ease::Linear;  // the offsets are the shape; easing time would bunch them up
  return t;
}

Sequence TweenSystem::sequence() {
  uint32_t slot = allocate(Kind::Sequence);
  return {slot, records_[slot].generation};
}

// --- control ------------------------------------------------------------------------------

void TweenSystem::killSlot(uint32_t slot, bool complete) {
  Pass pass(*this);
  Record& r = records_[slot];
  if (!r.live) return;
  if (!complete) {
    markDead(slot);
    return;
  }
  finishNow(slot);
  if (!r.live) return;  // a callback killed it
  auto callback = std::move(r.onComplete);
  markDead(slot);
  if (callback) callback();
}

void TweenSystem::finishNow(uint32_t slot) {
  Record& r = records_[slot];
  double now = std::max(0.0, r.elapsed - r.delay);
  double end = r.loops < 0 ? (std::floor(now / std::max(r.duration, kEpsilon)) + 1) * r.duration
                           : r.duration * r.loops;
  double previous = r.advanced ? now : -1;
  r.elapsed = r.delay + end;
  r.advanced = true;
  if (r.kind == Kind::Sequence) playSequence(slot, previous, end, true);
  else evaluate(slot, end);
}

int TweenSystem::kill(Handle h, bool complete) {
  if (h.index == 0) return 0;
  Pass pass(*this);
  int count = 0;
  for (size_t i = 0, n = order_.size(); i < n; ++i) {
    uint32_t slot = order_[i];
    const Record& r = records_[slot];
    if (!r.live || r.parent != 0 || !(r.target == h || r.owner == h)) continue;
    killSlot(slot, complete);
    ++count;
  }
  return count;
}

int TweenSystem::killAll(bool complete) {
  Pass pass(*this);
  int count = 0;
  for (size_t i = 0, n = order_.size(); i < n; ++i) {
    uint32_t slot = order_[i];
    if (!records_[slot].live || records_[slot].parent != 0) continue;
    killSlot(slot, complete);
    ++count;
  }
  return count;
}

bool TweenSystem::isTweening(Handle h) const {
  if (h.index == 0) return false;
  for (uint32_t slot : order_) {
    const Record& r = records_[slot];
    if (r.live && r.parent == 0 && (r.target == h || r.owner == h)) return true;
  }
  return false;
}

size_t TweenSystem::activeCount() const {
  return static_cast<size_t>(std::count_if(order_.begin(), order_.end(), [this](uint32_t slot) {
    return records_[slot].live && records_[slot].parent == 0;
  }));
}

// --- advancing ----------------------------------------------------------------------------

void TweenSystem::animate(Engine& engine, float deltaTime) {
  engine_ = &engine;
  Pass pass(*this);
  uint64_t frame = engine.time().frameCount;
  float unscaled = engine.time().unscaledDeltaTime;
  for (size_t i = 0, n = order_.size(); i < n; ++i) {
    uint32_t slot = order_[i];
    Record& r = records_[slot];
    if (!r.live || r.parent != 0 || r.paused) continue;
    if (targetGone(r)) {
      markDead(slot);
      continue;
    }
    double step = r.createdFrame == frame ? 0.0 : static_cast<double>(r.unscaled ? unscaled : deltaTime);
    double previous = r.advanced ? r.elapsed : -1;
    r.elapsed += step;
    r.advanced = true;
    // Tweens made by its callbacks belong to the same component.
    RunningScope scope(r.maker.index ? r.maker : Component::running());
    advance(slot, previous, r.elapsed);
    if (!r.live || !finished(r)) continue;
    auto callback = std::move(r.onComplete);
    markDead(slot);
    if (callback) callback();
  }
}

void TweenSystem::sceneUnloaded(Engine&) {
  Pass pass(*this);
  for (size_t i = 0, n = order_.size(); i < n; ++i) {
    uint32_t slot = order_[i];
    const Record& r = records_[slot];
    if (!r.live || r.parent != 0) continue;
    bool belongsToNothing = r.target.index == 0 && r.owner.index == 0 && r.maker.index == 0;
    if (belongsToNothing || targetGone(r)) markDead(slot);
  }
}

void TweenSystem::advance(uint32_t slot, double previous, double now) {
  Record& r = records_[slot];
  double local = now - r.delay;
  if (local < 0) return;
  double prevLocal = previous < 0 ? -1 : previous - r.delay;
  if (prevLocal < 0) prevLocal = -1;
  if (r.loops >= 0) local = std::min(local, r.duration * r.loops);
  if (r.kind == Kind::Sequence) playSequence(slot, prevLocal, local, true);
  else if (r.kind == Kind::Callback) {
    if (prevLocal < 0 && r.callback) r.callback();
  } else evaluate(slot, local);
  if (r.live && r.onUpdate) r.onUpdate();
}

void TweenSystem::start(Record& r) {
  r.started = true;
  if (r.access.get) r.start = r.access.get();
  if (r.kind != Kind::Shake) return;
  // Offsets at even steps of the duration, each turning roughly around from the last.
  int count = std::max(2, static_cast<int>(static_cast<double>(r.vibrato) * r.duration));
  r.points.assign(static_cast<size_t>(count) + 1, Vector4(0));
  float angle = Random::Range(0.0f, 360.0f);
  for (int k = 1; k < count; ++k) {
    float scale = r.fadeOut ? static_cast<float>(count - k) / static_cast<float>(count) : 1.0f;
    float radians = angle * kDeg2Rad;
    r.points[static_cast<size_t>(k)] = {std::cos(radians) * r.amount.x * scale, std::sin(radians) * r.amount.y * scale, 0, 0};
    angle += 180 + Random::Range(-r.randomness, r.randomness);
  }
}

void TweenSystem::apply(Record& r, float eased) {
  Vector4 v;
  switch (r.kind) {
    case Kind::Value:
      // The ends exactly: start + (end - start) need not give end back in floats.
      v = eased >= 1 ? r.end : eased <= 0 ? r.start : r.start + (r.end - r.start) * eased;
      break;
    case Kind::Punch: v = r.start + r.amount * punchShape(eased, r.vibrato, r.elasticity); break;
    case Kind::Shake: {
      Vector4 offset(0);
      if (eased > 0 && eased < 1 && r.points.size() >= 2) {
        float at = eased * static_cast<float>(r.points.size() - 1);
        size_t k = std::min(r.points.size() - 2, static_cast<size_t>(at));
        float u = at - static_cast<float>(k);
        offset = r.points[k] + (r.points[k + 1] - r.points[k]) * u;
      }
      if (r.snapping) offset = glm::round(offset);
      v = r.start + offset;
      break;
    }
    case Kind::Sequence:
    case Kind::Callback: return;
  }
  if (r.snapping && r.kind != Kind::Shake) v = glm::round(v);
  if (r.access.set) r.access.set(v);
}

void TweenSystem::evaluate(uint32_t slot, double local) {
  Record& r = records_[slot];
  if (targetGone(r)) return;
  if (local < 0) {
    if (r.started) apply(r, 0);  // rewound before its start
    return;
  }
  if (!r.started) start(r);
  double fraction = 1;
  long loop = 0;
  if (r.duration > 0) {
    loop = static_cast<long>(std::floor(local / r.duration + kEpsilon));
    if (r.loops >= 0 && loop >= r.loops) {
      loop = r.loops - 1;
      fraction = 1;
    } else {
      fraction = std::clamp(local / r.duration - static_cast<double>(loop), 0.0, 1.0);
    }
  } else if (r.loops > 0) {
    loop = r.loops - 1;
  }
  if (r.loopType == LoopType::Yoyo && loop % 2 == 1) fraction = 1 - fraction;
  apply(r, EvaluateEase(r.ease, static_cast<float>(fraction), r.overshoot, r.period));
}

void TweenSystem::playSequence(uint32_t slot, double previous, double now, bool callbacks) {
  Record& r = records_[slot];
  r.started = true;
  double d = r.duration;
  if (d <= 0) {
    if (previous < 0 && now >= 0) runForward(slot, -1, 0, callbacks);
    return;
  }
  bool endless = r.loops < 0;
  if (!endless) now = std::min(now, d * r.loops);
  long loop = 0;
  double from = -1;
  if (previous >= 0) {
    loop = static_cast<long>(std::floor(previous / d));
    if (!endless && loop >= r.loops) loop = r.loops - 1;
    from = previous - static_cast<double>(loop) * d;
  }
  for (int guard = 0; guard < 100000 && r.live; ++guard) {
    double loopStart = static_cast<double>(loop) * d;
    double to = std::min(now, loopStart + d) - loopStart;
    bool backwards = r.loopType == LoopType::Yoyo && loop % 2 == 1;
    if (backwards) runBackward(slot, from < 0 ? d : d - from, d - to);
    else runForward(slot, from, to, callbacks);
    bool last = !endless && loop >= r.loops - 1;
    if (last || now + kEpsilon < loopStart + d) return;
    ++loop;
    if (r.loopType == LoopType::Restart) {
      rewind(slot);
      from = -1;
    } else {
      from = 0;
    }
  }
}

void TweenSystem::runForward(uint32_t slot, double from, double to, bool callbacks) {
  for (size_t i = 0; i < records_[slot].parts.size(); ++i) {
    if (!records_[slot].live) return;  // a callback killed the sequence
    Part part = records_[slot].parts[i];
    double end = part.start + part.span;
    bool crossed = part.start <= to + kEpsilon && (end > from + kEpsilon || (part.span <= 0 && part.start > from + kEpsilon));
    if (!crossed) continue;
    advancePart(part, from - part.start, to - part.start, callbacks);
  }
}

void TweenSystem::runBackward(uint32_t slot, double from, double to) {
  for (size_t i = records_[slot].parts.size(); i-- > 0;) {
    if (!records_[slot].live) return;
    Part part = records_[slot].parts[i];
    double end = part.start + part.span;
    bool crossed = part.start < from - kEpsilon && (end > to - kEpsilon || (part.span <= 0 && part.start >= to - kEpsilon));
    if (!crossed) continue;
    Record& p = records_[part.slot];
    if (!p.live) continue;
    double local = std::min(to - part.start, part.span) - p.delay;
    if (p.kind == Kind::Callback) {
      if (p.callback) p.callback();
    } else if (p.kind == Kind::Sequence) {
      // Played backwards a nested sequence is simply put where it should stand.
      rewind(part.slot);
      if (local >= 0) playSequence(part.slot, -1, local, false);
    } else {
      evaluate(part.slot, local);
    }
  }
}

void TweenSystem::advancePart(const Part& part, double previous, double now, bool callbacks) {
  Record& p = records_[part.slot];
  if (!p.live) return;
  switch (p.kind) {
    case Kind::Callback:
      if (callbacks && p.callback) p.callback();
      return;
    case Kind::Sequence: {
      double prevLocal = previous - p.delay;
      playSequence(part.slot, prevLocal < 0 ? -1 : prevLocal, std::min(now, part.span) - p.delay, callbacks);
      break;
    }
    default: evaluate(part.slot, std::min(now, part.span) - p.delay); break;
  }
  if (!p.live) return;
  if (p.onUpdate) p.onUpdate();
  if (callbacks && p.onComplete && previous < part.span - kEpsilon && now + kEpsilon >= part.span) p.onComplete();
}

void TweenSystem::rewind(uint32_t slot) {
  for (size_t i = records_[slot].parts.size(); i-- > 0;) {
    uint32_t child = records_[slot].parts[i].slot;
    Record& p = records_[child];
    if (!p.live || !p.started) continue;
    if (p.kind == Kind::Sequence) rewind(child);
    else if (p.kind != Kind::Callback) evaluate(child, -1);
  }
}

// --- sequences ----------------------------------------------------------------------------

bool TweenSystem::addPart(Sequence& sequence, double at, Tween tween) {
  Record* s = find(sequence);
  Record* t = find(tween);
  if (!s || s->kind != Kind::Sequence) return false;
  if (s->advanced || s->parent != 0) {
    Log::warning("tween: a sequence takes parts only before it starts (build it in one go)");
    return false;
  }
  if (!t || t == s || t->parent != 0 || t->advanced) {
    Log::warning("tween: only a fresh tween that is in no other sequence can join a sequence");
    return false;
  }
  if (t->loops < 0) {
    Log::warning("tween: an endless tween inside a sequence plays one loop");
    t->loops = 1;
  }
  uint32_t slot = tween.index_;
  t->parent = sequence.index_;
  double span = spanOf(*t);
  Part part{slot, at, span};
  auto it = std::upper_bound(s->parts.begin(), s->parts.end(), at, [](double v, const Part& p) { return v < p.start; });
  s->parts.insert(it, part);
  s->duration = std::max(s->duration, at + span);
  s->lastInsert = at;
  return true;
}

Sequence& Sequence::append(Tween tween) {
  if (TweenSystem* sys = TweenSystem::current())
    if (auto* s = sys->find(*this)) sys->addPart(*this, s->duration, tween);
  return *this;
}

Sequence& Sequence::join(Tween tween) {
  if (TweenSystem* sys = TweenSystem::current())
    if (auto* s = sys->find(*this)) sys->addPart(*this, s->lastInsert, tween);
  return *this;
}

Sequence& Sequence::insert(float atSeconds, Tween tween) {
  if (TweenSystem* sys = TweenSystem::current()) sys->addPart(*this, std::max(0.0f, atSeconds), tween);
  return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
  if (TweenSystem* sys = TweenSystem::current())
    if (auto* s = sys->find(*this); s && !s->advanced) {
      s->lastInsert = s->duration;
      s->duration += std::max(0.0f, seconds);
    }
  return *this;
}

Sequence& Sequence::prependInterval(float seconds) {
  if (TweenSystem* sys = TweenSystem::current())
    if (auto* s = sys->find(*this); s && !s->advanced) {
      double shift = std::max(0.0f, seconds);
      for (auto& p : s->parts) p.start += shift;
      s->duration += shift;
      s->lastInsert += shift;
    }
  return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> callback) {
  if (TweenSystem* sys = TweenSystem::current())
    if (auto* s = sys->find(*this)) insertCallback(static_cast<float>(s->duration), std::move(callback));
  return *this;
}

Sequence& Sequence::insertCallback(float atSeconds, std::function<void()> callback) {
  TweenSystem* sys = TweenSystem::current();
  if (!sys || !sys->find(*this)) return *this;
  uint32_t slot = sys->allocate(TweenSystem::Kind::Callback);
  sys->records_[slot].callback = std::move(callback);
  if (!sys->addPart(*this, std::max(0.0f, atSeconds), Tween(slot, sys->records_[slot].generation))) {
    TweenSystem::Pass pass(*sys);
    sys->markDead(slot);
  }
  return *this;
}

// --- handles ------------------------------------------------------------------------------

bool Tween::isActive() const {
  TweenSystem* sys = TweenSystem::current();
  return sys && sys->find(*this);
}

bool Tween::isPlaying() const {
  TweenSystem* sys = TweenSystem::current();
  auto* r = sys ? sys->find(*this) : nullptr;
  return r && !r->paused;
}

Tween& Tween::setEase(Ease ease) { return setEase(ease, kDefaultOvershoot, 0); }

Tween& Tween::setEase(Ease ease, float overshoot, float period) {
  if (TweenSystem* sys = TweenSystem::current())
    if (auto* r = sys->find(*this)) {
      r->ease = ease;
      r->overshoot = overshoot;
      r->period = period;
    }
  return *this;
}

Tween& Tween::setDelay(float seconds) {
  if (TweenSystem* sys = TweenSystem::current())
    if (auto* r = sys->find(*this); r && r->parent == 0 && !r->started) r->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
  if (TweenSystem* sys = TweenSystem::current())
    if (auto* r = sys->find(*this); r && r->parent == 0) {
      r->loops = loops < 0 ? -1 : std::max(1, loops);
      r->loopType = type;
    }
  return *this;
}

Tween& Tween::setUpdate(bool unscaledTime) {
  if (TweenSystem* sys = TweenSystem::current())
    if (auto* r = sys->find(*this)) r->unscaled = unscaledTime;
  return *this;
}

Tween& Tween::setTarget(const Object& target) {
  if (TweenSystem* sys = TweenSystem::current())
    if (auto* r = sys->find(*this)) r->target = target.handle();
  return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
  if (TweenSystem* sys = TweenSystem::current())
    if (auto* r = sys->find(*this)) r->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::onUpdate(std::function<void()> callback) {
  if (TweenSystem* sys = TweenSystem::current())
    if (auto* r = sys->find(*this)) r->onUpdate = std::move(callback);
  return *this;
}

void Tween::kill(bool complete) {
  if (TweenSystem* sys = TweenSystem::current())
    if (auto* r = sys->find(*this); r && r->parent == 0) sys->killSlot(index_, complete);
}

void Tween::pause() {
  if (TweenSystem* sys = TweenSystem::current())
    if (auto* r = sys->find(*this)) r->paused = true;
}

void Tween::play() {
  if (TweenSystem* sys = TweenSystem::current())
    if (auto* r = sys->find(*this)) r->paused = false;
}

float Tween::duration(bool includeLoops) const {
  TweenSystem* sys = TweenSystem::current();
  auto* r = sys ? sys->find(*this) : nullptr;
  if (!r) return 0;
  if (!includeLoops) return static_cast<float>(r->duration);
  return r->loops < 0 ? -1.0f : static_cast<float>(r->duration * r->loops);
}

float Tween::elapsed() const {
  TweenSystem* sys = TweenSystem::current();
  auto* r = sys ? sys->find(*this) : nullptr;
  return r ? static_cast<float>(std::max(0.0, r->elapsed - r->delay)) : 0.0f;
}

}  // namespace platform
