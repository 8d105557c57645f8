#pragma once
// Object templates: JSON trees under the assets folder, loaded by resource path
// ("Prefabs/Blocks/b_1/BaseBlock" is assets/Prefabs/Blocks/b_1/BaseBlock.json):
//
//   { "name": "BaseBlock", "tag": "Block", "active": true,
//     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],   // rotation: Euler degrees
//     "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1] } ],
//     "children": [ { "name": "Body", ... } ] }
//
// Components are made by name through ComponentTypes and read their settings in Configure.
// A template is checked completely when it is loaded; a bad one is an error naming the file
// and the field, and instantiating it gives nullptr.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"

namespace platform {

class SceneObject;
class Transform;

class ComponentTypes {
 public:
  using Factory = std::unique_ptr<Component> (*)();
  template <class T>
  static void add(std::string name) {
    addFactory(std::move(name), [] { return std::unique_ptr<Component>(MakeComponent<T>()); });
  }
  static void addFactory(std::string name, Factory factory);
  static std::unique_ptr<Component> create(std::string_view name);  // nullptr when unknown
  static bool known(std::string_view name);
};

struct TemplateComponent {
  std::string type;
  nlohmann::json settings;  // without "type"
};

struct TemplateNode {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  Vector3 position{0, 0, 0};
  Vector3 rotation{0, 0, 0};
  Vector3 scale{1, 1, 1};
  std::vector<TemplateComponent> components;
  std::vector<TemplateNode> children;
};

struct ObjectTemplate {
  std::string resourcePath;
  TemplateNode root;
};

class Resources {
 public:
  // The largest content file is about 100 KB; a file past this is not content and is not read.
  static constexpr std::uintmax_t kMaxContentFileBytes = std::uintmax_t(16) << 20;
  // The folder that holds the content (set once at start-up; tests point it at fixtures).
  static void setAssetsRoot(std::filesystem::path root);
  static const std::filesystem::path& assetsRoot();
  static std::filesystem::path pathOf(std::string_view resourcePath, std::string_view extension);

  // Cached after the first load. On failure returns nullptr and, if asked, the reason.
  static const ObjectTemplate* loadTemplate(std::string_view resourcePath, std::string* error = nullptr);
  // Parses a template from text (tests and tools); `label` names it in errors.
  static std::unique_ptr<ObjectTemplate> parseTemplate(std::string_view text, std::string_view label,
                                                       std::string* error);
  // Builds the tree under parent (local values from the template). Its components wake
  // together once the whole tree exists.
  static SceneObject* instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr);
  // Logs and returns nullptr when the template cannot be loaded.
  static SceneObject* instantiate(std::string_view resourcePath, Transform* parent = nullptr);

  // A JSON data file under the assets folder, e.g. "Data/skins.json".
  static std::optional<nlohmann::json> loadJson(std::string_view relativeFile, std::string* error);
  static void clearCache();
};

}  // namespace platform
