/*
 * Records errors for the calling thread, optionally logging them on the current device, and
 * formats resource names.
 */
#include "coredll/gdi/errors.h"

#include "device/core/device.h"
#include "base/utf.h"
#include "device/kernel/log.h"

namespace ce::gdi {

void fail(DWORD error, const std::string& message) {
  SetLastError(error);
  ce::device::current().log().write("gdi: " + message);
}

void fail_quietly(DWORD error) { SetLastError(error); }

std::string resource_name(LPCWSTR name) {
  // A numeric name carries its number in the pointer itself, so it must not be read as a string.
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(static_cast<unsigned>(reinterpret_cast<uintptr_t>(name)));
  return "\"" + ce::to_utf8(ce::view16(name)) + "\"";
}

}  // namespace ce::gdi
