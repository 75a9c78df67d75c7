#include "coredll/gdi/handles.h"

#include <new>

namespace ce::gdi {

namespace {
// A handle is 0x10000000 | generation << 20 | kind << 16 | slot.
constexpr uintptr_t kTag = 0x10000000;
constexpr uintptr_t kTagMask = 0xF0000000;
constexpr size_t kMaxSlots = 0x10000;
constexpr uint32_t kGenerations = 0x100;
}  // namespace

class Table {
 public:
  HGDIOBJ insert(std::unique_ptr<Object> object) {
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
    Slot& slot = slots_[index];
    uintptr_t value = kTag | uintptr_t{slot.generation} << 20 | uintptr_t{static_cast<uint8_t>(object->kind())} << 16 |
                      index;
    object->handle_ = reinterpret_cast<HGDIOBJ>(value);
    slot.object = std::move(object);
    return slot.object->handle_;
  }

  Object* find(const void* handle) {
    Slot* slot = decode(handle);
    return slot ? slot->object.get() : nullptr;
  }

  std::unique_ptr<Object> remove(const void* handle) {
    Slot* slot = decode(handle);
    if (!slot) return nullptr;
    std::unique_ptr<Object> object = std::move(slot->object);
    slot->generation = (slot->generation + 1) % kGenerations;
    if (slot->generation == 0) slot->generation = 1;
    free_.push_back(static_cast<size_t>(slot - slots_.data()));
    return object;
  }

  std::vector<Object*> all_of(Kind kind) {
    std::vector<Object*> out;
    for (Slot& slot : slots_)
      if (slot.object && slot.object->kind() == kind) out.push_back(slot.object.get());
    return out;
  }

  std::recursive_mutex mutex;

 private:
  struct Slot {
    std::unique_ptr<Object> object;
    uint32_t generation = 1;
  };

  Slot* decode(const void* handle) {
    uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    if ((value & kTagMask) != kTag) return nullptr;
    size_t index = value & 0xFFFF;
    uint32_t generation = (value >> 20) & 0xFF;
    uint8_t kind = (value >> 16) & 0xF;
    if (index >= slots_.size()) return nullptr;
    Slot& slot = slots_[index];
    if (!slot.object || slot.generation != generation || static_cast<uint8_t>(slot.object->kind()) != kind)
      return nullptr;
    return &slot;
  }

  std::vector<Slot> slots_;
  std::vector<size_t> free_;
};

namespace {
// Never destroyed: the programs' static objects delete their bitmaps and contexts from their
// destructors, after the other statics may be gone.
Table& table() {
  alignas(Table) static unsigned char storage[sizeof(Table)];
  static Table* t = ::new (storage) Table;
  return *t;
}
}  // namespace

std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock(table().mutex); }

HGDIOBJ insert(std::unique_ptr<Object> object) {
  HGDIOBJ h = table().insert(std::move(object));
  if (!h) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return h;
}

Object* find(const void* handle) {
  Object* object = table().find(handle);
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

std::unique_ptr<Object> remove(const void* handle) { return table().remove(handle); }

std::vector<Object*> all_of(Kind kind) { return table().all_of(kind); }

}  // namespace ce::gdi
