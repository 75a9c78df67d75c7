// Local memory and heaps.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

namespace {

// Allocates local and heap blocks, writes to them and reads back sizes, contents and last errors,
// without booting a device. all_zero shows that zeroed memory was really cleared, both in a new
// block and in the part a reallocation adds. Some tests pass a freed pointer again on purpose,
// purely as a value that has to be refused.
bool all_zero(const void* p, size_t n) {
  auto b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i]) return false;
  return true;
}

TEST(LocalMemory, AllocateSizeZeroAndFree) {
  for (UINT flags : {UINT(LMEM_FIXED), UINT(LPTR), UINT(LHND), UINT(LMEM_MOVEABLE)}) {
    HLOCAL h = LocalAlloc(flags, 100);
    ASSERT_NE(h, nullptr) << flags;
    EXPECT_EQ(LocalSize(h), 100u);
    void* p = LocalLock(h);
    ASSERT_NE(p, nullptr);
    if (flags & LMEM_ZEROINIT) {
      EXPECT_TRUE(all_zero(p, 100)) << flags;
    }
    // Touches all 100 bytes and leaves them non-zero, so a later zeroed block that reuses this
    // memory must really be cleared.
    std::memset(p, 0xAB, 100);
    // FALSE together with NO_ERROR means that no lock remains, not that the call failed.
    EXPECT_FALSE(LocalUnlock(h));
    EXPECT_EQ(GetLastError(), DWORD(NO_ERROR));
    EXPECT_EQ(LocalFree(h), nullptr);
  }
  HLOCAL empty = LocalAlloc(LPTR, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(LocalSize(empty), 0u);
  EXPECT_EQ(LocalFree(empty), nullptr);
  EXPECT_EQ(LocalFree(nullptr), nullptr);
}

TEST(LocalMemory, LocksCount) {
  HLOCAL h = LocalAlloc(LHND, 8);
  // Locking gives back the handle itself, so handle and pointer are one value even for a movable
  // block.
  EXPECT_EQ(LocalLock(h), h);
  EXPECT_EQ(LocalLock(h), h);
  // Two locks were taken: the first unlock leaves one (TRUE), the second leaves none (FALSE,
  // NO_ERROR), and the third has nothing to release (FALSE, ERROR_NOT_LOCKED).
  EXPECT_TRUE(LocalUnlock(h));
  EXPECT_FALSE(LocalUnlock(h));
  EXPECT_EQ(GetLastError(), DWORD(NO_ERROR));
  EXPECT_FALSE(LocalUnlock(h));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_LOCKED));
  LocalFree(h);
}

TEST(LocalMemory, ReallocateKeepsTheBytesAndZeroesWhatIsNew) {
  auto* p = static_cast<unsigned char*>(LocalAlloc(LMEM_FIXED, 16));
  std::memset(p, 7, 16);
  // LMEM_MOVEABLE allows the fixed block to move so that it can grow. LMEM_ZEROINIT clears only
  // the added bytes, 16 to 99999.
  auto* q = static_cast<unsigned char*>(LocalReAlloc(p, 100000, LMEM_MOVEABLE | LMEM_ZEROINIT));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(LocalSize(q), 100000u);
  EXPECT_EQ(q[0], 7);
  EXPECT_EQ(q[15], 7);
  EXPECT_TRUE(all_zero(q + 16, 100000 - 16));
  // Shrinking stays in place even for a fixed block.
  EXPECT_EQ(LocalReAlloc(q, 10, LMEM_FIXED), q);
  EXPECT_EQ(LocalSize(q), 10u);
  // A fixed block that cannot grow where it is is refused and left as it was.
  EXPECT_EQ(LocalReAlloc(q, 10000000, LMEM_FIXED), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(LocalSize(q), 10u);
  EXPECT_EQ(q[9], 7);
  // With LMEM_MODIFY only the attributes change and the size is ignored, so the 0 does not ask for
  // an empty block.
  EXPECT_EQ(LocalReAlloc(q, 0, LMEM_MODIFY | LMEM_MOVEABLE), q);
  LocalFree(q);
}

TEST(LocalMemory, WhatIsNotABlockIsRefused) {
  int on_stack = 0;
  HLOCAL h = LocalAlloc(LPTR, 4);
  LocalFree(h);
  for (HLOCAL bad : {HLOCAL(&on_stack), h}) {  // not a block, and freed twice
    // LocalFree reports failure by returning its argument and success by returning null.
    EXPECT_EQ(LocalFree(bad), bad);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(LocalSize(bad), 0u);
    EXPECT_EQ(LocalReAlloc(bad, 8, LMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(LocalLock(bad), nullptr);
  }
  EXPECT_EQ(LocalAlloc(0x1000, 4), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(Heaps, ProcessHeapAndCreatedHeaps) {
  HANDLE process = GetProcessHeap();
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(GetProcessHeap(), process);
  HANDLE own = HeapCreate(0, 0, 0);
  ASSERT_NE(own, nullptr);
  for (HANDLE heap : {process, own}) {
    auto* p = static_cast<unsigned char*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, 32));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(all_zero(p, 32));
    EXPECT_EQ(HeapSize(heap, 0, p), 32u);
    p[0] = 1;
    auto* q = static_cast<unsigned char*>(HeapReAlloc(heap, HEAP_ZERO_MEMORY, p, 64000));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q[0], 1);
    EXPECT_TRUE(all_zero(q + 32, 64000 - 32));
    // The block may not move here, and a thousandfold growth does not fit in place. The failure
    // leaves it valid at its old size, so `q` is still the pointer to free.
    EXPECT_EQ(HeapReAlloc(heap, HEAP_REALLOC_IN_PLACE_ONLY, q, 64000000), nullptr);
    EXPECT_EQ(HeapSize(heap, 0, q), 64000u);
    EXPECT_TRUE(HeapFree(heap, 0, q));
    EXPECT_FALSE(HeapFree(heap, 0, q));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    // The failure value is -1 because 0 can be the size of a real block.
    EXPECT_EQ(HeapSize(heap, 0, q), SIZE_T(-1));
  }
  // A block belongs to its heap only.
  void* p = HeapAlloc(own, 0, 8);
  // The refused call leaves the block with `own`, so HeapDestroy below still has something to
  // free.
  EXPECT_FALSE(HeapFree(process, 0, p));
  EXPECT_TRUE(HeapDestroy(own));  // frees what it still holds
  EXPECT_EQ(HeapAlloc(own, 0, 8), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(HeapDestroy(process));
}

}  // namespace
