#pragma once
// A particle effect: it emits particles from its object and moves them every frame; the
// material (material.h) and the renderer's PropertyBlock say how they are drawn.
//
// The RenderWorld advances every active, enabled particle system once per frame, after
// LateUpdate, by the frame's scaled time. In one advance the live particles age and move
// first, then the new ones are emitted at the emitter; so a particle emitted with lifetime L
// moves on L / dt following frames and is gone on the one after that.
//
// Emission: while playing, `rateOverTime` particles per second (fractions carry over to the
// next frame) and `burstCount` at once on the first advance after play() and at the start of
// every further cycle of `duration` seconds when looping. A system that does not loop stops
// emitting after `duration` seconds. stop() ends emission only: live particles run their
// lifetime out; clear() removes them. At most `maxParticles` live at once.
//
// Direction: a new particle moves at `startSpeed` along `direction` (the emitter's local
// space), turned by up to `spreadAngle` degrees at random; it starts at the emitter, or at a
// random point within `shapeRadius` of it. Randomness comes from a generator of the system's
// own, seeded with `randomSeed`, or when that is 0 with one draw from platform::Random the
// first time it is needed: a system without spread or radius never draws, and the game's
// sequence of random numbers stays the same whether effects run or not.
//
// Simulation space: World keeps particles where they were emitted (a moving emitter leaves a
// trail); Local keeps their positions in the emitter's space, so they move with it.
//
// Particles move only when someone looks: an advance notes its step (the time and the gravity
// of that moment), and the particles take the noted steps, one by one as the advances would
// have, when they are next read (particles(), particleCount(), isAlive(), emit() near the
// limit). So a headless run, which draws nothing, pays no particle's motion, and whoever reads
// sees exactly what the per-frame advance would have left. A particle sure to have outlived
// its lifetime by the steps' total time is dropped without being moved.
//
// Template settings: "playOnAwake", "looping", "duration", "startSpeed", "startLifetime",
// "startSize", "startColor", "rateOverTime", "burstCount", "maxParticles", "gravityModifier",
// "direction", "spreadAngle", "shapeRadius", "simulationSpace" ("World" or "Local"),
// "randomSeed", "enabled", and the material settings of material.h.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/renderer_component.h"

namespace platform {

enum class SimulationSpace { Local, World };

struct Particle {
  Vector3 position{0, 0, 0};  // in the simulation space
  Vector3 velocity{0, 0, 0};  // units per second, in the simulation space
  float remainingLifetime = 0;
  float startLifetime = 0;
  float size = 1;
  Color color = Color::white();
};

class ParticleSystem final : public RendererComponent {
 public:
  // Read at each emission, so a change applies to the particles emitted from then on.
  bool playOnAwake = true;  // plays whenever it becomes active and enabled
  bool looping = true;
  float duration = 5;          // seconds of one cycle
  float startSpeed = 5;        // units per second
  float startLifetime = 5;     // seconds
  float startSize = 1;
  Color startColor = Color::white();
  float rateOverTime = 10;     // particles per second while playing
  int burstCount = 0;          // particles at the start of each cycle
  int maxParticles = 1000;
  float gravityModifier = 0;   // times 9.81 units/s^2 down the world y axis
  Vector3 direction{0, 0, 1};  // local; zero counts as +z
  float spreadAngle = 0;       // degrees around direction
  float shapeRadius = 0;       // units
  SimulationSpace simulationSpace = SimulationSpace::Local;
  uint32_t randomSeed = 0;     // 0: drawn from platform::Random

  void play();   // starts a new cycle unless already playing
  void stop();   // stops emitting; live particles finish
  void clear();  // removes every live particle
  void emit(int count);  // emits now, playing or not
  bool isPlaying() const { return playing_; }   // emitting
  bool isAlive() const { return playing_ || particleCount() > 0; }
  float time() const { return time_; }          // seconds since play()

  // Live particles; their positions and velocities may be changed in place. Transient.
  std::span<Particle> particles() {
    catchUp();
    return particles_;
  }
  std::span<const Particle> particles() const {
    catchUp();
    return particles_;
  }
  int particleCount() const {
    catchUp();
    return static_cast<int>(particles_.size());
  }
  Vector3 worldPosition(const Particle& particle) const;

  // The particles' material emission, set on this effect only (its PropertyBlock).
  void setMaterialEmission(const Color& color);
  Color materialEmission() const { return effectiveEmission(); }

  // One advance by dt seconds (the RenderWorld calls this each frame).
  void simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void Configure(Fields& fields) override;

 private:
  uint32_t nextBits();
  float random(float lo, float hi);
  void emitOne();

  // A noted advance: its time and the gravity it adds to a velocity.
  struct Step {
    float dt;
    Vector3 gravity;
  };
  // Moves every particle through the steps noted since it was emitted; drops the dead.
  void catchUp() const;
  void noteStep(float dt);
  void dropSurelyDead();
  // Emitting `count` more could meet maxParticles: count exactly first.
  void catchUpBeforeEmitting(int64_t count);

  // Particles in emission order; while steps are noted, some may have died unseen.
  mutable std::vector<Particle> particles_;
  // Per particle: the number of the first noted step it has yet to take.
  mutable std::vector<uint64_t> firstStep_;
  // Noted steps not yet taken by every particle: numbers stepBase_ .. stepBase_ + size - 1,
  // with the time of steps 0 .. n before each (from stepBase_) for the sure-dead test.
  mutable std::vector<Step> steps_;
  mutable std::vector<double> stepTimes_;
  mutable uint64_t stepBase_ = 0;
  bool playing_ = false;
  bool burstPending_ = false;
  bool seeded_ = false;
  float time_ = 0;
  float emissionDebt_ = 0;
  uint64_t rng_ = 0;
};

}  // namespace platform
