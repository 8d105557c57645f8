// PhysicsWorld: the Box2D world and the bookkeeping between it and the scene.
//
// Sections: helpers; Impl (state, contact recording); registration; the fixed step (sync,
// step, write-back, touch detection); delivery.
//
// Colliders with no Rigidbody are the volumes of blocks moved by their transforms; a block's
// volumes are fixtures of one kinematic body, so Box2D solves a block as one island. Keeping
// every volume in Box2D costs a broad-phase update per volume and step, though only a volume
// near a Rigidbody can ever touch anything. So a volume is a fixture only while it lies
// within reach of a Rigidbody's volumes (where that body can get to within the step); it is
// made there the step it comes within reach, before Box2D steps, so it touches in the very
// step it overlaps, and dropped once it is well out of reach; the block's body goes with its
// last fixture. A volume's world box is worked out from an anchor: a transform above it (its
// block) with nothing changed in between, so a block moved by its root costs one position,
// not one per volume.
//
// Contacts are found by level, not by Box2D's begin/end events: after each step the set of
// touching collider pairs is compared with the previous step's. Box2D recreates contacts
// whenever a body changes type or a fixture moves to another body, and a pair that simply
// stayed together must not report again for that. Box2D's BeginContact is only used to note
// the velocities and point at first touch, before the solver has stopped the bodies.

#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <vector>

#include <box2d/box2d.h>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/step_motion.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

// --- Box2D's profiling clock -------------------------------------------------------------------

// b2World::Step reads the clock for its b2Profile around every phase and every island (an
// awake kinematic body is an island of its own), and this world never reads the profile. The
// shared library calls b2Timer through its procedure linkage table, so these definitions take
// the place of its own: the timer reads no clock and every profile figure is 0.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }

namespace platform {

// --- helpers --------------------------------------------------------------------------------

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// A volume thinner than this (half extent, world units) takes no part: Box2D cannot weigh it.
constexpr float kMinHalfExtent = 1e-3f;
// Differences below this (relative, at least absolute for small values) are float noise of
// the transform chain, not a change of shape or place.
constexpr float kTolerance = 1e-4f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Added to every reach: Box2D's contact skin and time-of-impact target, and the float noise
// of boxes carried along by an anchor.
constexpr float kReachSlack = 0.05f;
// A body in Box2D stays until this much further out, so one at the edge is not made and
// dropped step after step.
constexpr float kKeepMargin = 0.5f;
// Added to how far a simulated body can travel in a step: position correction and the
// time-of-impact sub-steps can move it a little beyond its velocity.
constexpr float kTravelSlack = 1.0f;

struct Pose {
  b2Vec2 position{0, 0};
  float angle = 0;
  bool valid = false;
};

bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The turn about z of a rotation that may also tilt about x and y (a tumbling avatar): the
// direction its x axis takes in the x-y plane.
float turnAboutZ(const Quaternion& q) {
  Vector3 right = q * Vector3(1, 0, 0);
  if (std::abs(right.x) < 1e-6f && std::abs(right.y) < 1e-6f) {
    Vector3 up = q * Vector3(0, 1, 0);
    return std::atan2(-up.x, up.y);
  }
  return std::atan2(right.y, right.x);
}

float wrapAngle(float radians) { return std::remainder(radians, kTwoPi); }

Pose poseOf(const Transform& t) {
  Vector3 p = t.position();
  float angle = turnAboutZ(t.rotation());
  Pose pose;
  pose.valid = finite(p) && std::isfinite(angle);
  if (pose.valid) {
    pose.position.Set(p.x, p.y);
    pose.angle = angle;
  }
  return pose;
}

bool close(float a, float b) { return std::abs(a - b) <= kTolerance * std::max(1.0f, std::max(std::abs(a), std::abs(b))); }

bool samePose(const b2Body& body, const Pose& pose) {
  const b2Vec2& p = body.GetPosition();
  return p.x == pose.position.x && p.y == pose.position.y && wrapAngle(body.GetAngle() - pose.angle) == 0.0f;
}

Collider* colliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

bool before(Handle x, Handle y) { return x.index != y.index ? x.index < y.index : x.generation < y.generation; }

Vector2 toVector(const b2Vec2& v) { return {v.x, v.y}; }
b2Vec2 toB2(const Vector2& v) { return {v.x, v.y}; }

b2AABB shifted(const b2AABB& box, const b2Vec2& by) { return {box.lowerBound + by, box.upperBound + by}; }

b2AABB grown(const b2AABB& box, float by) {
  b2Vec2 r(by, by);
  return {box.lowerBound - r, box.upperBound + r};
}

}  // namespace

// --- state ----------------------------------------------------------------------------------

struct PhysicsWorld::Impl final : b2ContactListener, b2QueryCallback {
  // A touching pair, a before b by handle.
  struct Touch {
    Handle a, b;
    Collider* colliderA;
    Collider* colliderB;
    b2Contact* contact;  // nullptr for overlaps found outside Box2D's contacts
  };
  // Box2D's note of a first touch, with the state before the solver acted on it.
  struct Begin {
    b2Fixture* fixtureA;
    b2Fixture* fixtureB;
    b2Vec2 point, normal;  // normal from A to B
    b2Vec2 velocityA, velocityB;
  };
  struct Event {
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    bool trigger;
    Vector2 point, normal;  // normal from a to b
    Vector2 velocityA, velocityB;
  };

