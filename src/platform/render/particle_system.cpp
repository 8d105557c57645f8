#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/render/component_settings.h"
#include "platform/render/render_world.h"

namespace platform {

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kGravity = 9.81f;
// Lifetimes are counted down in float steps of the frame time; this keeps a particle of
// lifetime L from living one frame longer when L / dt is whole but the sum drifts.
constexpr float kLifetimeEpsilon = 1e-5f;
constexpr int kMaxParticlesLimit = 100000;
// Noted steps at which the particles move even unread, so a paused effect (steps of no time
// drop nobody) keeps a bounded list. Above the longest lifetime the game gives (25 s at 60
// frames a second), and reserved at once, so a steady frame allocates nothing.
constexpr size_t kMaxNotedSteps = 2048;
// Steps the oldest particle may leave behind before the list sheds them.
constexpr size_t kShedSteps = 256;
}  // namespace

void ParticleSystem::play() {
  if (playing_) return;
  playing_ = true;
  time_ = 0;
  emissionDebt_ = 0;
  burstPending_ = burstCount > 0;
  const auto most = static_cast<size_t>(std::clamp(maxParticles, 0, kMaxParticlesLimit));
  particles_.reserve(most);
  firstStep_.reserve(most);
}

void ParticleSystem::stop() {
  playing_ = false;
  burstPending_ = false;
}

void ParticleSystem::clear() {
  particles_.clear();
  firstStep_.clear();
  stepBase_ += steps_.size();
  steps_.clear();
  stepTimes_.clear();
}

void ParticleSystem::emit(int count) {
  if (!gameObject()) return;
  catchUpBeforeEmitting(count);
  // Exact after the catch-up; otherwise an upper bound that cannot reach the limit.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) emitOne();
}

void ParticleSystem::catchUpBeforeEmitting(int64_t count) {
  if (!steps_.empty() && static_cast<int64_t>(particles_.size()) + count > static_cast<int64_t>(maxParticles)) catchUp();
}

// The per-frame advance of every particle, taken late: each particle takes its noted steps in
// order, exactly as it would have frame by frame, and a dead one is dropped.
void ParticleSystem::catchUp() const {
  if (steps_.empty()) return;
  const uint64_t end = stepBase_ + steps_.size();
  size_t kept = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    bool dead = false;
    for (uint64_t n = firstStep_[i]; n < end && !dead; ++n) {
      const Step& step = steps_[n - stepBase_];
      p.remainingLifetime -= step.dt;
      p.velocity += step.gravity;
      p.position += p.velocity * step.dt;
      dead = p.remainingLifetime <= kLifetimeEpsilon;
    }
    if (dead) continue;
    particles_[kept] = p;
    firstStep_[kept] = end;
    ++kept;
  }
  particles_.resize(kept);
  firstStep_.resize(kept);
  stepBase_ = end;
  steps_.clear();
  stepTimes_.clear();
}

void ParticleSystem::noteStep(float dt) {
  Vector3 g{0, -kGravity * gravityModifier * dt, 0};
  if (gravityModifier != 0 && simulationSpace == SimulationSpace::Local && gameObject())
    g = glm::inverse(transform().rotation()) * g;
  if (steps_.capacity() < kMaxNotedSteps) {
    steps_.reserve(kMaxNotedSteps);
    stepTimes_.reserve(kMaxNotedSteps + 1);
  }
  if (stepTimes_.empty()) stepTimes_.push_back(0.0);
  steps_.push_back({dt, g});
  stepTimes_.push_back(stepTimes_.back() + static_cast<double>(dt));
  dropSurelyDead();
  if (steps_.size() >= kMaxNotedSteps) catchUp();
}

// Drops the oldest particles while the noted steps' time since their emission is surely past
// their lifetime, float drift of the countdown included; then sheds the steps nobody needs.
void ParticleSystem::dropSurelyDead() {
  const uint64_t end = stepBase_ + steps_.size();
  size_t dead = 0;
  for (; dead < particles_.size(); ++dead) {
    const uint64_t first = firstStep_[dead];
    // One step behind is what a reader every frame (the renderer) sees: its countdown decides.
    if (end - first < 2) break;
    const double elapsed = stepTimes_.back() - stepTimes_[first - stepBase_];
    const double life = particles_[dead].remainingLifetime;
    // Each float step of the countdown rounds by at most half a unit in the last place.
    const double drift = 1e-4 + static_cast<double>(end - first) * std::abs(life) * 1.2e-7;
    if (!(elapsed >= life + drift)) break;
  }
  if (dead > 0) {
    particles_.erase(particles_.begin(), particles_.begin() + static_cast<std::ptrdiff_t>(dead));
    firstStep_.erase(firstStep_.begin(), firstStep_.begin() + static_cast<std::ptrdiff_t>(dead));
  }
  const uint64_t needed = particles_.empty() ? end : firstStep_.front();
  if (needed == end) {
    stepBase_ = end;
    steps_.clear();
    stepTimes_.clear();
  } else if (needed - stepBase_ >= kShedSteps) {
    const auto shed = static_cast<std::ptrdiff_t>(needed - stepBase_);
    steps_.erase(steps_.begin(), steps_.begin() + shed);
    stepTimes_.erase(stepTimes_.begin(), stepTimes_.begin() + shed);
    stepBase_ = needed;
  }
}

Vector3 ParticleSystem::worldPosition(const Particle& p) const {
  return simulationSpace == SimulationSpace::World || !gameObject() ? p.position : transform().transformPoint(p.position);
}

