#include "platform/ui/sprite_looks.h"

#include <utility>
#include <vector>

namespace platform {

struct SpriteLooks::Table {
  std::map<std::string, Entry, std::less<>> paths;
  std::map<std::string, Entry, std::less<>> names;
  std::vector<std::pair<std::string, Family>> families;
};

SpriteLooks::Table& SpriteLooks::table() {
  static Table t;
  return t;
}

void SpriteLooks::store(std::map<std::string, Entry, std::less<>>& into, std::string key, SpriteLook look) {
  Entry& e = into[std::move(key)];
  e.label = std::string(look.label);
  e.look = look;
  e.look.label = e.label;  // the map's nodes stay put, so the view stays valid
}

void SpriteLooks::setPath(std::string path, SpriteLook look) { store(table().paths, std::move(path), look); }

void SpriteLooks::setName(std::string name, SpriteLook look) { store(table().names, std::move(name), look); }

void SpriteLooks::setFamily(std::string prefix, Family family) {
  auto& families = table().families;
  for (auto& [p, f] : families)
    if (p == prefix) {
      f = std::move(family);
      return;
    }
  families.emplace_back(std::move(prefix), std::move(family));
}

void SpriteLooks::clear() { table() = Table{}; }

SpriteLook SpriteLooks::of(std::string_view path) {
  if (path.empty()) return {};
  const Table& t = table();
  if (auto it = t.paths.find(path); it != t.paths.end()) return it->second.look;
  for (const auto& [prefix, family] : t.families)
    if (path.substr(0, prefix.size()) == prefix)
      if (std::optional<SpriteLook> look = family(path)) return *look;
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (auto it = t.names.find(name); it != t.names.end()) return it->second.look;
  return {SpriteShape::Rect, kUnknownCornerRadius};
}

}  // namespace platform
