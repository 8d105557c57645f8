#include "world/level_settings.h"

#include "platform/core/templates.h"
#include "world/level_controller.h"
#include "world/player_controller.h"

namespace velmora {

namespace {

void readMode(platform::Fields& f, BaseLevelData& m) {
  f.require("minLevelSpeed", m.minLevelSpeed);
  f.require("maxLevelSpeed", m.maxLevelSpeed);
  f.require("maxLevelSpeedLandscape", m.maxLevelSpeedLandscape);
  f.require("speedModificationDuration", m.speedModificationDuration);
  f.require("speedModificationDurationLandscape", m.speedModificationDurationLandscape);
  f.finish();
}

void readLevel(platform::Fields f, LevelController& l) {
  auto easy = f.object("EasyMode");
  readMode(easy, l.EasyMode);
  auto normal = f.object("NormalMode");
  readMode(normal, l.NormalMode);
  auto hard = f.object("HardMode");
  readMode(hard, l.HardMode);
  f.require("globalPoolBlocksQuantity", l.globalPoolBlocksQuantity);
  f.require("holderCapacity", l.holderCapacity);
  f.require("firstBlockPos", l.firstBlockPos);
  f.require("blockGap", l.blockGap);
  f.require("safezoneBlockCount", l.safezoneBlockCount);
  f.require("continueSafezoneBlockCount", l.continueSafezoneBlockCount);
  f.require("mainBlockDistance", l.mainBlockDistance);
  f.require("yMinMainPos", l.yMinMainPos);
  f.require("yMaxMainPos", l.yMaxMainPos);
  f.require("minExtraBlockSizeX", l.minExtraBlockSizeX);
  f.require("maxExtraBlockSizeX", l.maxExtraBlockSizeX);
  f.require("yMinExtraPos", l.yMinExtraPos);
  f.require("yMaxExtraPos", l.yMaxExtraPos);
  f.require("minColorMV", l.minColorMV);
  f.require("maxColorMV", l.maxColorMV);
  f.require("minSpawningGap", l.minSpawningGap);
  f.require("maxSpawningGap", l.maxSpawningGap);
  f.require("collectiblePrefabs", l.collectiblePrefabs);
  f.read("minHardBlockHeight", l.minHardBlockHeight);
  f.read("passageMargin", l.passageMargin);
  // The corridor's middle line runs through the holder. The avatar starts and restarts at
  // y 1; a line somewhat lower keeps every safe-zone gap (centred within 0.5 of the line,
  // reaching 1.7 to either side) clear of it and leaves a run room to fall.
  if (f.has("holderPosition")) {
    platform::Vector3 at;
    f.read("holderPosition", at);
    if (l.holder) l.holder->transform().setPosition(at);
  }
  // The placement rules rely on these relations; a file that breaks them is refused.
  if (l.holderCapacity <= l.safezoneBlockCount + 1) f.fail("holderCapacity", "must exceed safezoneBlockCount + 1");
  if (l.yMinMainPos > l.yMaxMainPos) f.fail("yMinMainPos", "must not exceed yMaxMainPos");
  if (l.yMinExtraPos > l.yMaxExtraPos) f.fail("yMinExtraPos", "must not exceed yMaxExtraPos");
  if (l.minSpawningGap > l.maxSpawningGap) f.fail("minSpawningGap", "must not exceed maxSpawningGap");
  if (l.collectiblePrefabs.size() != 5) f.fail("collectiblePrefabs", "needs the five pickup templates in kind order");
  if (l.minHardBlockHeight <= 0) f.fail("minHardBlockHeight", "must be positive");
  if (!(l.passageMargin >= 0)) f.fail("passageMargin", "must not be negative");
  f.finish();
}

void readCamera(platform::Fields f, CameraSettings& c) {
  f.require("smoothSpeed", c.smoothSpeed);
  f.require("menuPosition", c.menuPosition);
  f.require("menuAngle", c.menuAngle);
  f.require("transitionPosition", c.transitionPosition);
  f.require("transitionAngle", c.transitionAngle);
  f.read("fieldOfView", c.fieldOfView);
  f.read("visibleAhead", c.visibleAhead);
  f.read("avatarAcross", c.avatarAcross);
  if (c.visibleAhead < 0) f.fail("visibleAhead", "must not be negative");
  if (!(c.avatarAcross > 0 && c.avatarAcross < 1)) f.fail("avatarAcross", "must lie strictly between 0 and 1");
  if (c.smoothSpeed <= 0 || c.smoothSpeed >= 1) f.fail("smoothSpeed", "must lie strictly between 0 and 1");
  f.finish();
}

void readAvatar(platform::Fields f, AvatarSettings& a) {
  f.require("upForce", a.upForce);
  f.require("minTurnAngle", a.minTurnAngle);
  f.require("maxTurnAngle", a.maxTurnAngle);
  f.read("mass", a.mass);
  f.read("radius", a.radius);
  f.read("gravity", a.gravity);
  f.finish();
}

}  // namespace

bool LevelSettings::Apply(const std::string& file, LevelController* level, PlayerController* player,
                          CameraSettings* portrait, CameraSettings* landscape, AvatarSettings* avatar,
                          std::string* error) {
  auto json = platform::Resources::loadJson(file, error);
  if (!json) return false;
  try {
    platform::Fields root(*json, file + ":");
    // Checked on a scratch copy first, so a bad file leaves the live settings untouched.
    LevelController scratchLevel;
    readLevel(root.object("level"), scratchLevel);
    AvatarSettings a;
    readAvatar(root.object("avatar"), a);
    if (avatar) *avatar = a;
    if (player) {
      player->upForce = a.upForce;
      player->minTurnAngle = a.minTurnAngle;
      player->maxTurnAngle = a.maxTurnAngle;
    }
    CameraSettings p, l;
    readCamera(root.object("portraitCamera"), p);
    readCamera(root.object("landscapeCamera"), l);
    if (portrait) *portrait = p;
    if (landscape) *landscape = l;
    root.finish();
    if (level) readLevel(root.object("level"), *level);
  } catch (const platform::FieldError& e) {
    if (error) *error = e.what();
    return false;
  }
  return true;
}

}  // namespace velmora
