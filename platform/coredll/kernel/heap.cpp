#include "coredll/kernel/heap.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace ce::kernel {

Heap::~Heap() {
  for (auto& [block, info] : blocks_) std::free(const_cast<void*>(block));
}

void* Heap::allocate(size_t size, bool zero) {
  // Every block has at least one byte behind it, so that a 0-byte block is a distinct address.
  void* p = zero ? std::calloc(size ? size : 1, 1) : std::malloc(size ? size : 1);
  if (!p) return nullptr;
  std::lock_guard lock(mutex_);
  try {
    blocks_.emplace(p, Block{size, 0});
  } catch (const std::bad_alloc&) {
    std::free(p);
    return nullptr;
  }
  return p;
}

void* Heap::reallocate(void* block, size_t size, bool zero, bool may_move, Resize* why) {
  auto fail = [&](Resize reason) -> void* {
    if (why) *why = reason;
    return nullptr;
  };
  std::lock_guard lock(mutex_);
  auto it = blocks_.find(block);
  if (it == blocks_.end()) return fail(Resize::NotABlock);
  const size_t old_size = it->second.size;
  // A block may stay where it is when the allocator gave it room enough.
  if (size <= malloc_usable_size(block)) {
    if (zero && size > old_size) std::memset(static_cast<char*>(block) + old_size, 0, size - old_size);
    it->second.size = size;
    return block;
  }
  if (!may_move) return fail(Resize::Failed);
  void* moved = std::realloc(block, size ? size : 1);
  if (!moved) return fail(Resize::Failed);
  if (zero && size > old_size) std::memset(static_cast<char*>(moved) + old_size, 0, size - old_size);
  // The record moves with its node, so nothing is allocated once the memory has moved.
  auto node = blocks_.extract(it);
  node.key() = moved;
  node.mapped().size = size;
  blocks_.insert(std::move(node));
  return moved;
}

bool Heap::free(void* block) {
  std::lock_guard lock(mutex_);
  if (blocks_.erase(block) == 0) return false;
  std::free(block);
  return true;
}

std::optional<size_t> Heap::size(const void* block) const {
  std::lock_guard lock(mutex_);
  auto it = blocks_.find(block);
  if (it == blocks_.end()) return std::nullopt;
  return it->second.size;
}

std::optional<unsigned> Heap::add_lock(const void* block, int delta) {
  std::lock_guard lock(mutex_);
  auto it = blocks_.find(block);
  if (it == blocks_.end()) return std::nullopt;
  unsigned& locks = it->second.locks;
  if (delta < 0 && locks == 0) return 0u;
  locks = static_cast<unsigned>(static_cast<int>(locks) + delta);
  return locks;
}

Heap& process_heap() {
  // Never destroyed: static destructors of the program may still free blocks.
  static Heap* heap = new Heap;
  return *heap;
}

}  // namespace ce::kernel
