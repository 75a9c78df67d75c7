#include "coredll/kernel/handles.h"

#include <mutex>
#include <new>
#include <vector>

namespace ce::kernel {
namespace {

// A handle value is 0x40000000 | generation << 16 | slot << 2: it fits in 32 bits (code that
// keeps handles in a DWORD still works), is never NULL, -1 or the pseudo handle, and carries a
// tag bit so that most garbage values are refused before the table is even consulted.
constexpr uintptr_t kTag = 0x40000000;
constexpr uintptr_t kSlotBits = 14;
constexpr uintptr_t kGenerationBits = 14;
constexpr size_t kMaxSlots = size_t{1} << kSlotBits;
constexpr uint32_t kGenerationMask = (1u << kGenerationBits) - 1;

struct Slot {
  std::shared_ptr<KernelObject> object;
  uint32_t generation = 1;
};

class Table {
 public:
  HANDLE insert(std::shared_ptr<KernelObject> object) {
    std::lock_guard lock(mutex_);
    size_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else if (slots_.size() < kMaxSlots) {
      index = slots_.size();
      slots_.emplace_back();
    } else {
      return nullptr;
    }
    slots_[index].object = std::move(object);
    return encode(index, slots_[index].generation);
  }

  std::shared_ptr<KernelObject> find(HANDLE handle) {
    std::lock_guard lock(mutex_);
    Slot* slot = decode(handle);
    return slot ? slot->object : nullptr;
  }

  // Returns the object taken out so that its destructor runs outside the table's lock.
  std::shared_ptr<KernelObject> remove(HANDLE handle) {
    std::lock_guard lock(mutex_);
    Slot* slot = decode(handle);
    if (!slot) return nullptr;
    std::shared_ptr<KernelObject> object = std::move(slot->object);
    slot->generation = (slot->generation + 1) & kGenerationMask;
    if (slot->generation == 0) slot->generation = 1;
    free_.push_back(static_cast<size_t>(slot - slots_.data()));
    return object;
  }

 private:
  static HANDLE encode(size_t index, uint32_t generation) {
    uintptr_t v = kTag | (uintptr_t{generation} << (kSlotBits + 2)) | (uintptr_t{index} << 2);
    return reinterpret_cast<HANDLE>(v);
  }

  Slot* decode(HANDLE handle) {
    auto v = reinterpret_cast<uintptr_t>(handle);
    if ((v & ~uintptr_t{0x7FFFFFFF}) != 0 || (v & kTag) == 0 || (v & 3) != 0) return nullptr;
    size_t index = (v >> 2) & (kMaxSlots - 1);
    uint32_t generation = (v >> (kSlotBits + 2)) & kGenerationMask;
    if (index >= slots_.size()) return nullptr;
    Slot& slot = slots_[index];
    if (!slot.object || slot.generation != generation) return nullptr;
    return &slot;
  }

  std::mutex mutex_;
  std::vector<Slot> slots_;
  std::vector<size_t> free_;
};

// Never destroyed: static objects of the program may close their handles during exit, after
// the runtime's own statics would be gone.
Table& table() {
  alignas(Table) static unsigned char storage[sizeof(Table)];
  static Table* t = ::new (storage) Table;
  return *t;
}

}  // namespace

HANDLE insert_handle(std::shared_ptr<KernelObject> object) {
  if (!object) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HANDLE h = table().insert(std::move(object));
  if (!h) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return h;
}

std::shared_ptr<KernelObject> lookup_any_handle(HANDLE handle) {
  std::shared_ptr<KernelObject> object = table().find(handle);
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

std::shared_ptr<KernelObject> lookup_handle(HANDLE handle, Kind kind) {
  std::shared_ptr<KernelObject> object = table().find(handle);
  if (!object || object->kind() != kind) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return object;
}

BOOL close_handle(HANDLE handle) {
  if (handle == current_process_pseudo_handle()) return TRUE;
  std::shared_ptr<KernelObject> object = table().remove(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  object.reset();  // the object's destructor may call into the device
  return TRUE;
}

}  // namespace ce::kernel
