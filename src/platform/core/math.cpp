#include "platform/core/math.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <limits>

namespace platform {

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
float normalizeDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

bool Color::parseHex(std::string_view text, Color& out) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return false;
  float parts[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < text.size() / 2; ++i) {
    int hi = hexDigit(text[2 * i]), lo = hexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Color(parts[0], parts[1], parts[2], parts[3]);
  return true;
}

std::string Color::toHex() const {
  auto byte = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255.0f)); };
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
  return buf;
}

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float value) { return a == b ? 0.0f : Clamp01((value - a) / (b - a)); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
Color Lerp(const Color& a, const Color& b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
bool Approximately(float a, float b) {
  return std::fabs(b - a) <
         std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::epsilon() * 8);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  Quaternion target = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(glm::slerp(a, target, Clamp01(t)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quaternion IdentityRotation() { return Quaternion(1, 0, 0, 0); }

Quaternion Euler(float x, float y, float z) {
  // A turn of +0 degrees is exactly the identity (cos 0, sin +0 times a unit axis), so a spin
  // about one axis (the pickups', every frame) skips the sines of the other two, and the same
  // products give the same bits.
  const Quaternion identity(1, 0, 0, 0);
  const Quaternion qx = std::bit_cast<uint32_t>(x) == 0 ? identity : AngleAxis(x, {1, 0, 0});
  const Quaternion qz = std::bit_cast<uint32_t>(z) == 0 ? identity : AngleAxis(z, {0, 0, 1});
  return AngleAxis(y, {0, 1, 0}) * qx * qz;
}
Quaternion Euler(const Vector3& d) { return Euler(d.x, d.y, d.z); }

Vector3 EulerAngles(const Quaternion& q) {
  // R = Ry * Rx * Rz; glm matrices are column-major, m[col][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float r12 = m[2][1];
  float x = std::asin(std::clamp(-r12, -1.0f, 1.0f));
  float y, z;
  if (std::fabs(r12) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: fold z into y
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {normalizeDegrees(x * kRad2Deg), normalizeDegrees(y * kRad2Deg), normalizeDegrees(z * kRad2Deg)};
}

float DeltaAngle(float current, float target) {
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  if (deltaTime <= 0) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  change = std::clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = (output - originalTarget) / deltaTime;
  }
  return output;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& targetIn, Vector3& velocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
  if (deltaTime <= 0) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 change = current - targetIn;
  float maxChange = maxSpeed * smoothTime;
  float len = glm::length(change);
  if (len > maxChange && len > 0) change = change / len * maxChange;
  Vector3 target = current - change;
  Vector3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vector3 output = target + (change + temp) * decay;
  // Stop exactly on the target rather than passing it.
  if (glm::dot(targetIn - current, output - targetIn) > 0.0f) {
    output = targetIn;
    velocity = (output - targetIn) / deltaTime;
  }
  return output;
}

}  // namespace platform
