#include "platform/core/fields.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {
std::string join(const std::string& where, std::string_view key) {
  return where + (!where.empty() && where.back() == ':' ? " " : ".") + std::string(key);
}
const char* typeName(const nlohmann::json& j) { return j.type_name(); }
}  // namespace

Fields::Fields(const nlohmann::json& object, std::string where) : object_(object), where_(std::move(where)) {
  if (!object_.is_object()) failHere(std::string("expected an object, found ") + typeName(object_));
}

bool Fields::has(std::string_view key) const { return object_.contains(key); }

void Fields::fail(std::string_view key, const std::string& problem) const {
  throw FieldError(join(where_, key) + ": " + problem);
}
void Fields::failHere(const std::string& problem) const {
  bool labelled = !where_.empty() && where_.back() == ':';
  throw FieldError(where_ + (labelled ? " " : ": ") + problem);
}

const nlohmann::json& Fields::value(std::string_view key) {
  auto it = object_.find(key);
  markUsed(it.key());
  return it.value();
}

void Fields::markUsed(const std::string& key) {
  if (used(key)) return;
  if (usedCount_ < kInlineUsed) usedInline_[usedCount_++] = &key;
  else usedMore_.push_back(&key);
}

bool Fields::used(const std::string& key) const {
  for (size_t i = 0; i < usedCount_; ++i)
    if (usedInline_[i] == &key) return true;
  for (const std::string* k : usedMore_)
    if (k == &key) return true;
  return false;
}

const nlohmann::json& Fields::raw(std::string_view key) {
  if (!has(key)) fail(key, "is required");
  return value(key);
}

void Fields::read(std::string_view key, bool& out) {
  if (!has(key)) return;
  const auto& v = value(key);
  if (!v.is_boolean()) fail(key, std::string("expected true or false, found ") + typeName(v));
  out = v.get<bool>();
}

void Fields::read(std::string_view key, int& out) {
  if (!has(key)) return;
  const auto& v = value(key);
  if (!v.is_number_integer() || v.get<int64_t>() < std::numeric_limits<int>::min() ||
      v.get<int64_t>() > std::numeric_limits<int>::max())
    fail(key, std::string("expected a whole number, found ") + (v.is_number() ? v.dump() : typeName(v)));
  out = v.get<int>();
}

void Fields::read(std::string_view key, double& out) {
  if (!has(key)) return;
  const auto& v = value(key);
  if (!v.is_number()) fail(key, std::string("expected a number, found ") + typeName(v));
  out = v.get<double>();
  if (!std::isfinite(out)) fail(key, "expected a finite number");
}

void Fields::read(std::string_view key, float& out) {
  double d = out;
  read(key, d);
  out = static_cast<float>(d);
}

void Fields::read(std::string_view key, std::string& out) {
  if (!has(key)) return;
  const auto& v = value(key);
  if (!v.is_string()) fail(key, std::string("expected a string, found ") + typeName(v));
  out = v.get<std::string>();
}

namespace {
template <size_t N>
bool numbers(const nlohmann::json& v, float (&out)[N], size_t minCount) {
  if (!v.is_array() || v.size() < minCount || v.size() > N) return false;
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return false;
    out[i] = v[i].get<float>();
    if (!std::isfinite(out[i])) return false;
  }
  return true;
}
}  // namespace

void Fields::read(std::string_view key, Vector2& out) {
  if (!has(key)) return;
  float n[2];
  if (!numbers(value(key), n, 2)) fail(key, "expected an array of 2 numbers");
  out = {n[0], n[1]};
}

void Fields::read(std::string_view key, Vector3& out) {
  if (!has(key)) return;
  float n[3];
  if (!numbers(value(key), n, 3)) fail(key, "expected an array of 3 numbers");
  out = {n[0], n[1], n[2]};
}

void Fields::read(std::string_view key, Color& out) {
  if (!has(key)) return;
  const auto& v = value(key);
  if (v.is_string()) {
    if (!Color::parseHex(v.get<std::string>(), out)) fail(key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return;
  }
  float n[4] = {0, 0, 0, 1};
  if (!numbers(v, n, 3)) fail(key, "expected a colour \"#RRGGBB\" or an array [r, g, b, a] of numbers in 0..1");
  out = {n[0], n[1], n[2], n[3]};
}

void Fields::read(std::string_view key, std::vector<int>& out) {
  if (!has(key)) return;
  const auto& v = value(key);
  if (!v.is_array()) fail(key, "expected an array of whole numbers");
  out.clear();
  for (const auto& e : v) {
    if (!e.is_number_integer()) fail(key, "expected an array of whole numbers");
    out.push_back(e.get<int>());
  }
}

void Fields::read(std::string_view key, std::vector<float>& out) {
  if (!has(key)) return;
  const auto& v = value(key);
  if (!v.is_array()) fail(key, "expected an array of numbers");
  out.clear();
  for (const auto& e : v) {
    if (!e.is_number()) fail(key, "expected an array of numbers");
    out.push_back(e.get<float>());
  }
}

void Fields::read(std::string_view key, std::vector<std::string>& out) {
  if (!has(key)) return;
  const auto& v = value(key);
  if (!v.is_array()) fail(key, "expected an array of strings");
  out.clear();
  for (const auto& e : v) {
    if (!e.is_string()) fail(key, "expected an array of strings");
    out.push_back(e.get<std::string>());
  }
}

Fields Fields::object(std::string_view key) {
  const auto& v = raw(key);
  return Fields(v, join(where_, key));
}

std::vector<Fields> Fields::objects(std::string_view key) {
  std::vector<Fields> out;
  if (!has(key)) return out;
  const auto& v = value(key);
  if (!v.is_array()) fail(key, "expected an array of objects");
  for (size_t i = 0; i < v.size(); ++i) out.emplace_back(v[i], join(where_, key) + "[" + std::to_string(i) + "]");
  return out;
}

void Fields::finish() const {
  for (auto it = object_.begin(); it != object_.end(); ++it)
    if (!used(it.key())) fail(it.key(), "is not a known setting here");
}

}  // namespace platform