  // A block: the colliders without a Rigidbody under one root (the highest transform above
  // them holding such a collider), made one kinematic body in Box2D whose fixtures they are,
  // so a block is one island and one move, not one per volume. Box2D holds the body only
  // while one of its volumes is within reach; it follows the root's pose.
  struct Group {
    const Transform* root = nullptr;  // nullptr while free
    b2Body* body = nullptr;
    uint64_t bodyVersion = 0;  // the root's transform version the body was placed at
    bool atRoot = false;       // the body is where the root is (the root's pose is finite)
    int members = 0;
  };

  // A registered collider and what the world keeps about it between steps.
  struct Tracked {
    Collider* collider;
    const Transform* transform;  // the collider's, kept at hand

    // The nearest Rigidbody, found again once the hierarchy above or the set of bodies changed.
    Rigidbody* owner = nullptr;
    uint64_t ownerLinearVersion = 0;
    uint64_t ownerBodiesVersion = 0;
    bool ownerKnown = false;

    bool fresh = true;         // not looked at since it joined or changed owner
    bool own = false;          // a volume of a block (whether or not Box2D has it now)
    Group* group = nullptr;    // its block, while own
    // What `group` was found for: its own and its root's linear versions, the volumes' count.
    uint64_t groupSelfVersion = 0, groupRootVersion = 0, groupVolumesVersion = 0;
    uint64_t seenVersion = 0;  // transform version the box below was worked out for (or later)
    uint64_t seenReach = 0;    // reach version it was last compared with
    uint64_t keyVersion = 0;   // latest transform version when its fixture's key was worked out

    // Block volumes only: the world box of the volume and the world x-y of its object.
    b2AABB box{};
    b2Vec2 origin{0, 0};
    bool hasBox = false, hasOrigin = false;

    // The box and origin as offsets from an anchor's position, valid while nothing between the
    // collider and the anchor changed and the anchor neither turned nor rescaled (since
    // anchorVersion). Only compared with transforms found by walking up from the collider.
    const Transform* anchor = nullptr;
    uint64_t anchorVersion = 0;
    b2AABB boxOffset{};
    b2Vec2 originOffset{0, 0};
  };

  b2World world{b2Vec2(0.0f, -9.81f)};
  std::vector<Rigidbody*> bodies;
  uint64_t bodiesVersion = 0;  // counts registrations and removals of Rigidbodies
  std::vector<Tracked> colliders;
  // Blocks stay put in the deque; one left without volumes is free for the next, so the
  // blocks of a pool coming and going allocate nothing once the deque has grown.
  std::deque<Group> groups;
  std::vector<Group*> freeGroups;
  Group* lastGroup = nullptr;  // found last: a block's volumes are mostly registered together
  uint64_t volumesVersion = 0;  // counts registrations of colliders: a block may gain a root
  // Owners are looked for again only when the hierarchy, the bodies or the colliders changed.
  bool ownersStale = true;
  uint64_t ownersHierarchyVersion = 0, ownersBodiesVersion = 0;
  std::vector<size_t> attachedSlots;  // colliders that are shapes of a Rigidbody
  std::vector<b2AABB> reach;  // this step, per Rigidbody with volumes
  b2AABB reachAll{};          // all of them together
  std::vector<b2AABB> lastReach;
  uint64_t reachVersion = 1;  // counts steps whose reach differs from the step before's
  std::vector<Touch> previous, current, candidates;
  std::vector<Begin> begun;
  std::vector<Event> events, delivering;
  std::vector<Ref<Component>> targets;
  b2Fixture* queryFixture = nullptr;
  float dt = 0.02f;
  bool repair = false;  // a body changed type: Box2D dropped its contacts

  Impl() {
    world.SetContactListener(this);
  }

  ~Impl() override {
    // Components that outlive the world (it goes with its engine) must not reach back into it.
    for (Rigidbody* rb : bodies) {
      rb->world_ = nullptr;
      rb->body_ = nullptr;
    }
    for (Tracked& k : colliders) {
      Collider* c = k.collider;
      c->world_ = nullptr;
      c->ownBody_ = nullptr;
      c->fixture_ = nullptr;
      c->attached_ = nullptr;
    }
  }

  // Velocity of the collider's body at a world point, counting moves made by transforms.
  b2Vec2 velocityAt(b2Fixture* fixture, const b2Vec2& point) const {
    b2Vec2 v = fixture->GetBody()->GetLinearVelocityFromWorldPoint(point);
    const Collider* c = colliderOf(fixture);
    if (const Rigidbody* rb = c->attached_) v += toB2(rb->motion_ + rb->stepCorrection_);
    else v += toB2(c->motion_);
    return v;
  }

  void BeginContact(b2Contact* contact) override {
    Begin record{contact->GetFixtureA(), contact->GetFixtureB(), {0, 0}, {0, 0}, {0, 0}, {0, 0}};
    int count = contact->GetManifold()->pointCount;
    if (count > 0) {
      b2WorldManifold manifold;
      contact->GetWorldManifold(&manifold);
      for (int i = 0; i < count; ++i) record.point += manifold.points[i];
      record.point *= 1.0f / static_cast<float>(count);
      record.normal = manifold.normal;
    } else {
      record.point = 0.5f * (record.fixtureA->GetAABB(0).GetCenter() + record.fixtureB->GetAABB(0).GetCenter());
    }
    record.velocityA = velocityAt(record.fixtureA, record.point);
    record.velocityB = velocityAt(record.fixtureB, record.point);
    begun.push_back(record);
  }

