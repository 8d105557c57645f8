#include "platform/core/templates.h"

#include <map>

#include "platform/core/engine.h"
#include "platform/core/file_read.h"
#include "platform/core/log.h"

namespace platform {

namespace {
std::map<std::string, ComponentTypes::Factory, std::less<>>& factories() {
  static std::map<std::string, ComponentTypes::Factory, std::less<>> map;
  return map;
}

std::map<std::string, std::unique_ptr<ObjectTemplate>, std::less<>>& templateCache() {
  static std::map<std::string, std::unique_ptr<ObjectTemplate>, std::less<>> cache;
  return cache;
}

std::filesystem::path& rootPath() {
  static std::filesystem::path root = VELMORA_ASSETS_DIR;
  return root;
}

bool readFile(const std::filesystem::path& path, std::string& out) {
  FileRead read = ReadRegularFile(path, Resources::kMaxContentFileBytes);
  if (read.state != FileReadState::Loaded) return false;
  out = std::move(read.bytes);
  return true;
}

void parseNode(Fields& f, TemplateNode& node) {
  f.require("name", node.name);
  f.read("tag", node.tag);
  f.read("active", node.active);
  f.read("position", node.position);
  f.read("rotation", node.rotation);
  f.read("scale", node.scale);
  for (Fields& cf : f.objects("components")) {
    TemplateComponent spec;
    cf.require("type", spec.type);
    auto component = ComponentTypes::create(spec.type);
    if (!component) cf.fail("type", "\"" + spec.type + "\" is not a known component type");
    spec.settings = cf.json();
    spec.settings.erase("type");
    // Validate on a detached instance now, so instantiation cannot fail later.
    Fields settings(spec.settings, cf.where() + " (" + spec.type + ")");
    component->Configure(settings);
    settings.finish();
    node.components.push_back(std::move(spec));
  }
  for (auto& child : f.objects("children")) {
    node.children.emplace_back();
    parseNode(child, node.children.back());
  }
  f.finish();
}

SceneObject* build(Engine& engine, const TemplateNode& node, Transform* parent, const std::string& label) {
  SceneObject* o = engine.createObject(node.name, parent);
  o->setTag(node.tag);
  Transform& t = o->transform();
  t.setLocalPosition(node.position);
  t.setLocalEulerAngles(node.rotation);
  t.setLocalScale(node.scale);
  o->setActive(node.active);
  for (const auto& spec : node.components) {
    auto component = ComponentTypes::create(spec.type);
    Fields settings(spec.settings, label);
    component->Configure(settings);  // checked at load: cannot throw here
    o->addComponent(std::move(component));
  }
  for (const auto& child : node.children) build(engine, child, &t, label);
  return o;
}
}  // namespace

void ComponentTypes::addFactory(std::string name, Factory factory) { factories()[std::move(name)] = factory; }

std::unique_ptr<Component> ComponentTypes::create(std::string_view name) {
  auto it = factories().find(name);
  return it == factories().end() ? nullptr : it->second();
}

bool ComponentTypes::known(std::string_view name) { return factories().contains(name); }

void Resources::setAssetsRoot(std::filesystem::path root) {
  rootPath() = std::move(root);
  clearCache();
}
const std::filesystem::path& Resources::assetsRoot() { return rootPath(); }

std::filesystem::path Resources::pathOf(std::string_view resourcePath, std::string_view extension) {
  return rootPath() / (std::string(resourcePath) + std::string(extension));
}

void Resources::clearCache() { templateCache().clear(); }

std::optional<nlohmann::json> Resources::loadJson(std::string_view relativeFile, std::string* error) {
  std::string text;
  auto path = rootPath() / std::string(relativeFile);
  if (!readFile(path, text)) {
    if (error) *error = std::string(relativeFile) + ": cannot be read (looked in " + rootPath().string() + ")";
    return std::nullopt;
  }
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    if (error) *error = std::string(relativeFile) + ": not valid JSON";
    return std::nullopt;
  }
  return json;
}

}  // namespace platform

namespace platform {

std::unique_ptr<ObjectTemplate> Resources::parseTemplate(std::string_view text, std::string_view label,
                                                         std::string* error) {
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    if (error) *error = std::string(label) + ": not valid JSON";
    return nullptr;
  }
  auto result = std::make_unique<ObjectTemplate>();
  result->resourcePath = std::string(label);
  try {
    Fields root(json, std::string(label) + ":");
    parseNode(root, result->root);
  } catch (const FieldError& e) {
    if (error) *error = e.what();
    return nullptr;
  }
  return result;
}

const ObjectTemplate* Resources::loadTemplate(std::string_view resourcePath, std::string* error) {
  auto& cache = templateCache();
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second.get();
  std::string text;
  std::string label = std::string(resourcePath) + ".json";
  if (!readFile(pathOf(resourcePath, ".json"), text)) {
    if (error) *error = label + ": no such template under " + rootPath().string();
    return nullptr;
  }
  auto parsed = parseTemplate(text, label, error);
  if (!parsed) return nullptr;
  return cache.emplace(std::string(resourcePath), std::move(parsed)).first->second.get();
}

SceneObject* Resources::instantiate(const ObjectTemplate& objectTemplate, Transform* parent) {
  Engine* engine = Engine::current();
  if (!engine) return nullptr;
  engine->beginCreation();
  SceneObject* root = build(*engine, objectTemplate.root, parent, objectTemplate.resourcePath);
  engine->endCreation();
  return root;
}

SceneObject* Resources::instantiate(std::string_view resourcePath, Transform* parent) {
  std::string error;
  const ObjectTemplate* t = loadTemplate(resourcePath, &error);
  if (!t) {
    Log::error("instantiate: " + error);
    return nullptr;
  }
  return instantiate(*t, parent);
}

}  // namespace platform
