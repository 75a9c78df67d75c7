// Local memory and heaps. Every block stays where it is while it lives, so a moveable block's
// handle is its address and LocalLock only counts; LocalReAlloc and HeapReAlloc move a block
// only when they are allowed to.
#include <windows.h>

#include <memory>
#include <mutex>
#include <unordered_map>

#include "coredll/kernel/heap.h"

namespace {

using ce::kernel::Heap;

// The heaps made by HeapCreate, which their handles name; the process heap is not among them.
struct CreatedHeaps {
  std::mutex mutex;
  std::unordered_map<const void*, std::unique_ptr<Heap>> heaps;
};

CreatedHeaps& created_heaps() {
  static CreatedHeaps* heaps = new CreatedHeaps;  // outlives the program's static destructors
  return *heaps;
}

Heap* heap_of(HANDLE handle) {
  Heap* h = static_cast<Heap*>(handle);
  if (h == &ce::kernel::process_heap()) return h;
  CreatedHeaps& c = created_heaps();
  std::lock_guard lock(c.mutex);
  return c.heaps.contains(h) ? h : nullptr;
}

void* fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

// A heap call that fails with HEAP_GENERATE_EXCEPTIONS raises the out-of-memory exception.
void* heap_failure(DWORD flags) {
  if (flags & HEAP_GENERATE_EXCEPTIONS) RaiseException(STATUS_NO_MEMORY, 0, 0, nullptr);
  return fail(ERROR_NOT_ENOUGH_MEMORY);
}

}  // namespace

extern "C" HLOCAL WINAPI LocalAlloc(UINT uFlags, UINT uBytes) {
  if (uFlags & ~LMEM_VALID_FLAGS) return fail(ERROR_INVALID_PARAMETER);
  void* p = ce::kernel::process_heap().allocate(uBytes, uFlags & LMEM_ZEROINIT);
  return p ? p : fail(ERROR_NOT_ENOUGH_MEMORY);
}

extern "C" HLOCAL WINAPI LocalReAlloc(HLOCAL hMem, UINT uBytes, UINT uFlags) {
  Heap& heap = ce::kernel::process_heap();
  if (uFlags & ~(LMEM_VALID_FLAGS | LMEM_MODIFY)) return fail(ERROR_INVALID_PARAMETER);
  if (uFlags & LMEM_MODIFY) return heap.contains(hMem) ? hMem : fail(ERROR_INVALID_HANDLE);
  Heap::Resize why = Heap::Resize::Failed;
  void* p = heap.reallocate(hMem, uBytes, uFlags & LMEM_ZEROINIT, uFlags & LMEM_MOVEABLE, &why);
  if (p) return p;
  return fail(why == Heap::Resize::NotABlock ? ERROR_INVALID_HANDLE : ERROR_NOT_ENOUGH_MEMORY);
}

extern "C" HLOCAL WINAPI LocalFree(HLOCAL hMem) {
  if (!hMem || ce::kernel::process_heap().free(hMem)) return nullptr;
  SetLastError(ERROR_INVALID_HANDLE);
  return hMem;
}

extern "C" UINT WINAPI LocalSize(HLOCAL hMem) {
  std::optional<size_t> size = ce::kernel::process_heap().size(hMem);
  if (!size) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return static_cast<UINT>(*size);
}

extern "C" LPVOID WINAPI LocalLock(HLOCAL hMem) {
  return ce::kernel::process_heap().add_lock(hMem, +1) ? hMem : fail(ERROR_INVALID_HANDLE);
}

// Nonzero while the block is still locked; 0 with NO_ERROR when this unlock released it, with
// ERROR_NOT_LOCKED when it was not locked.
extern "C" BOOL WINAPI LocalUnlock(HLOCAL hMem) {
  Heap& heap = ce::kernel::process_heap();
  std::optional<unsigned> before = heap.add_lock(hMem, 0);
  if (!before) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (*before == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  std::optional<unsigned> after = heap.add_lock(hMem, -1);
  if (after && *after > 0) return TRUE;
  SetLastError(NO_ERROR);
  return FALSE;
}

extern "C" HANDLE WINAPI GetProcessHeap(void) { return &ce::kernel::process_heap(); }

extern "C" HANDLE WINAPI HeapCreate(DWORD flOptions, SIZE_T dwInitialSize, SIZE_T dwMaximumSize) {
  (void)flOptions;
  (void)dwMaximumSize;  // a heap grows as long as the host has memory
  if (dwMaximumSize && dwInitialSize > dwMaximumSize) return fail(ERROR_INVALID_PARAMETER);
  CreatedHeaps& c = created_heaps();
  std::lock_guard lock(c.mutex);
  auto heap = std::make_unique<Heap>();
  Heap* h = heap.get();
  c.heaps.emplace(h, std::move(heap));
  return h;
}

extern "C" BOOL WINAPI HeapDestroy(HANDLE hHeap) {
  CreatedHeaps& c = created_heaps();
  std::lock_guard lock(c.mutex);
  if (c.heaps.erase(hHeap)) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);  // also the process heap, which lives as long as the process
  return FALSE;
}

extern "C" LPVOID WINAPI HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes) {
  Heap* heap = heap_of(hHeap);
  if (!heap) return fail(ERROR_INVALID_HANDLE);
  void* p = heap->allocate(dwBytes, dwFlags & HEAP_ZERO_MEMORY);
  return p ? p : heap_failure(dwFlags);
}

extern "C" LPVOID WINAPI HeapReAlloc(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem, SIZE_T dwBytes) {
  Heap* heap = heap_of(hHeap);
  if (!heap) return fail(ERROR_INVALID_HANDLE);
  Heap::Resize why = Heap::Resize::Failed;
  void* p = heap->reallocate(lpMem, dwBytes, dwFlags & HEAP_ZERO_MEMORY, !(dwFlags & HEAP_REALLOC_IN_PLACE_ONLY), &why);
  if (p) return p;
  if (why == Heap::Resize::NotABlock) return fail(ERROR_INVALID_PARAMETER);
  return heap_failure(dwFlags);
}

extern "C" BOOL WINAPI HeapFree(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem) {
  (void)dwFlags;
  Heap* heap = heap_of(hHeap);
  if (!heap) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!lpMem || heap->free(lpMem)) return TRUE;
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

extern "C" SIZE_T WINAPI HeapSize(HANDLE hHeap, DWORD dwFlags, LPCVOID lpMem) {
  (void)dwFlags;
  Heap* heap = heap_of(hHeap);
  std::optional<size_t> size = heap ? heap->size(lpMem) : std::nullopt;
  if (!size) {
    SetLastError(heap ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return static_cast<SIZE_T>(-1);
  }
  return *size;
}
