#pragma once
// CFileBytes: a buffer for a file read whole. Growing it leaves the new bytes
// as they are instead of clearing them: the read that follows writes every
// one of them, and clearing megabytes of map tables first only touched every
// page twice. A buffer is used only after its read succeeded.
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Types.h"

namespace qz {

// std::allocator, except that a new element without a value is
// default-initialised (for bytes: left as it was) rather than zeroed.
template <class T>
class CUninitialisedAllocator : public std::allocator<T> {
 public:
  using value_type = T;
  template <class U>
  struct rebind {
    using other = CUninitialisedAllocator<U>;
  };

  CUninitialisedAllocator() noexcept = default;
  template <class U>
  CUninitialisedAllocator(const CUninitialisedAllocator<U>&) noexcept {}

  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

using CFileBytes = std::vector<u8, CUninitialisedAllocator<u8>>;

}  // namespace qz
