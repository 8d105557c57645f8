/*
 * Owns the scene objects and drives them frame by frame: step() advances the clock, then calls
 * components and systems in turn. Objects are owned by objects_, while roots_, behaviours_ and the
 * per-phase lists hold plain pointers to them or their components. A new component passes through
 * componentAttached, wake, queueStart and runStarts before runPhase will call it. Removal is
 * split: destroy() marks and queues, flushDestroyed() runs the callbacks and deletes, and
 * sortBehaviours closes the null slots left behind. Callbacks can create and destroy while these
 * lists are being walked, hence the index loops, handles and swapped queues.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/core/execution_order.h"
#include "platform/core/log.h"
#include "platform/core/scene_version.h"

namespace platform {

namespace {
// Set by the constructor and again for the length of step(), sendQuit() and the destructor, so
// callbacks reach the engine that is calling them.
Engine* g_engine = nullptr;
// Absorbs rounding in summed times: an accumulator of 0.0199995 still counts as a full 0.02 step,
// and an invoke due a hair later than now still fires.
constexpr double kTimeEpsilon = 1e-6;
// An OnDestroy that makes an object for every one destroyed would keep an unload going.
constexpr int kMaxUnloadPasses = 64;
}  // namespace

Engine* Engine::current() { return g_engine; }

namespace detail {
// Ids count up from 0 in order of first use, which keeps systemCache_ as short as the highest id
// looked up.
size_t nextSystemTypeId() {
  static size_t next = 0;
  return next++;
}
}  // namespace detail

Engine::Engine(std::unique_ptr<Backend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<HeadlessBackend>()), routines_(time_), scenes_(*this) {
  g_engine = this;
}

// Makes this engine current so OnDisable and OnDestroy can still use the free functions. The loop
// retests roots_, so root objects made by those callbacks are destroyed too.
Engine::~Engine() {
  Engine* previous = g_engine;
  g_engine = this;
  tearingDown_ = true;
  routines_.stopEverything();
  while (!roots_.empty()) destroyTree(*roots_.back()->gameObject());
  // After the objects, so that writes requested from their OnDestroy are included.
  pendingWrites_.writeAll();
  systemCache_.clear();
  systems_.clear();  // after the objects: colliders and sources unregister from their systems
  g_engine = previous == this ? nullptr : previous;
}

// --- objects ------------------------------------------------------------------------------

SceneObject* Engine::createObject(std::string name, Transform* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject* raw = object.get();
  registerObject(std::move(object), parent);
  return raw;
}

// Each object enters as a root at the end of objects_, even when it has a parent to move under.
// engineIndex_ must match its slot in objects_, because destroyTree removes by that index without
// searching.
void Engine::registerObject(std::unique_ptr<SceneObject> object, Transform* parent) {
  SceneObject* raw = object.get();
  raw->engineIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  roots_.push_back(&raw->transform_);
  SceneVersion::bump(*raw);
  if (parent) raw->transform_.setParent(parent, false);
}

void Engine::componentAttached(Component& c) {
  c.executionOrder_ = ExecutionOrder::of(c);
  // With nothing attached there is no order to violate; INT_MIN keeps a first component of
  // negative order from forcing a sort.
  if (behaviours_.empty()) tailOrder_ = INT_MIN;
  // Orders 0, 10, 5 arriving in turn leave the tail at 10, so the 5 only raises the flag. Nothing
  // moves here, since a loop over behaviours_ may be running.
  if (c.executionOrder_ < tailOrder_) behavioursUnsorted_ = true;  // sorted at step 3 or 10
  else tailOrder_ = c.executionOrder_;
  c.behaviourIndex_ = behaviours_.size();
  behaviours_.push_back(&c);
  listInPhases(c);
  if (!c.owner_->activeInHierarchy()) return;  // wakes when its object is activated
  // A handle rather than a pointer, because the component may be gone before the batch ends.
  if (creationDepth_ > 0) pendingAwake_.push_back(c.handle());
  else wake(c);
}

// Only the outermost batch goes on. The depth is already 0 when the wakes run, which is why
// components made by an Awake do not join this list.
void Engine::endCreation() {
  if (--creationDepth_ > 0) return;
  sortPendingAwake();
  // Awake may create more components (outside any batch, so they wake at once).
  for (size_t i = 0; i < pendingAwake_.size(); ++i) {
    auto* c = static_cast<Component*>(ObjectRegistry::find(pendingAwake_[i]));
    // Tested again at its turn: an earlier Awake may have destroyed or deactivated it, and a
    // component both attached and activated within the batch can be listed twice.
    if (c && !c->awoken_ && !c->destroying_ && c->owner_->activeInHierarchy()) wake(*c);
  }
  pendingAwake_.clear();
}

// Orders 0, 0, -5 become -5, 0, 0, the two zeros keeping their creation order. A handle whose
// component is gone counts as 0 and is skipped later by endCreation.
void Engine::sortPendingAwake() {
  // Insertion sort: stable, no allocation, and the list is nearly always in order already.
  auto order = [](Handle h) {
    auto* c = static_cast<Component*>(ObjectRegistry::find(h));
    return c ? c->executionOrder_ : 0;
  };
  for (size_t i = 1; i < pendingAwake_.size(); ++i) {
    Handle h = pendingAwake_[i];
    int key = order(h);
    size_t j = i;
    for (; j > 0 && order(pendingAwake_[j - 1]) > key; --j) pendingAwake_[j] = pendingAwake_[j - 1];
    pendingAwake_[j] = h;
  }
}

// The one place where behaviours_ and the phase lists shrink or change order. It is called only
// before the Start pass and at the end of flushDestroyed; moving entries during a runPhase loop
// would skip or repeat components.
void Engine::sortBehaviours() {
  if (!behavioursDirty_ && !behavioursUnsorted_) return;
  // Holes go first, as the sort below dereferences every entry.
  std::erase(behaviours_, nullptr);
  if (behavioursUnsorted_) {
    for (size_t i = 1; i < behaviours_.size(); ++i) {
      Component* c = behaviours_[i];
      size_t j = i;
      for (; j > 0 && behaviours_[j - 1]->executionOrder_ > c->executionOrder_; --j) behaviours_[j] = behaviours_[j - 1];
      behaviours_[j] = c;
    }
  }
  // Phase lists are rebuilt from the sorted list, so they inherit its order and every stored index
  // is fresh.
  for (auto& list : phases_) list.clear();
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    behaviours_[i]->behaviourIndex_ = i;
    listInPhases(*behaviours_[i]);
  }
  tailOrder_ = behaviours_.empty() ? INT_MIN : behaviours_.back()->executionOrder_;
  behavioursDirty_ = false;
  behavioursUnsorted_ = false;
}

// Bit p of framePhases_ stands for phase p: a value of 6 (binary 110) lists the component for
// Update and LateUpdate but not FixedUpdate. phaseIndex_ remembers each slot so forgetBehaviour
// can clear it directly.
void Engine::listInPhases(Component& c) {
  for (int p = 0; p < kPhaseCount; ++p) {
    if (!(c.framePhases_ & (1u << p))) continue;
    c.phaseIndex_[p] = phases_[p].size();
    phases_[p].push_back(&c);
  }
}

// Blanks the slots instead of erasing them, so running loops and the indices stored in other
// components stay valid. Must run before the component is deleted, or the lists would keep
// dangling pointers.
void Engine::forgetBehaviour(Component& c) {
  behaviours_[c.behaviourIndex_] = nullptr;
  for (int p = 0; p < kPhaseCount; ++p)
    if (c.framePhases_ & (1u << p)) phases_[p][c.phaseIndex_[p]] = nullptr;
  behavioursDirty_ = true;
}

void Engine::wake(Component& c) {
  if (c.awoken_) return;
  // Set before the call, so an Awake that leads back here does not run twice.
  c.awoken_ = true;
  RunningScope scope(c);
  c.Awake();
  // Awake may have disabled, deactivated or destroyed the component, or already caused its
  // OnEnable, so everything is checked afresh. enabledCalled_ pairs each OnEnable with one
  // OnDisable.
  if (c.enabled_ && !c.enabledCalled_ && !c.destroying_ && c.owner_->activeInHierarchy()) {
    c.enabledCalled_ = true;
    c.OnEnable();
  }
  queueStart(c);
}

// A component that never woke takes the whole wake path, which includes OnEnable and queueing for
// Start. One that is already awake gets only OnEnable, if it is enabled, and a place in the Start
// queue if it has not started.
void Engine::activate(Component& c) {
  if (!c.owner_->activeInHierarchy() || c.destroying_) return;
  if (!c.awoken_) {
    if (creationDepth_ > 0) pendingAwake_.push_back(c.handle());
    else wake(c);
    return;
  }
  if (c.enabled_ && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    RunningScope scope(c);
    c.OnEnable();
  }
  queueStart(c);
}

void Engine::deactivate(Component& c) {
  if (c.enabledCalled_) {
    // Cleared before the callback, so an OnDisable that deactivates again is not called a second
    // time.
    c.enabledCalled_ = false;
    RunningScope scope(c);
    c.OnDisable();
  }
  // Deactivating the object ends its routines; disabling only the component does not.
  if (!c.owner_->activeInHierarchy()) routines_.stopAll(c);
}

// Marks the whole subtree at once. Its components then refuse new wakes, Starts and phase
// callbacks, though nothing is deleted yet.
void Engine::markDestroying(SceneObject& object) {
  object.destroying_ = true;
  SceneVersion::bump(object);
  for (auto& c : object.components_) {
    c->destroying_ = true;
    routines_.stopAll(*c);
  }
  for (size_t i = 0; i < object.transform_.children_.size(); ++i)
    markDestroying(*object.transform_.children_[i]->gameObject());
}

// The mark filters duplicates: a second call, or one for a child of a marked object, queues
// nothing. If a child is queued before its parent, the parent's removal deletes it and its Ref
// then reads as null in flushDestroyed.
void Engine::destroy(SceneObject* object) {
  if (!object || object->destroying_) return;
  markDestroying(*object);
  destroyQueue_.push_back(object);
}

void Engine::destroy(Component* component) {
  if (!component || component->destroying_) return;
  component->destroying_ = true;
  SceneVersion::bump(*component->owner_);
  routines_.stopAll(*component);
  componentDestroyQueue_.push_back(component);
}

// Does not look at destroying_, so an object already queued can be removed early; its queued Ref
// is then empty.
void Engine::destroyImmediate(SceneObject* object) {
  if (object) destroyTree(*object);
}

void Engine::detachAndDestroy(SceneObject* object) {
  if (!object || object->detached_) return;
  destroy(object);
  Transform& t = object->transform_;
  if (t.parent_) t.setParent(nullptr, false);  // keeps hierarchy versions and caches right
  // The object is a root by now, either from the start or through setParent, and leaving roots_
  // hides it from searches.
  roots_.erase(std::find(roots_.begin(), roots_.end(), &t));
  SceneVersion::bump(*object);
  // Tells destroyTree not to look for the object in roots_, where it no longer is.
  object->detached_ = true;
}

// Ends because each detach shortens children_; the last child goes first.
void Engine::detachAndDestroyChildren(Transform& parent) {
  while (!parent.children_.empty()) detachAndDestroy(parent.children_.back()->gameObject());
}

void Engine::destroyTree(SceneObject& object) {
  // Lets the code below notice that a callback destroyed this same object.
  Ref<SceneObject> self(&object);
  markDestroying(object);
  // Callbacks first, parents before children, while the whole tree still exists.
  auto callbacks = [this](auto& recurse, SceneObject& o) -> void {
    // The size is read each time round, so a component added by a callback is visited too.
    for (size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      routines_.stopAll(c);
      cancelInvoke(c, "");
      RunningScope scope(c);
      if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
      }
      if (c.awoken_) {
        c.awoken_ = false;  // OnDestroy once, even if destroyed again from a callback
        c.OnDestroy();
      }
    }
    for (size_t i = 0; i < o.transform_.children_.size(); ++i) recurse(recurse, *o.transform_.children_[i]->gameObject());
  };
  callbacks(callbacks, object);
  if (!self) return;  // a callback removed it already

  // Second pass, children before parents, so each object is a leaf when it is deleted.
  auto remove = [this](auto& recurse, SceneObject& o) -> void {
    while (!o.transform_.children_.empty()) recurse(recurse, *o.transform_.children_.back()->gameObject());
    for (auto& c : o.components_) {
      routines_.stopAll(*c);  // a routine started from OnDestroy
      forgetBehaviour(*c);
    }
    const bool marked = o.inMarkedTree();  // before it leaves its tree
    if (o.transform_.parent_) {
      o.transform_.detachFromParent();
    } else if (!o.detached_) {
      roots_.erase(std::find(roots_.begin(), roots_.end(), &o.transform_));
    }
    SceneVersion::bump(marked);
    size_t index = o.engineIndex_;
    // Swap with the last and pop: removing slot 1 of 5 moves the object from slot 4 into slot 1
    // and updates its engineIndex_, with no other object shifted.
    if (index != objects_.size() - 1) {
      std::swap(objects_[index], objects_.back());
      objects_[index]->engineIndex_ = index;
    }
    objects_.pop_back();  // deletes the object and its components
  };
  remove(remove, object);
}

// The same order as destroyTree for a single component: callbacks, then its list slots, then
// deletion through the owner's list.
void Engine::destroyComponentNow(Component& c) {
  routines_.stopAll(c);
  cancelInvoke(c, "");
  {
    RunningScope scope(c);
    if (c.enabledCalled_) {
      c.enabledCalled_ = false;
      c.OnDisable();
    }
    if (c.awoken_) {
      c.awoken_ = false;
      c.OnDestroy();
    }
  }
  Ref<Component> self(&c);
  if (!self) return;
  // Ends routines started by OnDisable or OnDestroy above.
  routines_.stopAll(c);
  forgetBehaviour(c);
  SceneObject& owner = *c.owner_;  // the erase below deletes c
  auto& list = owner.components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
  SceneVersion::bump(owner);
}

// Each queue is swapped into a scratch list before it is walked, so a destroy() made by a callback
// lands in the live queue and is handled by the next round. Returns only when both queues are
// empty.
void Engine::flushDestroyed() {
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    destroyScratch_.swap(destroyQueue_);
    for (auto& ref : destroyScratch_)
      if (SceneObject* o = ref.get()) destroyTree(*o);
    destroyScratch_.clear();
    componentDestroyScratch_.swap(componentDestroyQueue_);
    for (auto& ref : componentDestroyScratch_)
      if (Component* c = ref.get()) destroyComponentNow(*c);
    componentDestroyScratch_.clear();
  }
  sortBehaviours();
}

namespace {
// First active object in depth-first order that matches, skipping inactive subtrees.
template <class Match>
SceneObject* findActive(const std::vector<Transform*>& roots, const Match& match) {
  auto search = [&](auto& recurse, Transform* t) -> SceneObject* {
    SceneObject* o = t->gameObject();
    if (!o->activeInHierarchy()) return nullptr;
    if (match(*o)) return o;
    for (Transform* c : t->children())
      if (SceneObject* hit = recurse(recurse, c)) return hit;
    return nullptr;
  };
  for (Transform* root : roots)
    if (SceneObject* hit = search(search, root)) return hit;
  return nullptr;
}
}  // namespace

SceneObject* Engine::find(std::string_view name) const {
  return findActive(roots_, [&](const SceneObject& o) { return o.name() == name; });
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
  return findActive(roots_, [&](const SceneObject& o) { return o.compareTag(tag); });
}

// Appends in depth-first order, parents before children; out is not cleared first.
void Engine::findAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
  auto search = [&](auto& recurse, Transform* t) -> void {
    SceneObject* o = t->gameObject();
    if (!o->activeInHierarchy()) return;
    if (o->compareTag(tag)) out.push_back(o);
    for (Transform* c : t->children()) recurse(recurse, c);
  };
  for (Transform* root : roots_) search(search, root);
}

// --- scenes -------------------------------------------------------------------------------

void Engine::unloadScene() {
  // Objects waiting for step 10 belong to the old scene (detached ones are in no root list).
  flushDestroyed();
  // Again until nothing is left: an OnDestroy may make new root objects, which are the old
  // scene's too.
  for (int pass = 0;; ++pass) {
    bool destroyed = false;
    for (size_t i = roots_.size(); i-- > 0;) {
      // One destroyTree can remove several roots. If five shrink to two while i is 4, then 3 and 2
      // are skipped and the walk resumes at 1.
      if (i >= roots_.size()) continue;
      SceneObject* o = roots_[i]->gameObject();
      // Read on roots only, so a child survives or goes with its root.
      if (o->persistent_) continue;
      destroyTree(*o);
      destroyed = true;
    }
    flushDestroyed();
    // The last pass is one that found nothing to destroy.
    if (!destroyed) break;
    if (pass == kMaxUnloadPasses) {
      Log::error("scene unload: objects keep making objects as they are destroyed; some are left");
      break;
    }
  }
  for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->sceneUnloaded(*this);
}

// The batch keeps every component asleep until the builder has returned.
void Engine::buildScene(const SceneManager::Builder& builder) {
  beginCreation();
  builder(*this);
  endCreation();
}

// --- invokes ------------------------------------------------------------------------------

Engine::InvokeName::InvokeName(std::string_view name) : size_(name.size()) {
  // A name of 47 characters fits inline and one of 48 goes to the string. No terminator is stored;
  // the view carries the length.
  if (size_ <= kInline) std::copy(name.begin(), name.end(), inline_);
  else long_ = name;
}

// Due times use scaled time, so a timeScale of 0 holds invokes back. A negative delay counts as 0.
void Engine::invoke(Component& target, std::string_view method, float delay) {
  invokes_.push_back({target.handle(), InvokeName(method), time_.time + std::max(0.0f, delay), time_.frameCount});
}

void Engine::cancelInvoke(const Component& target, std::string_view method) {
  Handle h = target.handle();
  std::erase_if(invokes_, [&](const PendingInvoke& p) { return p.target == h && (method.empty() || p.method.view() == method); });
}

bool Engine::isInvoking(const Component& target, std::string_view method) const {
  Handle h = target.handle();
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](const PendingInvoke& p) { return p.target == h && (method.empty() || p.method.view() == method); });
}

void Engine::runInvokes() {
  for (size_t i = 0; i < invokes_.size();) {
    PendingInvoke& p = invokes_[i];
    // The frame test makes even a zero delay wait: asked for in frame 10, it fires in frame 11 at
    // the earliest. A method that invokes itself again therefore cannot loop within one frame.
    if (p.frame >= time_.frameCount || time_.time + kTimeEpsilon < p.at) {
      ++i;
      continue;
    }
    // Moved out before the call, because the method may add or cancel invokes and so move the
    // list's storage.
    PendingInvoke fired = std::move(p);
    invokes_.erase(invokes_.begin() + static_cast<std::ptrdiff_t>(i));
    auto* c = static_cast<Component*>(ObjectRegistry::find(fired.target));
    // Only a missing or dying component is passed over; a disabled one still gets its call.
    if (!c || c->destroying_) continue;
    RunningScope scope(*c);
    if (!c->InvokeMethod(fired.method.view()))
      Log::error("invoke: \"" + c->gameObject()->name() + "\" has no method named \"" + std::string(fired.method.view()) +
                 "\"");
  }
}

// --- frame loop -----------------------------------------------------------------------------

void Engine::deliverAppEvents() {
  if (appEvents_.empty()) return;
  // Events posted by the handlers go to the emptied list and wait for the next frame.
  appEventScratch_.swap(appEvents_);
  for (AppEvent e : appEventScratch_) {
    switch (e) {
      case AppEvent::Quit: quitRequested_ = true; break;
      case AppEvent::FocusGained:
      case AppEvent::FocusLost: {
        bool gained = e == AppEvent::FocusGained;
        if (!launchStarted_) {
          // The launch scene gets the focus once it has started; a loss before then cancels it.
          launchFocusHeld_ = gained;
          if (gained) break;
        }
        // A loss is delivered even before launch, to whatever is awake.
        deliverFocus(gained);
        break;
      }
      case AppEvent::Paused:
      case AppEvent::Resumed:
        for (size_t i = 0; i < behaviours_.size(); ++i) {
          Component* c = behaviours_[i];
          if (!c || !c->awoken_ || c->destroying_ || !c->isActiveAndEnabled()) continue;
          RunningScope scope(*c);
          c->OnApplicationPause(e == AppEvent::Paused);
        }
        break;
    }
  }
  appEventScratch_.clear();
}

void Engine::deliverFocus(bool hasFocus) {
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Component* c = behaviours_[i];
    if (!c || !c->awoken_ || c->destroying_ || !c->isActiveAndEnabled()) continue;
    RunningScope scope(*c);
    c->OnApplicationFocus(hasFocus);
  }
}

// Called after each Start pass until it succeeds, so the scene's Starts have run before the held
// focus arrives. With no scenes registered, the first frame counts as the launch.
void Engine::checkLaunchScene() {
  const int active = scenes_.activeSceneIndex();
  bool started = scenes_.sceneCount() == 0 ||
                 (active >= 0 && (launchScene_.empty() || scenes_.activeSceneName() == launchScene_));
  if (!started) return;
  launchStarted_ = true;
  if (!launchFocusHeld_) return;
  launchFocusHeld_ = false;
  deliverFocus(true);
}

void Engine::sendQuit() {
  if (quitSent_) return;
  quitSent_ = true;
  Engine* previous = g_engine;
  g_engine = this;
  {
    // The quit's changes are written once each, as soon as every component has had it.
    struct QuitEnd {
      bool& inFrame;
      bool was;
      // Puts back the earlier value rather than false, since sendQuit may be called from inside a
      // frame.
      ~QuitEnd() { inFrame = was; }
    } quitEnd{inFrame_, std::exchange(inFrame_, true)};
    pendingWrites_.beginFrame();
    for (size_t i = 0; i < behaviours_.size(); ++i) {
      Component* c = behaviours_[i];
      // Unlike focus and pause, quit also reaches components that are disabled or inactive.
      if (!c || !c->awoken_ || c->destroying_) continue;
      RunningScope scope(*c);
      c->OnApplicationQuit();
    }
    pendingWrites_.writeAll();
  }
  for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->applicationQuit(*this);
  g_engine = previous;
}

namespace {
bool waitsForStart(const Component* c) {
  return c && !c->hasStarted() && !c->isDestroying() && c->isActiveAndEnabled();
}
}  // namespace

// startQueued_ keeps a component from being queued twice. A key taken outside the pass is
// provisional, as runStarts assigns it again after sorting.
void Engine::queueStart(Component& c) {
  if (c.startQueued_ || c.started_ || !c.awoken_ || c.destroying_ || !c.enabled_ || !c.owner_->activeInHierarchy()) return;
  c.startQueued_ = true;
  QueuedStart entry{c.handle(), c.behaviourIndex_};
  if (!inStartPass_) {
    startQueue_.push_back(entry);
    return;
  }
  // The pass visits components in the order of behaviours_ (those created during it come
  // last). One whose place the pass has gone by starts next frame; one ahead of it, now.
  auto next = startQueue_.begin() + static_cast<std::ptrdiff_t>(startCursor_);
  // With keys 2, 5, 9 and 5 running, a new 3 gives 2, 3, 5, 9; the cursor moves along to stay on
  // 5, and 3 waits for the next frame. A new 7 lands between 5 and 9 and starts in this pass.
  if (entry.key < next->key) {
    startQueue_.insert(next, entry);
    ++startCursor_;
    return;
  }
  auto at = std::upper_bound(next + 1, startQueue_.end(), entry.key,
                             [](size_t key, const QueuedStart& e) { return key < e.key; });
  startQueue_.insert(at, entry);
}

void Engine::runStarts() {
  sortBehaviours();
  if (startQueue_.empty()) return;
  for (QueuedStart& q : startQueue_) {
    auto* c = static_cast<Component*>(ObjectRegistry::find(q.component));
    // Components that are gone sink to the end, out of the way of those still to start.
    q.key = c ? c->behaviourIndex_ : SIZE_MAX;
  }
  // Insertion sort: stable, no allocation, and the queue is nearly always in order already.
  for (size_t i = 1; i < startQueue_.size(); ++i) {
    QueuedStart q = startQueue_[i];
    size_t j = i;
    for (; j > 0 && startQueue_[j - 1].key > q.key; --j) startQueue_[j] = startQueue_[j - 1];
    startQueue_[j] = q;
  }
  // A live bound: components created by a Start get theirs in this same pass.
  inStartPass_ = true;
  for (startCursor_ = 0; startCursor_ < startQueue_.size(); ++startCursor_) {
    auto* c = static_cast<Component*>(ObjectRegistry::find(startQueue_[startCursor_].component));
    if (!waitsForStart(c)) continue;
    c->started_ = true;
    RunningScope scope(*c);
    c->Start();
  }
  inStartPass_ = false;
  // Those still waiting stay; the rest are queued again when they are activated or enabled.
  std::erase_if(startQueue_, [](const QueuedStart& q) {
    auto* c = static_cast<Component*>(ObjectRegistry::find(q.component));
    if (waitsForStart(c)) return false;
    if (c) c->startQueued_ = false;
    return true;
  });
}

// The list can grow during the loop but not shrink, since removals only leave nulls; that keeps
// the fixed bound within range.
void Engine::runPhase(Phase phase, void (Component::*callback)()) {
  // Index loop to the length at the start: components added now wait for their Start.
  const std::vector<Component*>& list = phases_[phase];
  for (size_t i = 0, n = list.size(); i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->started_ || c->destroying_ || !c->enabled_ || !c->owner_->activeInHierarchy()) continue;
    RunningScope scope(*c);
    (c->*callback)();
  }
}

void Engine::step() { step(backend_->frameSeconds()); }

void Engine::step(double realSeconds) {
  Engine* previous = g_engine;
  g_engine = this;
  inFrame_ = true;
  // A frame cut short by an exception ends too: what it asked to write waits for the engine's
  // end, and later requests write at once.
  struct FrameEnd {
    bool& inFrame;
    ~FrameEnd() { inFrame = false; }
  } frameEnd{inFrame_};
  pendingWrites_.beginFrame();

  TimeState& t = time_;
  ++t.frameCount;
  // Caps the time played after a stall: with a maximum of 0.1, a real frame of 2 s advances play
  // by 0.1 while realDeltaSeconds keeps the 2. Negative input becomes 0.
  float dt = static_cast<float>(std::clamp(realSeconds, 0.0, static_cast<double>(t.maximumDeltaTime)));
  t.unscaledDeltaTime = dt;
  t.realDeltaSeconds = std::max(realSeconds, 0.0);
  t.deltaTime = dt * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += dt;

  // 1. events
  backend_->pollEvents(*this);
  for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->beginFrame(*this);
  deliverAppEvents();

  // 2. scene load
  scenes_.processPending();

  // 3. Start
  runStarts();
  if (!launchStarted_) checkLaunchScene();

  // 4. fixed steps
  fixedAccumulator_ += t.deltaTime;
  // An accumulator of 0.05 with steps of 0.02 runs two and keeps 0.01, giving a fixedStepFraction
  // of 0.5. A fixedDeltaTime of 0 or less runs none.
  while (fixedAccumulator_ + kTimeEpsilon >= t.fixedDeltaTime && t.fixedDeltaTime > 0) {
    fixedAccumulator_ -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    runPhase(kFixedPhase, &Component::FixedUpdate);
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->physicsStep(*this, t.fixedDeltaTime);
    // A separate loop, so every system has finished its physics step before any contact callback
    // runs.
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->deliverContacts(*this);
    t.inFixedStep = false;
  }
  // The clamp also covers the slightly negative remainder left when the tolerance let a step run
  // early.
  t.fixedStepFraction =
      t.fixedDeltaTime > 0 ? static_cast<float>(std::clamp(fixedAccumulator_ / t.fixedDeltaTime, 0.0, 1.0)) : 0.0f;

  // 5. Update
  runPhase(kUpdatePhase, &Component::Update);
  for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->afterUpdate(*this);

  // 6. routines, then invokes
  routines_.resumeDue();
  if (!invokes_.empty()) runInvokes();

  // 7. value animations
  for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->animate(*this, t.deltaTime);

  // 8. LateUpdate
  runPhase(kLatePhase, &Component::LateUpdate);

  // 9. render, then end-of-frame routines
  for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->render(*this);
  backend_->present(*this);
  routines_.resumeEndOfFrame();

  // 10. destruction
  flushDestroyed();
  // After the flush, so writes requested from OnDestroy belong to this frame.
  pendingWrites_.writeAll();
  for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->endFrame(*this);

  g_engine = previous ? previous : this;
}

// A quit requested during a frame lets that frame finish. One requested beforehand runs no frames,
// yet the quit callbacks are still sent.
int Engine::run(uint64_t maxFrames) {
  for (uint64_t frame = 0; !quitRequested_ && (maxFrames == 0 || frame < maxFrames); ++frame) step();
  sendQuit();
  return 0;
}

// Needs a current engine, whereas the Destroy functions below do nothing without one.
SceneObject* CreateObject(std::string name, Transform* parent) {
  return Engine::current()->createObject(std::move(name), parent);
}
void Destroy(SceneObject* object) {
  if (Engine* e = Engine::current()) e->destroy(object);
}
void Destroy(Component* component) {
  if (Engine* e = Engine::current()) e->destroy(component);
}

}  // namespace platform
