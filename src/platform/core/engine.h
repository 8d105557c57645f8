#pragma once
// The frame loop and the owner of every scene object.
//
// One frame, in this order (Engine::step):
//   1. backend events (input, focus/pause/quit delivered to components); systems' beginFrame
//   2. a pending scene load takes effect (survivors stay, everything else is destroyed)
//   3. Start for every component that is active, enabled and not started yet
//   4. fixed steps of 0.02 s, as many as the accumulated scaled time holds: FixedUpdate,
//      the physics step, then contact callbacks
//   5. Update of every active component (creation order); systems' afterUpdate
//   6. timed routines resume, then delayed invokes fire
//   7. value animations advance
//   8. LateUpdate
//   9. render and present; then routines waiting for the end of the frame resume
//  10. destroyed objects and components are removed (OnDisable, OnDestroy); the files asked
//      to be written during the frame are written, once each (pending_write.h); systems'
//      endFrame
// Components created during a frame get Start at step 3 of the next one (or of the same
// frame when they are created during step 3 itself). Within each step components run in
// execution order (execution_order.h), then in creation order. Steps 3, 4, 5 and 8 visit only
// the components that have something to do there: those waiting for Start, and those whose
// type declares the callback (FramePhase in component.h), so idle widgets cost nothing.
//
// The launch focus: the application's first focus-gained event waits until the launch scene
// (the first scene loaded, unless setLaunchScene names another) has run its Start pass, and
// reaches its components right after that pass; reloads never repeat it. Focus and pause
// changes after that go at step 1 to whatever is alive.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/component.h"
#include "platform/core/engine_system.h"
#include "platform/core/pending_write.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace platform {

enum class AppEvent { FocusGained, FocusLost, Paused, Resumed, Quit };

namespace detail {
size_t nextSystemTypeId();
// A small number per system type, so a lookup by type is an index once found.
template <class T>
size_t systemTypeId() {
  static const size_t id = nextSystemTypeId();
  return id;
}
}  // namespace detail

class Engine {
 public:
  explicit Engine(std::unique_ptr<Backend> backend = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of the running frame loop (one at a time).
  static Engine* current();

  // --- objects -------------------------------------------------------------------------
  SceneObject* createObject(std::string name, Transform* parent = nullptr);
  // Deferred to step 10. The object and its children read as alive until then.
  void destroy(SceneObject* object);
  void destroy(Component* component);
  // Destroys now; only for teardown paths outside a frame (and scene loads).
  void destroyImmediate(SceneObject* object);
  // Takes the object out of the hierarchy now (its old parent's child count, sibling indices
  // and searches no longer see it) and destroys it at step 10 like destroy().
  void detachAndDestroy(SceneObject* object);
  // Empties a holder at once: detachAndDestroy for every child.
  void detachAndDestroyChildren(Transform& parent);

  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (Transform* root : roots_)
      if (T* t = root->gameObject()->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void findObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (Transform* root : roots_) root->gameObject()->getComponentsInChildren(out, includeInactive);
  }
  SceneObject* find(std::string_view name) const;  // first active object of that name
  SceneObject* findWithTag(std::string_view tag) const;
  void findAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
  const std::vector<Transform*>& roots() const { return roots_; }  // transient
  size_t objectCount() const { return objects_.size(); }

  // Awake (and OnEnable) of components created inside a batch run when the outermost batch
  // ends, so a whole scene or template exists before any of it wakes up.
  void beginCreation() { ++creationDepth_; }
  void endCreation();

  // --- frame loop ----------------------------------------------------------------------
  void step();                     // one frame, time from the backend
  void step(double realSeconds);   // one frame of the given real duration
  // Runs until quit is requested or maxFrames (0: no limit) frames have run. Returns 0.
  int run(uint64_t maxFrames = 0);
  // True from the start of step() to its end: writes asked for now wait for the frame's end.
  bool inFrame() const { return inFrame_; }
  PendingWrites& pendingWrites() { return pendingWrites_; }
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Delivered to components at step 1 of the next frame (Quit: also stops run()).
  void postAppEvent(AppEvent event) { appEvents_.push_back(event); }
  // Sends OnApplicationQuit now (the run loop does this once before it returns); the writes
  // its handlers ask for are done once each when they have all run, before the systems'
  // applicationQuit.
  void sendQuit();
  // The scene whose components receive the launch focus (see the top of this file).
  void setLaunchScene(std::string name) { launchScene_ = std::move(name); }
  bool launchSceneStarted() const { return launchStarted_; }

  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  // Time accumulated towards the next fixed step (seconds, below fixedDeltaTime): part of what
  // a replay of a stretch of play must start from, since it decides which frames step physics.
  double fixedAccumulator() const { return fixedAccumulator_; }
  void setFixedAccumulator(double seconds) { fixedAccumulator_ = seconds; }
  RoutineScheduler& routines() { return routines_; }
  SceneManager& scenes() { return scenes_; }
  Backend& backend() { return *backend_; }

  // --- systems -------------------------------------------------------------------------
  template <class T>
  T* addSystem(std::unique_ptr<T> system) {
    T* raw = system.get();
    systems_.push_back(std::move(system));
    return raw;
  }
  // The system of that type, or nullptr. Found once by a search, then by index.
  template <class T>
  T* system() const {
    const size_t id = detail::systemTypeId<T>();
    if (id < systemCache_.size() && systemCache_[id]) return static_cast<T*>(systemCache_[id]);
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) {
        if (systemCache_.size() <= id) systemCache_.resize(id + 1, nullptr);
        systemCache_[id] = t;
        return t;
      }
    return nullptr;
  }