  // Overlap query for the triggers of kinematic bodies (Box2D pairs only with simulated ones).
  bool ReportFixture(b2Fixture* other) override {
    b2Fixture* self = queryFixture;
    b2Body* otherBody = other->GetBody();
    if (otherBody == self->GetBody() || otherBody->GetType() == b2_dynamicBody) return true;
    if (!self->IsSensor() && !other->IsSensor()) return true;
    if (b2TestOverlap(self->GetShape(), 0, other->GetShape(), 0, self->GetBody()->GetTransform(),
                      otherBody->GetTransform()))
      addTouch(current, colliderOf(self), colliderOf(other), nullptr);
    return true;
  }

  static void addTouch(std::vector<Touch>& out, Collider* x, Collider* y, b2Contact* contact) {
    if (!x || !y || x == y) return;
    if (before(y->handle(), x->handle())) std::swap(x, y);
    out.push_back({x->handle(), y->handle(), x, y, contact});
  }

  static bool touchLess(const Touch& l, const Touch& r) {
    if (l.a != r.a) return before(l.a, r.a);
    return before(l.b, r.b);
  }
  static bool touchSame(const Touch& l, const Touch& r) { return l.a == r.a && l.b == r.b; }

  void forget(Handle h) {
    std::erase_if(previous, [h](const Touch& t) { return t.a == h || t.b == h; });
  }

  // --- the fixed step, in order -----------------------------------------------------------

  void syncBodies() {
    for (Rigidbody* rb : bodies) {
      b2Body* body = rb->body_;
      Transform& t = rb->transform();
      b2Vec2 moved(0, 0);
      repair = repair || rb->typeChanged_;
      rb->typeChanged_ = false;
      // Box2D pairs a body placed by SetTransform at the start of the next Step, so a
      // teleport touches in this very step.
      if (t.version() != rb->syncedVersion_) {
        rb->syncedVersion_ = t.version();
        Pose pose = poseOf(t);
        if (pose.valid && !samePose(*body, pose)) {
          moved = pose.position - body->GetPosition();
          body->SetTransform(pose.position, pose.angle);
          body->SetAwake(true);
        }
      }
      rb->motion_ = rb->kinematic_ ? toVector((1.0f / dt) * moved) : Vector2(0, 0);
    }
  }

  // The collider's volume in its body's frame: centre x, y, angle, half extents.
  static bool shapeIn(const Collider& c, const b2Transform& frame, float (&key)[5]) {
    const Transform& t = c.transform();
    Vector3 scale = glm::abs(t.lossyScale());
    // A volume about its object's origin needs no matrix of its own (same value either way).
    Vector3 centre = c.center() == Vector3(0, 0, 0) ? t.position() : t.transformPoint(c.center());
    if (!finite(scale) || !finite(centre)) return false;
    b2Vec2 local = b2MulT(frame, b2Vec2(centre.x, centre.y));
    float hx, hy, angle = 0;
    if (c.shape() == Collider::Shape::Box) {
      const Vector3& size = static_cast<const BoxCollider&>(c).size();
      hx = 0.5f * std::abs(size.x) * scale.x;
      hy = 0.5f * std::abs(size.y) * scale.y;
      angle = wrapAngle(turnAboutZ(t.rotation()) - frame.q.GetAngle());
    } else {
      hx = hy = std::abs(static_cast<const SphereCollider&>(c).radius()) * std::max({scale.x, scale.y, scale.z});
    }
    if (!(hx >= kMinHalfExtent && hy >= kMinHalfExtent) || !std::isfinite(hx) || !std::isfinite(hy) ||
        !std::isfinite(angle))
      return false;
    key[0] = local.x;
    key[1] = local.y;
    key[2] = angle;
    key[3] = hx;
    key[4] = hy;
    return true;
  }

  static void setShape(b2Shape& shape, const float (&key)[5]) {
    if (shape.GetType() == b2Shape::e_polygon) {
      static_cast<b2PolygonShape&>(shape).SetAsBox(key[3], key[4], b2Vec2(key[0], key[1]), key[2]);
    } else {
      auto& circle = static_cast<b2CircleShape&>(shape);
      circle.m_p.Set(key[0], key[1]);
      circle.m_radius = key[3];
    }
  }

  void createFixture(Collider& c, b2Body& body, const float (&key)[5]) {
    b2PolygonShape box;
    b2CircleShape circle;
    b2Shape* shape = c.shape() == Collider::Shape::Box ? static_cast<b2Shape*>(&box) : &circle;
    setShape(*shape, key);
    b2FixtureDef def;
    def.shape = shape;
    def.isSensor = c.trigger_;
    def.density = c.trigger_ ? 0.0f : 1.0f;  // triggers weigh nothing
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixture_ = body.CreateFixture(&def);
    std::copy(std::begin(key), std::end(key), c.shapeKey_);
  }

  void dropShape(Tracked& k) {
    Collider& c = *k.collider;
    if (c.ownBody_) {
      dropBlockFixture(k);
    } else if (c.fixture_) {
      c.fixture_->GetBody()->DestroyFixture(c.fixture_);
      if (c.attached_) c.attached_->massDirty_ = true;
    }
    c.fixture_ = nullptr;
  }

  // A block volume's fixture goes; the block's body with its last one.
  void dropBlockFixture(Tracked& k) {
    Collider& c = *k.collider;
    b2Body* body = c.ownBody_;
    if (c.fixture_) body->DestroyFixture(c.fixture_);
    c.fixture_ = nullptr;
    c.ownBody_ = nullptr;
    if (!body->GetFixtureList()) {
      world.DestroyBody(body);
      k.group->body = nullptr;
    }
  }

