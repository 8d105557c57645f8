#pragma once
// Typed, checked reading of a JSON object: template settings and data files.
// Every read names the place it came from, so a bad file gives an error like
//   "Prefabs/Blocks/b_1/BaseBlock.json: children[0].components[1] (BoxCollider).size:
//    expected an array of 3 numbers"
// A read of an absent key leaves the target unchanged (its default); require() insists.
// finish() rejects keys that nothing read, which catches misspelt settings.

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Fields {
 public:
  // where: the file and path of this object, e.g. "Prefabs/X.json: components[0] (Rigidbody)".
  Fields(const nlohmann::json& object, std::string where);

  bool has(std::string_view key) const;
  const std::string& where() const { return where_; }
  const nlohmann::json& json() const { return object_; }

  void read(std::string_view key, bool& out);
  void read(std::string_view key, int& out);
  void read(std::string_view key, float& out);
  void read(std::string_view key, double& out);
  void read(std::string_view key, std::string& out);
  void read(std::string_view key, Vector2& out);
  void read(std::string_view key, Vector3& out);
  void read(std::string_view key, Color& out);  // "#RRGGBB[AA]" or [r, g, b(, a)] in 0..1
  void read(std::string_view key, std::vector<int>& out);
  void read(std::string_view key, std::vector<float>& out);
  void read(std::string_view key, std::vector<std::string>& out);

  template <class T>
  void require(std::string_view key, T& out) {
    if (!has(key)) fail(key, "is required");
    read(key, out);
  }
  // One of a fixed set of names, stored as its value.
  template <class E>
  void readEnum(std::string_view key, E& out, std::initializer_list<std::pair<std::string_view, E>> names) {
    if (!has(key)) return;
    std::string text;
    read(key, text);
    for (auto& [name, value] : names)
      if (name == text) {
        out = value;
        return;
      }
    std::string allowed;
    for (auto& [name, value] : names) allowed += (allowed.empty() ? "" : ", ") + std::string(name);
    fail(key, "\"" + text + "\" is not one of " + allowed);
  }

  Fields object(std::string_view key);          // a nested object (required)
  std::vector<Fields> objects(std::string_view key);  // an array of objects (absent: empty)
  const nlohmann::json& raw(std::string_view key);   // marks the key read

  // Throws for every key that was never read.
  void finish() const;
  [[noreturn]] void fail(std::string_view key, const std::string& problem) const;
  [[noreturn]] void failHere(const std::string& problem) const;

 private:
  const nlohmann::json& value(std::string_view key);
  void markUsed(const std::string& key);
  bool used(const std::string& key) const;

  const nlohmann::json& object_;
  std::string where_;
  // The keys read, as the object's own key strings. Settings have a handful: the first few
  // are kept in place, so reading a template as it is instantiated does not allocate.
  static constexpr size_t kInlineUsed = 12;
  const std::string* usedInline_[kInlineUsed] = {};
  size_t usedCount_ = 0;
  std::vector<const std::string*> usedMore_;
};

}  // namespace platform
