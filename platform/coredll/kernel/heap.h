// A heap of the process: blocks from the C allocator, each recorded with the size asked for, so
// that a handle that is not a live block of this heap is refused instead of corrupting memory.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace ce::kernel {

class Heap {
 public:
  Heap() = default;
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;
  ~Heap();  // frees every block still allocated

  // Null when memory runs out. A block of 0 bytes is a valid, distinct block.
  void* allocate(size_t size, bool zero);
  // Null when `block` is not a live block (and it is left as it was), or when memory runs out,
  // or when the block cannot grow where it is and may not move. The new bytes are zeroed when
  // asked.
  enum class Resize { Failed, NotABlock };
  void* reallocate(void* block, size_t size, bool zero, bool may_move, Resize* why = nullptr);
  // False when `block` is not a live block.
  bool free(void* block);
  // The size asked for, or nothing when `block` is not a live block.
  std::optional<size_t> size(const void* block) const;
  bool contains(const void* block) const { return size(block).has_value(); }

  // The lock count of a block (the moveable-memory lock of LocalLock), moved by `delta`; nothing
  // when `block` is not a live block.
  std::optional<unsigned> add_lock(const void* block, int delta);

 private:
  struct Block {
    size_t size = 0;
    unsigned locks = 0;
  };
  mutable std::mutex mutex_;
  std::unordered_map<const void*, Block> blocks_;
};

// The process heap, which LocalAlloc also draws from.
Heap& process_heap();

}  // namespace ce::kernel