  void leaveGroup(Tracked& k) {
    if (!k.group) return;
    if (k.collider->ownBody_) dropBlockFixture(k);
    if (--k.group->members == 0) {
      if (k.group->body) world.DestroyBody(k.group->body);
      k.group->body = nullptr;
      k.group->root = nullptr;
      freeGroups.push_back(k.group);
    }
    k.group = nullptr;
  }

  void rehome(Tracked& k, Rigidbody* owner) {
    Collider& c = *k.collider;
    dropShape(k);
    if (owner) leaveGroup(k);
    c.attached_ = owner;
    k.fresh = true;
    k.hasOrigin = false;
    k.own = !owner;  // its block's Box2D body is made once it is within reach
  }

  static bool holdsVolume(const SceneObject& o) {
    for (const auto& c : o.components())
      if (dynamic_cast<Collider*>(c.get())) return true;
    return false;
  }

  Group* groupAt(const Transform& root) {
    if (lastGroup && lastGroup->root == &root) return lastGroup;
    auto found = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.root == &root; });
    if (found != groups.end()) return lastGroup = &*found;
    if (freeGroups.empty()) {
      lastGroup = &groups.emplace_back();
    } else {
      lastGroup = freeGroups.back();
      freeGroups.pop_back();
    }
    *lastGroup = Group{&root};
    return lastGroup;
  }

  // The block of a volume without a Rigidbody: the highest transform above it (or its own)
  // whose object holds a volume, enabled or not, so a block whose gate trigger is switched
  // off stays one body.
  void regroup(Tracked& k) {
    // Still below its root, with nothing above the root changed and no new volume: the same
    // block (the root is compared before it is looked at: it may be gone).
    if (k.group && k.groupVolumesVersion == volumesVersion) {
      if (k.groupSelfVersion == k.transform->linearVersion()) return;  // no new parent anywhere above
      k.groupSelfVersion = k.transform->linearVersion();
      const Transform* t = k.transform;
      while (t && t != k.group->root) t = t->parent();
      if (t && t->linearVersion() == k.groupRootVersion) return;
    }
    k.groupVolumesVersion = volumesVersion;
    k.groupSelfVersion = k.transform->linearVersion();
    const Transform* root = k.transform;
    for (const Transform* t = root->parent(); t; t = t->parent())
      if (holdsVolume(*t->gameObject())) root = t;
    k.groupRootVersion = root->linearVersion();
    if (k.group && k.group->root == root) return;
    leaveGroup(k);
    k.group = groupAt(*root);
    ++k.group->members;
    k.fresh = true;
  }

  // The nearest registered Rigidbody on the collider's object or above it; the first of its
  // object's components when one object holds several.
  Rigidbody* nearestBody(const Transform& from) const {
    if (bodies.empty()) return nullptr;
    for (const Transform* t = &from; t; t = t->parent()) {
      const SceneObject* o = t->gameObject();
      if (std::none_of(bodies.begin(), bodies.end(), [o](const Rigidbody* rb) { return rb->gameObject() == o; }))
        continue;
      for (const auto& c : o->components())
        for (Rigidbody* rb : bodies)
          if (c.get() == rb) return rb;
    }
    return nullptr;
  }

  // Only a new parent (of it or above it) or a body joining or leaving changes the answer.
  Rigidbody* ownerFor(Tracked& k) {
    const Transform& t = *k.transform;
    if (!k.ownerKnown || k.ownerLinearVersion != t.linearVersion() || k.ownerBodiesVersion != bodiesVersion) {
      k.owner = nearestBody(t);
      k.ownerKnown = true;
      k.ownerLinearVersion = t.linearVersion();
      k.ownerBodiesVersion = bodiesVersion;
    }
    return k.owner;
  }

  // Brings the collider's fixture on `body` up to its volume: made, rebuilt, dropped.
  void syncShape(Collider& c, b2Body& body, Rigidbody* owner) {
    float key[5];
    if (!shapeIn(c, body.GetTransform(), key)) {
      if (c.fixture_) {
        body.DestroyFixture(c.fixture_);
        c.fixture_ = nullptr;
        if (owner) owner->massDirty_ = true;
      }
      return;
    }
    if (!c.fixture_) {
      createFixture(c, body, key);
      if (owner) owner->massDirty_ = true;
    } else if (!std::equal(std::begin(key), std::end(key), c.shapeKey_, close)) {
      // Reshaped in place, so Box2D keeps its contacts; re-placing the body refreshes the
      // broad-phase box of the new extent, and waking it makes bodies resting on it notice.
      setShape(*c.fixture_->GetShape(), key);
      std::copy(std::begin(key), std::end(key), c.shapeKey_);
      body.SetTransform(body.GetPosition(), body.GetAngle());
      body.SetAwake(true);
      if (owner) owner->massDirty_ = true;
    }
    if (c.fixture_->IsSensor() != c.trigger_) {
      c.fixture_->SetSensor(c.trigger_);
      c.fixture_->SetDensity(c.trigger_ ? 0.0f : 1.0f);
      if (owner) owner->massDirty_ = true;
    }
  }

  // A shape of a Rigidbody: its place in the body's frame, when it or the body moved.
  void syncAttached(Tracked& k, Rigidbody& owner) {
    Collider& c = *k.collider;
    c.motion_ = {0, 0};
    uint64_t version = k.transform->version();
    if (!k.fresh && !c.changed_ && version == k.seenVersion) return;
    k.fresh = c.changed_ = false;
    k.seenVersion = version;
    syncShape(c, *owner.body_, &owner);
  }

  // The world box of a volume whose key was worked out in the world frame.
  static b2AABB worldBox(const Collider& c, const float (&key)[5]) {
    float ex = key[3], ey = key[4];
    if (c.shape() == Collider::Shape::Box) {
      float cosine = std::abs(std::cos(key[2])), sine = std::abs(std::sin(key[2]));
      ex = cosine * key[3] + sine * key[4] + b2_polygonRadius;
      ey = sine * key[3] + cosine * key[4] + b2_polygonRadius;
    }
    return {b2Vec2(key[0] - ex, key[1] - ey), b2Vec2(key[0] + ex, key[1] + ey)};
  }

  static bool followsAnchor(const Transform& from, const Tracked& k) {
    if (!k.anchor) return false;
    const Transform* t = &from;
    for (; t != k.anchor; t = t->parent())
      if (!t || t->localVersion() > k.anchorVersion) return false;
    return t->linearVersion() <= k.anchorVersion;
  }

  static void anchorAt(Tracked& k, const Transform& anchor) {
    Vector3 p = anchor.position();
    k.anchor = nullptr;
    if (!finite(p)) return;
    b2Vec2 at(-p.x, -p.y);
    k.anchor = &anchor;
    k.anchorVersion = Transform::latestVersion();
    k.boxOffset = shifted(k.box, at);
    k.originOffset = k.origin + at;
  }

  // Where a block volume is now: carried along by its anchor, or worked out afresh and
  // anchored at the lowest transform above it that changed since it was last anchored.
  static void locate(Tracked& k) {
    const Collider& c = *k.collider;
    const Transform& t = *k.transform;
    if (!k.fresh && !c.changed_ && followsAnchor(t, k)) {
      Vector3 p = k.anchor->position();
      b2Vec2 at(p.x, p.y);
      k.box = shifted(k.boxOffset, at);
      k.origin = k.originOffset + at;
      // One level up per step while the anchor itself holds still: a part of a block soon
      // follows the block's root.
      if (const Transform* up = k.anchor->parent(); up && k.anchor->localVersion() <= k.anchorVersion)
        anchorAt(k, *up);
      return;
    }
    float key[5];
    k.hasBox = shapeIn(c, b2Transform(b2Vec2(0, 0), b2Rot(0)), key);
    if (k.hasBox) k.box = worldBox(c, key);
    Vector3 p = t.position();
    k.hasOrigin = finite(p);
    k.origin.Set(p.x, p.y);
    const Transform* anchor = &t;
    while (anchor->parent() && anchor->localVersion() <= k.anchorVersion) anchor = anchor->parent();
    anchorAt(k, *anchor);
  }

  // Where each Rigidbody's volumes can get to within the step.
  void measureReach() {
    lastReach.swap(reach);
    reach.clear();
    float fastest = 0;
    b2Vec2 gravity = world.GetGravity();
    for (const Rigidbody* rb : bodies) {
      const b2Body* body = rb->body_;
      if (body->GetType() != b2_dynamicBody) continue;
      float speed = body->GetLinearVelocity().Length() * (1.0f + dt * body->GetLinearDamping()) +
                    dt * std::abs(body->GetGravityScale()) * gravity.Length();
      fastest = std::max(fastest, speed);  // a hit can pass a body's speed on to another
    }
    const float travel = std::min(fastest * dt, b2_maxTranslation) + kTravelSlack;
    for (const Rigidbody* rb : bodies) {
      const b2Body* body = rb->body_;
      const b2Fixture* f = body->GetFixtureList();
      if (!f) continue;
      b2AABB r = f->GetAABB(0);
      for (f = f->GetNext(); f; f = f->GetNext()) r.Combine(f->GetAABB(0));
      if (body->GetType() == b2_dynamicBody) {
        if (!body->IsFixedRotation()) {  // it may turn about its centre of mass
          b2Vec2 m = body->GetWorldCenter();
          b2Vec2 far = b2Max(b2Abs(r.lowerBound - m), b2Abs(r.upperBound - m));
          r.Combine(grown({m, m}, far.Length()));
        }
        r = grown(r, travel);
      }
      r = grown(r, kReachSlack);
      if (reach.empty()) reachAll = r;
      else reachAll.Combine(r);
      reach.push_back(r);
    }
    auto same = [](const b2AABB& x, const b2AABB& y) { return x.lowerBound == y.lowerBound && x.upperBound == y.upperBound; };
    if (!std::equal(reach.begin(), reach.end(), lastReach.begin(), lastReach.end(), same)) ++reachVersion;
  }

  bool withinReach(const Tracked& k, float margin) const {
    if (!k.hasBox || reach.empty()) return false;
    b2AABB box = margin > 0 ? grown(k.box, margin) : k.box;
    if (!b2TestOverlap(box, reachAll)) return false;
    if (reach.size() == 1) return true;
    return std::any_of(reach.begin(), reach.end(), [&](const b2AABB& r) { return b2TestOverlap(box, r); });
  }

  // A block volume: a fixture where its transform has it while within reach, else not at all.
  void syncOwn(Tracked& k) {
    Collider& c = *k.collider;
    if (c.ownBody_) c.motion_ = {0, 0};  // only a body in Box2D has contacts to tell of it
    // A block moved by its root is found moved at the root, not at the top of the scene.
    const bool moved = k.fresh || c.changed_ || k.transform->changedAfter(k.seenVersion);
    if (!moved && k.seenReach == reachVersion) return;  // nothing changed for it
    k.seenReach = reachVersion;
    const b2Vec2 before = k.origin;
    const bool knewOrigin = k.hasOrigin && !k.fresh;
    const bool settled = !k.fresh && !c.changed_;
    if (moved) {
      locate(k);
      k.seenVersion = Transform::latestVersion();  // nothing changed since it was read
      c.changed_ = k.fresh = false;
    }
    if (!withinReach(k, c.ownBody_ ? kKeepMargin : 0.0f)) {
      if (c.ownBody_) dropBlockFixture(k);  // nothing touches it there: no contact is lost
      return;
    }
    if (moved || !c.ownBody_) place(k, moved && knewOrigin ? &before : nullptr, settled);
  }

  // The fixture's key in its block's frame still holds: nothing between the volume and the
  // root changed since it was worked out, and the root neither turned nor rescaled.
  static bool keyHolds(const Tracked& k) {
    const Transform* root = k.group->root;
    const Transform* t = k.transform;
    for (; t != root; t = t->parent())
      if (!t || t->localVersion() > k.keyVersion) return false;
    return root->linearVersion() <= k.keyVersion;
  }

  // Puts a block volume where its transform has it, as a fixture of its block's body, which
  // follows the block's root; `from` is where the volume was a step ago.
  // `settled`: no setting of the volume changed and it did not just join its block.
  void place(Tracked& k, const b2Vec2* from, bool settled) {
    Collider& c = *k.collider;
    Group& g = *k.group;
    const uint64_t rootVersion = g.root->version();
    if (!g.body) {
      Pose at = poseOf(*g.root);
      b2BodyDef def;
      def.type = b2_kinematicBody;  // moved by its transform; Box2D pairs it with simulated bodies
      def.position = at.position;
      def.angle = at.angle;
      g.body = world.CreateBody(&def);
      g.bodyVersion = rootVersion;
      g.atRoot = at.valid;
    } else if (g.bodyVersion != rootVersion) {
      g.bodyVersion = rootVersion;
      Pose at = poseOf(*g.root);
      g.atRoot = at.valid;
      if (at.valid && !samePose(*g.body, at)) {
        g.body->SetTransform(at.position, at.angle);
        g.body->SetAwake(true);
      }
    }
    // The origin was worked out where it was located (this step, or unchanged since).
    if (k.hasOrigin) {
      const b2Vec2 start = from ? *from : k.origin;
      c.motion_ = toVector((1.0f / dt) * (k.origin - start));
    }
    b2Body* body = g.body;
    // Carried along by its block, the volume keeps its fixture as it is.
    if (settled && c.fixture_ && g.atRoot && keyHolds(k)) return;
    k.keyVersion = Transform::latestVersion();
    syncShape(c, *body, nullptr);
    c.ownBody_ = c.fixture_ ? body : nullptr;
    if (!body->GetFixtureList()) {  // its one volume is too thin to take part
      world.DestroyBody(body);
      g.body = nullptr;
    }
  }

  // Shapes of Rigidbodies first: the reach of their bodies decides which of the others Box2D
  // needs to see this step.
  void syncColliders() {
    if (ownersStale || ownersHierarchyVersion != Transform::hierarchyVersion() || ownersBodiesVersion != bodiesVersion) {
      attachedSlots.clear();
      for (size_t i = 0; i < colliders.size(); ++i) {
        Tracked& k = colliders[i];
        Rigidbody* owner = ownerFor(k);
        if (owner != k.collider->attached_ || (!owner && !k.own)) rehome(k, owner);
        if (owner) attachedSlots.push_back(i);
        else regroup(k);
      }
      ownersStale = false;
      ownersHierarchyVersion = Transform::hierarchyVersion();
      ownersBodiesVersion = bodiesVersion;
    }
    for (size_t i : attachedSlots) syncAttached(colliders[i], *colliders[i].collider->attached_);
    measureReach();
    for (Tracked& k : colliders)
      if (k.own) syncOwn(k);
  }

  // The mass setting replaces Box2D's density-based mass; the shape of the mass stays.
  void applyMasses() {
    for (Rigidbody* rb : bodies) {
      if (!rb->massDirty_) continue;
      rb->massDirty_ = false;
      b2Body* body = rb->body_;
      if (body->GetType() != b2_dynamicBody) continue;  // set again when it turns dynamic
      body->ResetMassData();
      b2MassData data;
      body->GetMassData(&data);
      if (data.mass > 0) {
        data.I *= rb->mass_ / data.mass;
      } else {
        data.center.SetZero();
        data.I = 0;
      }
      data.mass = rb->mass_;
      body->SetMassData(&data);
    }
  }

  // A velocity set by code is pre-compensated for this step's gravity and damping, so that it
  // is the velocity the body moves with and reads back after the step.
  void prepareVelocities() {
    b2Vec2 gravity = world.GetGravity();
    for (Rigidbody* rb : bodies) {
      b2Body* body = rb->body_;
      rb->stepCorrection_ = {0, 0};
      rb->stepStartAngle_ = body->GetAngle();
      if (rb->kinematic_ || !rb->velocitySet_) continue;
      b2Vec2 wanted = body->GetLinearVelocity();
      b2Vec2 start = (1.0f + dt * body->GetLinearDamping()) * wanted - (dt * body->GetGravityScale()) * gravity;
      body->SetLinearVelocity(start);
      rb->stepCorrection_ = toVector(wanted - start);
    }
  }

  void writeBack(Engine& engine) {
    StepMotion& motion = StepMotion::of(engine);
    for (Rigidbody* rb : bodies) {
      rb->stepCorrection_ = {0, 0};
      if (rb->kinematic_) continue;  // a velocity set meanwhile waits for the release
      rb->velocitySet_ = false;
      b2Body* body = rb->body_;
      Transform& t = rb->transform();
      b2Vec2 p = body->GetPosition();
      Vector3 old = t.position();
      float turn = rb->freezeRotation_ ? 0.0f : body->GetAngle() - rb->stepStartAngle_;
      if (p.x != old.x || p.y != old.y) t.setPosition({p.x, p.y, old.z});
      if (turn != 0.0f) t.setRotation(AngleAxis(turn * kRad2Deg, {0, 0, 1}) * t.rotation());
      rb->syncedVersion_ = t.version();
      motion.record(engine, t, old, t.position());  // so frames between steps draw it between
    }
  }

  void findNewTouches() {
    current.clear();
    for (b2Contact* k = world.GetContactList(); k; k = k->GetNext())
      if (k->IsTouching()) addTouch(current, colliderOf(k->GetFixtureA()), colliderOf(k->GetFixtureB()), k);
    for (Rigidbody* rb : bodies) {
      if (!rb->kinematic_) continue;
      for (b2Fixture* f = rb->body_->GetFixtureList(); f; f = f->GetNext()) {
        queryFixture = f;
        world.QueryAABB(this, f->GetAABB(0));
      }
    }
    std::sort(current.begin(), current.end(), touchLess);
    current.erase(std::unique(current.begin(), current.end(), touchSame), current.end());

    // A pair that touched and parted within the step still began.
    candidates.assign(current.begin(), current.end());
    for (const Begin& b : begun) addTouch(candidates, colliderOf(b.fixtureA), colliderOf(b.fixtureB), nullptr);
    std::sort(candidates.begin(), candidates.end(), touchLess);
    candidates.erase(std::unique(candidates.begin(), candidates.end(), touchSame), candidates.end());

    for (const Touch& t : candidates)
      if (!std::binary_search(previous.begin(), previous.end(), t, touchLess)) queue(t);
    previous.swap(current);
  }

  void queue(const Touch& t) {
    Event e{t.colliderA, t.colliderB, t.colliderA->attached_, t.colliderB->attached_,
            t.colliderA->trigger_ || t.colliderB->trigger_, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
    auto found = std::find_if(begun.begin(), begun.end(), [&](const Begin& b) {
      Collider* x = colliderOf(b.fixtureA);
      Collider* y = colliderOf(b.fixtureB);
      return (x == t.colliderA && y == t.colliderB) || (x == t.colliderB && y == t.colliderA);
    });
    if (found != begun.end()) {
      bool flipped = colliderOf(found->fixtureA) != t.colliderA;
      e.point = toVector(found->point);
      e.normal = toVector(flipped ? -found->normal : found->normal);
      e.velocityA = toVector(flipped ? found->velocityB : found->velocityA);
      e.velocityB = toVector(flipped ? found->velocityA : found->velocityB);
    } else if (t.colliderA->fixture_ && t.colliderB->fixture_) {
      b2Vec2 point = 0.5f * (t.colliderA->fixture_->GetAABB(0).GetCenter() + t.colliderB->fixture_->GetAABB(0).GetCenter());
      if (t.contact && t.contact->GetManifold()->pointCount > 0) {
        b2WorldManifold manifold;
        t.contact->GetWorldManifold(&manifold);
        point = manifold.points[0];
        bool flipped = colliderOf(t.contact->GetFixtureA()) != t.colliderA;
        e.normal = toVector(flipped ? -manifold.normal : manifold.normal);
      }
      e.point = toVector(point);
      e.velocityA = toVector(velocityAt(t.colliderA->fixture_, point));
      e.velocityB = toVector(velocityAt(t.colliderB->fixture_, point));
    }
    events.push_back(e);
  }

  // --- delivery ---------------------------------------------------------------------------

  static bool takesPart(const Collider* c) { return c && c->world_ && !c->gameObject()->isDestroying(); }

  void deliver(const Event& e, bool sideA) {
    const Ref<Collider>& selfRef = sideA ? e.a : e.b;
    const Ref<Collider>& otherRef = sideA ? e.b : e.a;
    Collider* self = selfRef.get();
    if (!takesPart(self) || !takesPart(otherRef.get())) return;

    // Both the collider's object and its Rigidbody's hear of it; gathered first, as a
    // callback may add or remove components.
    targets.clear();
    for (const auto& c : self->gameObject()->components()) targets.emplace_back(c.get());
    Rigidbody* body = (sideA ? e.bodyA : e.bodyB).get();
    if (body && body->gameObject() != self->gameObject())
      for (const auto& c : body->gameObject()->components()) targets.emplace_back(c.get());

    Collision collision;
    if (!e.trigger) {
      float z = self->transform().position().z;
      Vector2 normal = sideA ? -e.normal : e.normal;
      Vector2 relative = sideA ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
      collision.point = {e.point.x, e.point.y, z};
      collision.normal = {normal.x, normal.y, 0};
      collision.relativeVelocity = {relative.x, relative.y, 0};
    }
    const Ref<Rigidbody>& otherBody = sideA ? e.bodyB : e.bodyA;
    for (const Ref<Component>& ref : targets) {
      Component* c = ref.get();
      if (!c || !c->isActiveAndEnabled() || c->gameObject()->isDestroying()) continue;
      Collider* other = otherRef.get();
      // An earlier callback may have taken either side out.
      if (!takesPart(selfRef.get()) || !takesPart(other)) return;
      RunningScope scope(*c);
      if (e.trigger) {
        c->OnTriggerEnter(*other);
      } else {
        collision.collider = other;
        collision.rigidbody = otherBody.get();
        c->OnCollisionEnter(collision);
      }
    }
  }
};

