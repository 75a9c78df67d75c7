// SHGetUIMetrics: the text size of the current screen, from the system font at the screen's DPI.
#include <windows.h>
#include <aygshell.h>

namespace {

// The system font's character height in pixels (negative, as LOGFONT has it) and the screen's DPI.
void system_text(LONG& height, int& dpi) {
  LOGFONTW lf{};
  GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
  HDC screen = GetDC(nullptr);
  dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  height = lf.lfHeight < 0 ? lf.lfHeight : -lf.lfHeight;
}

}  // namespace

extern "C" HRESULT WINAPI SHGetUIMetrics(SHUIMETRIC shuim, PVOID pvBuffer, DWORD cbBufferSize, DWORD* pcbRequired) {
  if (shuim != SHUIM_FONTSIZE_POINT && shuim != SHUIM_FONTSIZE_PIXEL && shuim != SHUIM_FONTSIZE_PERCENTAGE)
    return E_INVALIDARG;
  if (pcbRequired) *pcbRequired = sizeof(DWORD);
  if (!pvBuffer) return pcbRequired ? S_OK : E_INVALIDARG;
  if (cbBufferSize < sizeof(DWORD)) return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
  LONG height = 0;
  int dpi = 96;
  system_text(height, dpi);
  DWORD value = 100;
  if (shuim == SHUIM_FONTSIZE_PIXEL) value = static_cast<DWORD>(-height);
  if (shuim == SHUIM_FONTSIZE_POINT) value = static_cast<DWORD>(MulDiv(-height, 72, dpi));
  *static_cast<DWORD*>(pvBuffer) = value;
  return S_OK;
}
