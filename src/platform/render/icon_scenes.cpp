#include "platform/render/icon_scenes.h"

#include <utility>

namespace platform {

namespace {

std::vector<std::pair<std::string, IconScenes::Family>>& families() {
  static std::vector<std::pair<std::string, IconScenes::Family>> f;
  return f;
}

const IconScenes::Family* familyOf(std::string_view path) {
  for (const auto& [prefix, family] : families())
    if (path.substr(0, prefix.size()) == prefix) return &family;
  return nullptr;
}

}  // namespace

void IconScenes::setFamily(std::string prefix, Family family) {
  for (auto& [p, f] : families())
    if (p == prefix) {
      f = std::move(family);
      return;
    }
  families().emplace_back(std::move(prefix), std::move(family));
}

void IconScenes::clear() { families().clear(); }

bool IconScenes::known(std::string_view path) { return familyOf(path) != nullptr; }

bool IconScenes::describe(std::string_view path, IconScene& out) {
  out = {};
  const Family* family = familyOf(path);
  return family && (*family)(path, out);
}

}  // namespace platform
