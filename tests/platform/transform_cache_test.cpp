// Transforms keep their world values until something changes them, and count their changes
// by kind: every change, their own local changes, and changes that turn or rescale them.
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "support/test_engine.h"

using namespace platform;
using velmora::test::TestEngine;

namespace {

// World values computed from the local ones alone, walking up to the root.
struct Reference {
  Matrix4 matrix{1.0f};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1, 1, 1};
};
Reference referenceOf(const Transform& t) {
  Reference r;
  if (const Transform* p = t.parent()) r = referenceOf(*p);
  Matrix4 local = glm::translate(Matrix4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                  glm::scale(Matrix4(1.0f), t.localScale());
  r.matrix = r.matrix * local;
  r.rotation = glm::normalize(r.rotation * t.localRotation());
  r.scale = r.scale * t.localScale();
  return r;
}

void expectWorldValues(const Transform& t, const std::string& what) {
  Reference r = referenceOf(t);
  EXPECT_NEAR(glm::distance(t.position(), Vector3(r.matrix[3])), 0.0f, 1e-4f) << what;
  EXPECT_NEAR(std::abs(glm::dot(t.rotation(), r.rotation)), 1.0f, 1e-5f) << what;
  EXPECT_NEAR(glm::distance(t.lossyScale(), r.scale), 0.0f, 1e-5f) << what;
  for (int c = 0; c < 4; ++c)
    EXPECT_NEAR(glm::distance(t.localToWorldMatrix()[c], r.matrix[c]), 0.0f, 1e-4f) << what << ", column " << c;
}

class TransformCache : public ::testing::Test {
 protected:
  void SetUp() override {
    t.step();
    root = t->createObject("root");
    mid = t->createObject("mid", &root->transform());
    leaf = t->createObject("leaf", &mid->transform());
    other = t->createObject("other");
    root->transform().setLocalPosition({1, 2, 3});
    mid->transform().setLocalPosition({0, 1, 0});
    mid->transform().setLocalScale({2, 1, 1});
    leaf->transform().setLocalPosition({1, 0, 0});
    other->transform().setLocalPosition({-5, 0, 0});
  }
  TestEngine t;
  SceneObject *root = nullptr, *mid = nullptr, *leaf = nullptr, *other = nullptr;
};

// After each change, read in every order: the cached values must match the locals.
TEST_F(TransformCache, WorldValuesFollowEveryKindOfChange) {
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"root moved", [&] { root->transform().translate({3, 0, 0}); }},
      {"root turned", [&] { root->transform().setLocalEulerAngles({0, 0, 30}); }},
      {"root rescaled", [&] { root->transform().setLocalScale({1, 3, 1}); }},
      {"mid moved in world space", [&] { mid->transform().setPosition({4, 4, 4}); }},
      {"mid turned in world space", [&] { mid->transform().setRotation(Euler({10, 20, 30})); }},
      {"leaf moved", [&] { leaf->transform().setLocalPosition({0, 2, 1}); }},
      {"mid moved under other", [&] { mid->transform().setParent(&other->transform(), true); }},
      {"other moved", [&] { other->transform().translate({0, -1, 0}); }},
      {"mid back under root, locals kept", [&] { mid->transform().setParent(&root->transform(), false); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    // Position first (without the matrix), then the matrix, for the leaf; the other way for mid.
    Vector3 cheap = leaf->transform().position();
    EXPECT_EQ(cheap, Vector3(leaf->transform().localToWorldMatrix()[3])) << what << ": the same bits either way";
    expectWorldValues(leaf->transform(), std::string(what) + ", leaf");
    Vector3 fromMatrix = Vector3(mid->transform().localToWorldMatrix()[3]);
    EXPECT_EQ(mid->transform().position(), fromMatrix) << what;
    expectWorldValues(mid->transform(), std::string(what) + ", mid");
  }
}

TEST_F(TransformCache, ChangesAreCountedByKind) {
  struct Case {
    const char* what;
    std::function<void()> change;
    bool leafLocal;   // the leaf's own local values or parent changed
    bool leafLinear;  // the leaf may turn or rescale in the world
  };
  const Case cases[] = {
      {"root moved", [&] { root->transform().translate({1, 0, 0}); }, false, false},
      {"mid moved", [&] { mid->transform().setLocalPosition({0, 5, 0}); }, false, false},
      {"root turned", [&] { root->transform().setLocalEulerAngles({0, 0, 45}); }, false, true},
      {"mid rescaled", [&] { mid->transform().setLocalScale({1, 1, 1}); }, false, true},
      {"mid moved under other", [&] { mid->transform().setParent(&other->transform()); }, false, true},
      {"leaf moved", [&] { leaf->transform().setLocalPosition({2, 0, 0}); }, true, false},
      {"leaf moved in world space", [&] { leaf->transform().setPosition({0, 0, 0}); }, true, false},
      {"leaf turned", [&] { leaf->transform().rotate({0, 90, 0}); }, true, true},
      {"leaf moved under root", [&] { leaf->transform().setParent(&root->transform()); }, true, true},
      {"other moved", [&] { other->transform().translate({1, 0, 0}); }, false, false},
  };
  for (const Case& c : cases) {
    const Transform& l = leaf->transform();
    const uint64_t before = Transform::latestVersion();
    const uint64_t version = l.version(), local = l.localVersion(), linear = l.linearVersion();
    c.change();
    const bool touchesLeaf = std::string(c.what) != "other moved";
    EXPECT_EQ(l.version() != version, touchesLeaf) << c.what;
    EXPECT_EQ(l.localVersion() != local, c.leafLocal) << c.what;
    EXPECT_EQ(l.linearVersion() != linear, c.leafLinear) << c.what;
    // Every number a change hands out is newer than any taken before it.
    EXPECT_TRUE(!touchesLeaf || l.version() > before) << c.what;
    EXPECT_TRUE(!c.leafLocal || l.localVersion() > before) << c.what;
    EXPECT_TRUE(!c.leafLinear || l.linearVersion() > before) << c.what;
    EXPECT_GE(Transform::latestVersion(), l.version()) << c.what;
  }
}

// A change marks those below only down to where they are already marked: a value read in
// between (which refreshes the ones above it) must not leave a stale one below looking fresh.
TEST_F(TransformCache, ChangesAfterPartialReadsReachEveryoneBelow) {
  struct Case {
    const char* what;
    std::function<void()> readBetween;
    std::function<void()> secondChange;
  };
  const Case cases[] = {
      {"mid read, root moved again", [&] { (void)mid->transform().position(); },
       [&] { root->transform().translate({0, 2, 0}); }},
      {"mid's matrix read, root turned", [&] { (void)mid->transform().localToWorldMatrix(); },
       [&] { root->transform().setLocalEulerAngles({0, 0, 60}); }},
      {"leaf read, mid moved, root moved", [&] {
         (void)leaf->transform().position();
         mid->transform().setLocalPosition({0, -1, 0});
       },
       [&] { root->transform().translate({-2, 0, 0}); }},
      {"mid's rotation read, root rescaled", [&] { (void)mid->transform().rotation(); },
       [&] { root->transform().setLocalScale({0.5f, 2, 1}); }},
      {"nothing read, root moved twice", [] {}, [&] { root->transform().translate({1, 1, 1}); }},
  };
  for (const Case& c : cases) {
    (void)leaf->transform().localToWorldMatrix();  // everything fresh
    root->transform().translate({1, 0, 0});
    c.readBetween();
    c.secondChange();
    expectWorldValues(leaf->transform(), std::string(c.what) + ", leaf");
    expectWorldValues(mid->transform(), std::string(c.what) + ", mid");
  }
}

// A point given in world space under a plain parent, and under a turned and scaled one.
TEST_F(TransformCache, SetPositionLandsWhereAsked) {
  const std::pair<const char*, std::function<void()>> parents[] = {
      {"plain parent", [&] {}},
      {"turned parent", [&] { mid->transform().setLocalEulerAngles({0, 0, 90}); }},
      {"scaled parent", [&] { mid->transform().setLocalScale({2, 0.5f, 4}); }},
  };
  for (const auto& [what, shape] : parents) {
    mid->transform().setLocalScale({1, 1, 1});
    shape();
    leaf->transform().setPosition({7, -3, 2});
    EXPECT_NEAR(glm::distance(leaf->transform().position(), Vector3(7, -3, 2)), 0.0f, 1e-4f) << what;
    leaf->transform().translate({1, 1, 1});
    EXPECT_NEAR(glm::distance(leaf->transform().position(), Vector3(8, -2, 3)), 0.0f, 1e-4f) << what;
  }
}

}  // namespace
