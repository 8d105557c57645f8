#pragma once
// A reference to an interface that a component implements (the hosts the lower layers
// declare: RunHost, WorldSounds, MetaHost); reads as absent once the component is destroyed,
// like platform::Ref.

#include <cstddef>
#include <type_traits>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace velmora {

template <class Host>
class HostRef {
 public:
  HostRef() = default;
  HostRef(std::nullptr_t) {}
  template <class T>
    requires(std::is_base_of_v<platform::Component, T> && std::is_base_of_v<Host, T>)
  HostRef(T* host) : component_(host), host_(host) {}
  HostRef(Host* host) : component_(dynamic_cast<platform::Component*>(host)), host_(component_ ? host : nullptr) {}

  Host* get() const { return component_ ? host_ : nullptr; }
  Host* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  platform::Ref<platform::Component> component_;
  Host* host_ = nullptr;
};

}  // namespace velmora
