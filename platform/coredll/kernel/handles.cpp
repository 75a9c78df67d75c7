#include "coredll/kernel/handles.h"

#include <mutex>
#include <new>
#include <vector>

#include "base/slot_table.h"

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

class Table {
 public:
  HANDLE insert(std::shared_ptr<KernelObject> object) {
    std::lock_guard lock(mutex_);
    auto key = slots_.insert(std::move(object));
    return key ? encode(*key) : nullptr;
  }

  std::shared_ptr<KernelObject> find(HANDLE handle) {
    std::lock_guard lock(mutex_);
    auto key = decode(handle);
    auto* object = key ? slots_.find(*key) : nullptr;
    return object ? *object : nullptr;
  }

  // Returns the object taken out so that its destructor runs outside the table's lock.
  std::shared_ptr<KernelObject> remove(HANDLE handle) {
    std::lock_guard lock(mutex_);
    auto key = decode(handle);
    return key ? slots_.remove(*key) : nullptr;
  }

 private:
  using Slots = SlotTable<std::shared_ptr<KernelObject>>;

  static HANDLE encode(Slots::Key key) {
    uintptr_t v = kTag | (uintptr_t{key.generation} << (kSlotBits + 2)) | (uintptr_t{key.slot} << 2);
    return reinterpret_cast<HANDLE>(v);
  }

  static std::optional<Slots::Key> decode(HANDLE handle) {
    auto v = reinterpret_cast<uintptr_t>(handle);
    if ((v & ~uintptr_t{0x7FFFFFFF}) != 0 || (v & kTag) == 0 || (v & 3) != 0) return std::nullopt;
    return Slots::Key{(v >> 2) & (kMaxSlots - 1), uint32_t((v >> (kSlotBits + 2)) & kGenerationMask)};
  }

  std::mutex mutex_;
  Slots slots_{kMaxSlots, kGenerationMask + 1};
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