void ParticleSystem::setMaterialEmission(const Color& color) { propertyBlock().setColor("_EmissionColor", color); }

uint32_t ParticleSystem::nextBits() {
  if (!seeded_) {
    rng_ = randomSeed != 0 ? randomSeed : Random::nextBits();
    seeded_ = true;
  }
  // splitmix64: a full-period stream from any seed, cheap enough for every particle.
  uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

float ParticleSystem::random(float lo, float hi) { return Random::floatFromBits(nextBits(), lo, hi); }

void ParticleSystem::emitOne() {
  if (startLifetime <= 0) return;
  Vector3 dir = glm::dot(direction, direction) > 1e-12f ? glm::normalize(direction) : Vector3{0, 0, 1};
  if (spreadAngle > 0) {
    // Uniform over the spherical cap of half-angle spreadAngle around dir.
    float cosMax = std::cos(std::min(spreadAngle, 180.0f) * kDeg2Rad);
    float c = random(cosMax, 1);
    float s = std::sqrt(std::max(0.0f, 1 - c * c));
    float phi = random(0, kTwoPi);
    Vector3 helper = std::fabs(dir.x) < 0.9f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    Vector3 u = glm::normalize(glm::cross(dir, helper));
    Vector3 v = glm::cross(dir, u);
    dir = glm::normalize(c * dir + s * (std::cos(phi) * u + std::sin(phi) * v));
  }
  Vector3 offset{0, 0, 0};
  if (shapeRadius > 0) {
    float z = random(-1, 1);
    float t = random(0, kTwoPi);
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    offset = Vector3{r * std::cos(t), r * std::sin(t), z} * (shapeRadius * std::cbrt(random(0, 1)));
  }
  Particle p;
  p.remainingLifetime = p.startLifetime = startLifetime;
  p.size = startSize;
  p.color = startColor;
  if (simulationSpace == SimulationSpace::World) {
    const Transform& t = transform();
    p.position = t.transformPoint(offset);
    p.velocity = t.rotation() * dir * startSpeed;
  } else {
    p.position = offset;
    p.velocity = dir * startSpeed;
  }
  particles_.push_back(p);
  firstStep_.push_back(stepBase_ + steps_.size());
}

void ParticleSystem::simulate(float dt) {
  dt = std::max(dt, 0.0f);
  if (!particles_.empty()) noteStep(dt);
  if (!playing_) return;

  const float before = time_;
  const float after = time_ + dt;
  const bool ends = !looping && after + kLifetimeEpsilon >= duration;
  const float span = ends ? std::max(0.0f, duration - before) : dt;
  int64_t cycles = 0;
  if (looping && burstCount > 0 && duration > 0)
    cycles = static_cast<int64_t>(std::floor(after / duration)) - static_cast<int64_t>(std::floor(before / duration));
  emissionDebt_ += rateOverTime * span;
  float whole = std::floor(emissionDebt_);
  emissionDebt_ -= whole;
  const int rate = static_cast<int>(std::min(whole, static_cast<float>(maxParticles)));
  // Everything this advance may emit, capped: beyond the limit it is counted exactly anyway.
  const int64_t most = (burstPending_ ? burstCount : 0) + std::min<int64_t>(cycles, kMaxParticlesLimit) * burstCount + rate;
  catchUpBeforeEmitting(most);
  if (burstPending_) {
    burstPending_ = false;
    emit(burstCount);
  }
  for (int64_t i = 0; i < cycles && static_cast<int>(particles_.size()) < maxParticles; ++i) emit(burstCount);
  emit(rate);
  time_ = after;
  if (ends) playing_ = false;
}

void ParticleSystem::OnEnable() {
  RenderWorld::add(RenderWorld::of(engine()).particles_, *this);
  if (playOnAwake) play();
}

void ParticleSystem::OnDisable() {
  if (auto* world = engine().system<RenderWorld>()) RenderWorld::remove(world->particles_, *this);
}

void ParticleSystem::Configure(Fields& f) {
  using render_detail::readNonNegative;
  f.read("playOnAwake", playOnAwake);
  f.read("looping", looping);
  f.read("duration", duration);
  if (duration <= 0) f.fail("duration", "expected seconds above 0");
  f.read("startSpeed", startSpeed);
  readNonNegative(f, "startLifetime", startLifetime);
  readNonNegative(f, "startSize", startSize);
  f.read("startColor", startColor);
  readNonNegative(f, "rateOverTime", rateOverTime);
  f.read("burstCount", burstCount);
  if (burstCount < 0) f.fail("burstCount", "expected a count of 0 or more");
  f.read("maxParticles", maxParticles);
  if (maxParticles < 0 || maxParticles > kMaxParticlesLimit)
    f.fail("maxParticles", "expected a count in 0.." + std::to_string(kMaxParticlesLimit));
  f.read("gravityModifier", gravityModifier);
  f.read("direction", direction);
  f.read("spreadAngle", spreadAngle);
  if (spreadAngle < 0 || spreadAngle > 180) f.fail("spreadAngle", "expected degrees in 0..180");
  readNonNegative(f, "shapeRadius", shapeRadius);
  f.readEnum("simulationSpace", simulationSpace,
             {{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}});
  int seed = static_cast<int>(randomSeed);
  f.read("randomSeed", seed);
  if (seed < 0) f.fail("randomSeed", "expected a whole number of 0 or more");
  randomSeed = static_cast<uint32_t>(seed);
  configureMaterial(f);
  render_detail::readEnabled(f, *this);
}

}  // namespace platform
