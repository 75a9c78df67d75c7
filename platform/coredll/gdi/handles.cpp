/*
 * Converts owned graphics objects to tagged handle values and back through one process-wide table.
 * Inserting composes the value and stores it in the object, while finding and removing share one
 * decoding step that checks the tag, slot, generation and kind. The free functions at the end wrap
 * the table and add error codes. Nothing but lock() touches the mutex, so the caller must take it
 * first and keep it while using a returned pointer.
 */
#include "coredll/gdi/handles.h"

#include <new>

#include "base/slot_table.h"

namespace ce::gdi {

namespace {
// A handle is 0x10000000 | generation << 20 | kind << 16 | slot.
constexpr uintptr_t kTag = 0x10000000;
constexpr uintptr_t kTagMask = 0xF0000000;
// The slot has the low 16 bits of a handle, so a larger table would run into the kind bits.
constexpr size_t kMaxSlots = 0x10000;
// Generations take bits 20 to 27; more than 0x100 would spill into the tag.
constexpr uint32_t kGenerations = 0x100;
}  // namespace

class Table {
 public:
  HGDIOBJ insert(std::unique_ptr<Object> object) {
    Object* raw = object.get();
    auto key = slots_.insert(std::move(object));
    if (!key) return nullptr;
    // A brush (kind 2) in slot 5 with generation 2 becomes 0x10220005.
    uintptr_t value = kTag | uintptr_t{key->generation} << 20 | uintptr_t{static_cast<uint8_t>(raw->kind())} << 16 |
                      key->slot;
    raw->handle_ = reinterpret_cast<HGDIOBJ>(value);
    return raw->handle_;
  }

  Object* find(const void* handle) {
    std::unique_ptr<Object>* slot = decode(handle);
    return slot ? slot->get() : nullptr;
  }

  std::unique_ptr<Object> remove(const void* handle) {
    // Decoding first also checks the kind, which the slot key leaves out. Ownership passes to the
    // caller, so dropping the result destroys the object.
    return decode(handle) ? slots_.remove(key_of(handle)) : nullptr;
  }

  std::vector<Object*> all_of(Kind kind) {
    std::vector<Object*> out;
    slots_.for_each([&](std::unique_ptr<Object>& object) {
      if (object->kind() == kind) out.push_back(object.get());
    });
    return out;
  }

  std::recursive_mutex mutex;

 private:
  using Slots = SlotTable<std::unique_ptr<Object>>;

  static Slots::Key key_of(const void* handle) {
    uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    return {value & 0xFFFF, uint32_t((value >> 20) & 0xFF)};
  }

  // The slot a handle names, when the tag and the kind it carries are right.
  std::unique_ptr<Object>* decode(const void* handle) {
    uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    if ((value & kTagMask) != kTag) return nullptr;
    std::unique_ptr<Object>* slot = slots_.find(key_of(handle));
    uint8_t kind = (value >> 16) & 0xF;
    return slot && static_cast<uint8_t>((*slot)->kind()) == kind ? slot : nullptr;
  }

  Slots slots_{kMaxSlots, kGenerations};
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

// Unlike find, this sets no error code when the handle is refused.
std::unique_ptr<Object> remove(const void* handle) { return table().remove(handle); }

std::vector<Object*> all_of(Kind kind) { return table().all_of(kind); }

}  // namespace ce::gdi
