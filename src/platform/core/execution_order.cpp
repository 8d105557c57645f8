#include "platform/core/execution_order.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/component.h"

namespace platform {

namespace {
// A handful of entries: a flat list is faster to search than a map.
std::vector<std::pair<std::type_index, int>>& table() {
  static std::vector<std::pair<std::type_index, int>> entries;
  return entries;
}
}  // namespace

void ExecutionOrder::set(std::type_index type, int order) {
  auto& entries = table();
  auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == type; });
  if (it != entries.end()) it->second = order;
  else entries.emplace_back(type, order);
}

int ExecutionOrder::of(const Component& component) {
  const auto& entries = table();
  if (entries.empty()) return 0;
  std::type_index type(typeid(component));
  for (const auto& e : entries)
    if (e.first == type) return e.second;
  return 0;
}

void ExecutionOrder::clear() { table().clear(); }

}  // namespace platform