// --- registration -----------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::of(Engine& engine) {
  if (PhysicsWorld* world = engine.system<PhysicsWorld>()) return *world;
  return *engine.addSystem(std::make_unique<PhysicsWorld>());
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const {
  b2Vec2 g = impl_->world.GetGravity();
  return {g.x, g.y, 0};
}

void PhysicsWorld::setGravity(const Vector3& gravity) {
  if (!finite(gravity)) return;
  impl_->world.SetGravity(b2Vec2(gravity.x, gravity.y));
  for (Rigidbody* rb : impl_->bodies)
    if (!rb->kinematic_) rb->body_->SetAwake(true);  // a sleeping body would not notice
}

int PhysicsWorld::bodyCount() const {
  return static_cast<int>(impl_->bodies.size() + impl_->groups.size() - impl_->freeGroups.size());
}

Rigidbody* PhysicsWorld::ownerOf(const Collider& collider) {
  for (const Transform* t = &collider.transform(); t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->world_) return rb;
  return nullptr;
}

void PhysicsWorld::add(Rigidbody& rb) {
  if (rb.world_) return;
  Impl& m = *impl_;
  Pose pose = poseOf(rb.transform());
  b2BodyDef def;
  def.type = rb.kinematic_ ? b2_kinematicBody : b2_dynamicBody;
  def.position = pose.position;
  def.angle = pose.angle;
  def.fixedRotation = rb.freezeRotation_;
  def.gravityScale = rb.useGravity_ ? 1.0f : 0.0f;
  def.linearDamping = rb.drag_;
  if (!rb.kinematic_) def.linearVelocity = toB2(rb.velocity_);
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = m.world.CreateBody(&def);
  rb.world_ = this;
  rb.slot_ = m.bodies.size();
  rb.syncedVersion_ = rb.transform().version();
  rb.massDirty_ = true;
  rb.motion_ = {0, 0};
  m.bodies.push_back(&rb);
  ++m.bodiesVersion;
}

