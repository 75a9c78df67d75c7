// Events: named ones live in the device and are shared by every process of the handset.
#include <windows.h>

#include <memory>

#include "coredll/kernel/device_object.h"
#include "device/core/device.h"
#include "base/utf.h"
#include "device/kernel/objects.h"

namespace {

using ce::kernel::DeviceObject;
using ce::kernel::Kind;

// The new DeviceObject takes over the reference that came with the id, so callers must not release
// it themselves, whether or not a handle results.
HANDLE handle_for(uint64_t id) {
  // If the table refuses the handle, the object's destructor gives the reference back.
  return ce::kernel::insert_handle(std::make_shared<DeviceObject>(Kind::Event, id));
}

}  // namespace

extern "C" HANDLE WINAPI CreateEventW(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCWSTR lpName) {
  std::string name = ce::to_utf8(ce::view16(lpName));
  // The limit counts UTF-8 bytes, not characters. With MAX_PATH at 260 it is 1040 bytes, and a
  // name of 260 UTF-16 units needs at most 780.
  if (name.size() > 4 * MAX_PATH) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  ce::device::CreatedEvent e =
      ce::device::current().objects().create_event(name, bManualReset != FALSE, bInitialState != FALSE);
  HANDLE h = handle_for(e.id);
  // Success also sets the last error, since that is how a caller tells a new event from one that
  // already existed. When no handle was made, the error is left as it was.
  if (h) SetLastError(e.existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

extern "C" HANDLE WINAPI OpenEventW(DWORD, BOOL, LPCWSTR lpName) {
  // Opening needs a name to search for, so null and empty are refused before the device is asked.
  if (!lpName || !*lpName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto id = ce::device::current().objects().open_event(ce::to_utf8(ce::view16(lpName)));
  if (!id) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return handle_for(*id);
}

extern "C" BOOL WINAPI EventModify(HANDLE hEvent, DWORD func) {
  auto event = ce::kernel::lookup_handle_as<DeviceObject>(hEvent, Kind::Event);
  if (!event) return FALSE;
  // The id is empty if the device has been replaced since the handle was made; each case then
  // leaves ok false and the call ends with ERROR_INVALID_HANDLE.
  std::optional<uint64_t> id = event->id();
  ce::device::Objects& objects = ce::device::current().objects();
  bool ok = false;
  switch (func) {
    case EVENT_PULSE: ok = id && objects.pulse_event(*id); break;
    case EVENT_RESET: ok = id && objects.reset_event(*id); break;
    case EVENT_SET: ok = id && objects.set_event(*id); break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      // Returns here so that the invalid handle error below does not replace this one.
      return FALSE;
  }
  if (!ok) SetLastError(ERROR_INVALID_HANDLE);
  return ok ? TRUE : FALSE;
}

extern "C" BOOL WINAPI SetEvent(HANDLE hEvent) { return EventModify(hEvent, EVENT_SET); }
extern "C" BOOL WINAPI ResetEvent(HANDLE hEvent) { return EventModify(hEvent, EVENT_RESET); }
extern "C" BOOL WINAPI PulseEvent(HANDLE hEvent) { return EventModify(hEvent, EVENT_PULSE); }
