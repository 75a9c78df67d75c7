// The process's table of kernel handles (events, processes, stream devices, ...).
//
// A HANDLE names a slot and the generation of that slot, so every call validates it: a closed
// (stale) handle, a value that never came from the table, INVALID_HANDLE_VALUE, NULL or a handle
// of another kind is refused with ERROR_INVALID_HANDLE and never touches freed memory. Objects
// are shared: a lookup keeps the object alive for the caller even if another thread closes the
// handle at the same time.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace ce::kernel {

enum class Kind : uint32_t {
  Event = 1,
  Process,
  Thread,
  Device,  // a stream device opened with CreateFileW ("BAT2:")
  File,    // a file of the device's files
  Find,    // a search of a folder (FindFirstFileW)
};

// Base of everything a kernel handle can refer to. The destructor runs when the last handle
// is closed and the last lookup result is released; it releases what the object holds.
class KernelObject {
 public:
  explicit KernelObject(Kind kind) : kind_(kind) {}
  virtual ~KernelObject() = default;
  KernelObject(const KernelObject&) = delete;
  KernelObject& operator=(const KernelObject&) = delete;

  Kind kind() const { return kind_; }
  // The device object that WaitForSingleObject/WaitForMultipleObjects wait on, if the object
  // can be waited for.
  virtual std::optional<uint64_t> wait_id() const { return std::nullopt; }

 private:
  Kind kind_;
};

// Adds an object and returns its new handle; NULL with ERROR_NOT_ENOUGH_MEMORY when the table
// is full.
HANDLE insert_handle(std::shared_ptr<KernelObject> object);

// The object behind a handle if it is open and of the expected kind; otherwise null with
// ERROR_INVALID_HANDLE set.
std::shared_ptr<KernelObject> lookup_handle(HANDLE handle, Kind kind);
// The object behind a handle of any kind (waits accept every waitable kind).
std::shared_ptr<KernelObject> lookup_any_handle(HANDLE handle);

template <class T>
std::shared_ptr<T> lookup_handle_as(HANDLE handle, Kind kind) {
  return std::static_pointer_cast<T>(lookup_handle(handle, kind));
}

// Closes a handle: FALSE with ERROR_INVALID_HANDLE when it is not open. The current process's
// pseudo handle closes successfully and is not affected.
BOOL close_handle(HANDLE handle);

// The value GetCurrentProcess returns; it is not in the table.
inline HANDLE current_process_pseudo_handle() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(0x42)); }

}  // namespace ce::kernel