void PhysicsWorld::remove(Rigidbody& rb) {
  if (rb.world_ != this) return;
  Impl& m = *impl_;
  // Its colliders lose their shapes with the body and find a new home in the next step.
  for (Impl::Tracked& k : m.colliders)
    if (Collider* c = k.collider; c->attached_ == &rb) {
      c->fixture_ = nullptr;
      c->attached_ = nullptr;
      m.forget(c->handle());
    }
  m.world.DestroyBody(rb.body_);
  rb.body_ = nullptr;
  rb.world_ = nullptr;
  rb.velocity_ = {0, 0};  // enabled again, it starts at rest
  rb.velocitySet_ = false;
  m.bodies[rb.slot_] = m.bodies.back();
  m.bodies[rb.slot_]->slot_ = rb.slot_;
  m.bodies.pop_back();
  ++m.bodiesVersion;
}

void PhysicsWorld::add(Collider& c) {
  if (c.world_) return;
  Impl& m = *impl_;
  c.world_ = this;
  c.slot_ = m.colliders.size();
  c.attached_ = nullptr;
  c.ownBody_ = nullptr;
  c.fixture_ = nullptr;
  c.changed_ = true;
  m.colliders.push_back({&c, &c.transform()});  // its shape is made in the next step
  m.ownersStale = true;
  ++m.volumesVersion;
}

