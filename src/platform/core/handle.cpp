#include "platform/core/handle.h"

namespace platform {

std::vector<ObjectRegistry::Slot>& ObjectRegistry::table() {
  if (slots_.empty()) slots_.emplace_back();  // slot 0 stays empty
  return slots_;
}

std::vector<uint32_t>& ObjectRegistry::freeList() {
  static std::vector<uint32_t> list;
  return list;
}

Handle ObjectRegistry::add(Object* object) {
  auto& slots = table();
  auto& free = freeList();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
    // Room for every slot to be freed at once, so remove() never allocates mid-frame.
    free.reserve(slots.capacity());
  }
  slots[index].object = object;
  return Handle{index, slots[index].generation};
}

void ObjectRegistry::remove(Handle handle) {
  auto& slots = table();
  if (handle.index == 0 || handle.index >= slots.size()) return;
  Slot& s = slots[handle.index];
  if (s.generation != handle.generation) return;
  s.object = nullptr;
  if (++s.generation == 0) s.generation = 1;
  freeList().push_back(handle.index);
}

size_t ObjectRegistry::liveCount() {
  size_t n = 0;
  for (const Slot& s : table()) n += s.object != nullptr;
  return n;
}

}  // namespace platform
