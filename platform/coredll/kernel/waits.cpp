// Waiting for kernel objects, and closing handles.
#include <windows.h>

#include <array>
#include <memory>
#include <vector>

#include "coredll/kernel/handles.h"
#include "device/core/device.h"
#include "device/kernel/objects.h"

extern "C" DWORD WINAPI WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL fWaitAll,
                                               DWORD dwMilliseconds) {
  if (nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS || !lpHandles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  // The objects stay referenced for the whole wait, whatever other threads close meanwhile.
  // Neither list allocates once the thread has waited before: a zero-time poll is cheap.
  std::array<std::shared_ptr<ce::kernel::KernelObject>, MAXIMUM_WAIT_OBJECTS> held;
  thread_local std::vector<uint64_t> ids;
  ids.clear();
  ids.reserve(MAXIMUM_WAIT_OBJECTS);
  for (DWORD i = 0; i < nCount; ++i) {
    auto object = ce::kernel::lookup_any_handle(lpHandles[i]);
    if (!object) return WAIT_FAILED;
    auto id = object->wait_id();
    if (!id) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    ids.push_back(*id);
    held[i] = std::move(object);
  }
  ce::device::WaitResult r = ce::device::current().objects().wait(ids, fWaitAll != FALSE, dwMilliseconds);
  switch (r.status) {
    case ce::device::WaitResult::Status::Signalled: return WAIT_OBJECT_0 + r.index;
    case ce::device::WaitResult::Status::Timeout: return WAIT_TIMEOUT;
    case ce::device::WaitResult::Status::Failed: break;
  }
  // Every handle was valid, so the device refused the list itself (an object named twice in a
  // wait for all).
  SetLastError(ERROR_INVALID_PARAMETER);
  return WAIT_FAILED;
}

extern "C" DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  return WaitForMultipleObjects(1, &hHandle, FALSE, dwMilliseconds);
}

extern "C" BOOL WINAPI CloseHandle(HANDLE hObject) { return ce::kernel::close_handle(hObject); }
