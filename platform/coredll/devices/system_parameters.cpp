// SystemParametersInfoW: the OEM information text, the platform type and the work area.
#include <windows.h>

#include <cstring>
#include <string>

#include "coredll/internal/window_manager.h"
#include "device/core/device.h"
#include "base/utf.h"
#include "device/drivers/drivers.h"

namespace {

// Copies text into a buffer of `bytes` bytes, NUL-terminated, cut to fit (never between the
// two halves of a surrogate pair). A buffer too small for even the terminator fails.
BOOL copy_text(const std::u16string& text, UINT bytes, PVOID buffer) {
  if (!buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  size_t room = bytes / sizeof(char16_t);
  if (room == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  size_t n = text.size() < room - 1 ? text.size() : room - 1;
  if (n > 0 && n < text.size() && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
  auto* out = static_cast<char16_t*>(buffer);
  std::memcpy(out, text.data(), n * sizeof(char16_t));
  out[n] = u'\0';
  return TRUE;
}

}  // namespace

extern "C" BOOL WINAPI SystemParametersInfoW(UINT uiAction, UINT uiParam, PVOID pvParam, UINT /*fWinIni*/) {
  switch (uiAction) {
    case SPI_GETOEMINFO:
      return copy_text(ce::to_utf16(ce::device::current().drivers().oem_info()), uiParam, pvParam);
    case SPI_GETPLATFORMTYPE:
      return copy_text(u"PocketPC", uiParam, pvParam);
    case SPI_GETWORKAREA:
      if (!pvParam) break;
      *static_cast<RECT*>(pvParam) = ce::gwes::work_area();
      return TRUE;
    default:
      break;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}
