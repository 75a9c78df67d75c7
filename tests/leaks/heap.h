// Heap bytes in use by the whole process. Memory still referenced at exit is no leak to the leak
// checkers, so a store that grows with every tick shows only by comparing this before and after.
#pragma once

#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace leaks {

inline size_t heap_in_use() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// What a run of repeated work may keep: caches filled once, not a store that grows.
inline constexpr size_t kHeapAllowance = 64 * 1024;

}  // namespace leaks