void PhysicsWorld::remove(Collider& c) {
  if (c.world_ != this) return;
  Impl& m = *impl_;
  m.dropShape(m.colliders[c.slot_]);
  m.leaveGroup(m.colliders[c.slot_]);
  c.attached_ = nullptr;
  m.forget(c.handle());
  c.world_ = nullptr;
  m.ownersStale = true;  // slots move
  m.colliders[c.slot_] = m.colliders.back();
  m.colliders[c.slot_].collider->slot_ = c.slot_;
  m.colliders.pop_back();
}

// --- the fixed step ---------------------------------------------------------------------------

void PhysicsWorld::physicsStep(Engine& engine, float dt) {
  if (!(dt > 0)) return;
  Impl& m = *impl_;
  m.dt = dt;
  m.repair = false;
  m.syncBodies();
  m.syncColliders();
  m.applyMasses();
  // Box2D pairs a body that changed type again only after its solver: without this, an
  // overlap that went on through the switch would look ended for a step and begin anew.
  if (m.repair) const_cast<b2ContactManager&>(m.world.GetContactManager()).FindNewContacts();
  m.prepareVelocities();
  m.begun.clear();
  m.world.Step(dt, kVelocityIterations, kPositionIterations);
  m.writeBack(engine);
  m.findNewTouches();
}

void PhysicsWorld::deliverContacts(Engine&) {
  Impl& m = *impl_;
  if (m.events.empty()) return;
  m.delivering.swap(m.events);
  for (const Impl::Event& e : m.delivering) {
    m.deliver(e, true);
    m.deliver(e, false);
  }
  m.delivering.clear();
  m.targets.clear();
}

}  // namespace platform
