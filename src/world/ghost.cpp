#include "world/ghost.h"

#include <algorithm>
#include <vector>

#include "platform/render/mesh_renderer.h"
#include "platform/services/preferences.h"
#include "world/player_controller.h"
#include "world/run_host.h"

namespace velmora {

namespace {

// Copies the mesh renderers of a model, with their local transforms, see-through.
void copyModel(const platform::SceneObject& from, platform::SceneObject& to, float alpha) {
  to.transform().setLocalPosition(from.transform().localPosition());
  to.transform().setLocalRotation(from.transform().localRotation());
  to.transform().setLocalScale(from.transform().localScale());
  if (const auto* mesh = from.getComponent<platform::MeshRenderer>()) {
    auto* copy = to.addComponent<platform::MeshRenderer>();
    copy->mesh = mesh->mesh;
    copy->setMaterial(mesh->sharedMaterial());
    copy->setPropertyBlock(mesh->propertyBlock());
    platform::Color color = mesh->effectiveColor();
    color.a *= alpha;
    copy->propertyBlock().setColor("_Color", color);
    copy->propertyBlock().setColor("_EmissionColor", mesh->effectiveEmission() * alpha);
  }
  for (const platform::Transform* child : from.transform().children()) {
    const platform::SceneObject& part = *child->gameObject();
    platform::SceneObject* copy = to.engine().createObject(part.name(), &to.transform());
    copyModel(part, *copy, alpha);
    if (!part.activeSelf()) copy->setActive(false);  // a part the skin keeps hidden stays hidden
  }
}

}  // namespace

void Ghost::Update() {
  const RunHost* host = RunHost::Current();
  if (!host) return;
  if (!begun_) {
    if (!host->IsRunGoing()) return;
    begun_ = true;
    begin();
    return;
  }
  if (!model_) return;
  // Out of sight while the run waits (a crash, the continue screen, the end), as the avatar is.
  const bool going = host->IsRunGoing();
  if (model_->activeSelf() != going) model_->setActive(going);
  if (!going) return;
  time_ += platform::Time::deltaTime();
  if (time_ > track_->duration()) {
    engine().destroy(model_.get());
    model_ = {};
    return;
  }
  place();
}

void Ghost::begin() {
  if (platform::Preferences::getInt(kPreference, 0) != 1) return;
  track_ = LoadGhostTrack(RunHost::Current()->Record().selectedDifficulty);
  const PlayerController* avatar = PlayerController::Instance();
  const platform::SceneObject* graphics = avatar ? avatar->graphics.get() : nullptr;
  if (!track_ || !graphics) return;
  platform::SceneObject* model = engine().createObject("GhostModel", &transform());
  copyModel(*graphics, *model, alpha);
  model_ = model;
  place();
}

void Ghost::place() {
  const RunHost* host = RunHost::Current();
  const platform::SceneObject* avatar = host ? host->Avatar() : nullptr;
  const platform::Vector3 base = avatar ? avatar->transform().position() : platform::Vector3{0, 0, 0};
  transform().setPosition({base.x + offset.x, track_->heightAt(time_) + offset.y, base.z + offset.z});
  // Nose up while it climbs, down while it falls, as the avatar tilts.
  transform().setRotation(platform::Euler(0, 0, std::clamp(track_->climbAt(time_) * 6.0f, -30.0f, 30.0f)));
}

}  // namespace velmora