  // --- delayed invokes -----------------------------------------------------------------
  void invoke(Component& target, std::string_view method, float delay);
  void cancelInvoke(const Component& target, std::string_view method);  // "" cancels all
  bool isInvoking(const Component& target, std::string_view method) const;

 private:
  friend class SceneObject;
  friend class Component;
  friend class SceneManager;

  // A method name, kept without allocating when it is as short as method names are.
  class InvokeName {
   public:
    explicit InvokeName(std::string_view name);
    std::string_view view() const { return size_ <= kInline ? std::string_view(inline_, size_) : std::string_view(long_); }

   private:
    static constexpr size_t kInline = 47;
    char inline_[kInline];
    size_t size_;
    std::string long_;
  };
  struct PendingInvoke {
    Handle target;
    InvokeName method;
    double at;
    uint64_t frame;
  };
  // A component waiting for Start; key is its place in behaviours_ during the Start pass.
  struct QueuedStart {
    Handle component;
    size_t key;
  };
  enum Phase { kFixedPhase, kUpdatePhase, kLatePhase, kPhaseCount };

  void registerObject(std::unique_ptr<SceneObject> object, Transform* parent);
  void componentAttached(Component& c);
  void wake(Component& c);
  void activate(Component& c);
  void deactivate(Component& c);
  void markDestroying(SceneObject& object);
  void destroyTree(SceneObject& object);
  void destroyComponentNow(Component& c);
  void flushDestroyed();
  void deliverAppEvents();
  void deliverFocus(bool hasFocus);
  void checkLaunchScene();
  void runStarts();
  void queueStart(Component& c);
  void listInPhases(Component& c);
  void forgetBehaviour(Component& c);
  void runPhase(Phase phase, void (Component::*callback)());
  void sortBehaviours();
  void sortPendingAwake();
  void runInvokes();
  void unloadScene();
  void buildScene(const SceneManager::Builder& builder);

  std::unique_ptr<Backend> backend_;
  TimeState time_;
  RoutineScheduler routines_;
  SceneManager scenes_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Component*> behaviours_;  // creation order; null where removed until compaction
  // Per phase, the components whose type declares its callback, in the order of behaviours_.
  std::vector<Component*> phases_[kPhaseCount];
  // Awake, not started, and active and enabled when queued (activation queues them again).
  std::vector<QueuedStart> startQueue_;
  size_t startCursor_ = 0;  // the entry whose Start runs now, during the Start pass
  bool inStartPass_ = false;
  std::vector<Handle> pendingAwake_;
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<PendingInvoke> invokes_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  mutable std::vector<EngineSystem*> systemCache_;  // by systemTypeId; filled on first lookup
  std::vector<AppEvent> appEvents_;
  std::vector<AppEvent> appEventScratch_;
  std::vector<Ref<SceneObject>> destroyScratch_;
  std::vector<Ref<Component>> componentDestroyScratch_;
  std::string launchScene_;  // empty: the first scene loaded
  int creationDepth_ = 0;
  int tailOrder_ = 0;  // highest execution order attached since the last sort
  double fixedAccumulator_ = 0;
  bool behavioursDirty_ = false;
  bool behavioursUnsorted_ = false;
  bool launchStarted_ = false;
  bool launchFocusHeld_ = false;
  bool quitRequested_ = false;
  bool quitSent_ = false;
  bool tearingDown_ = false;
  bool inFrame_ = false;
  PendingWrites pendingWrites_;
};

// Shorthands for the running engine.
SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
void Destroy(SceneObject* object);
void Destroy(Component* component);

}  // namespace platform
