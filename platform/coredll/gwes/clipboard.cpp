// The clipboard calls. The data lives with the device, so every process sees the same; this
// process keeps only the local memory handles it handed out or was handed: GetClipboardData's
// stay valid until the process opens the clipboard again, and those given to SetClipboardData
// belong to the clipboard from then on and are freed when it is closed.
//
// Text is kept as it was put, and the other text format is made from it on request: ANSI text
// (CF_TEXT) in the handset's code page.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include <windows.h>

#include "device/clipboard/clipboard.h"
#include "device/core/device.h"

namespace {

using Bytes = ce::device::Clipboard::Bytes;

struct LocalSide {
  std::mutex mutex;
  bool open = false;
  std::map<UINT, HLOCAL> current;  // what GetClipboardData returns for the data there now
  std::vector<HLOCAL> handed;      // every handle GetClipboardData returned since the open
  std::vector<HLOCAL> taken;       // what SetClipboardData was given
};

LocalSide& local() {
  static LocalSide s;
  return s;
}

uint32_t self() { return uint32_t(::getpid()); }
ce::device::Clipboard& board() { return ce::device::current().clipboard(); }

bool is_text(UINT format) { return format == CF_TEXT || format == CF_UNICODETEXT; }

// Text data ends at its first terminator (kept); a block without one gets one.
Bytes trimmed_text(UINT format, const uint8_t* p, size_t n) {
  const size_t unit = format == CF_UNICODETEXT ? 2 : 1;
  size_t end = 0;
  while (end + unit <= n) {
    bool zero = p[end] == 0 && (unit == 1 || p[end + 1] == 0);
    if (zero) return Bytes(p, p + end + unit);
    end += unit;
  }
  Bytes out(p, p + end);
  out.insert(out.end(), unit, 0);
  return out;
}

// The other text format, made from the one that is there.
std::optional<Bytes> converted(UINT format) {
  if (format == CF_TEXT) {
    auto wide = board().get(self(), CF_UNICODETEXT);
    if (!wide || wide->size() < 2) return std::nullopt;
    auto* text = reinterpret_cast<LPCWSTR>(wide->data());
    int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::nullopt;
    Bytes out(size_t(n), 0);
    WideCharToMultiByte(CP_ACP, 0, text, -1, reinterpret_cast<LPSTR>(out.data()), n, nullptr, nullptr);
    return out;
  }
  if (format == CF_UNICODETEXT) {
    auto narrow = board().get(self(), CF_TEXT);
    if (!narrow || narrow->empty()) return std::nullopt;
    auto* text = reinterpret_cast<LPCSTR>(narrow->data());
    int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 0) return std::nullopt;
    Bytes out(size_t(n) * 2, 0);
    MultiByteToWideChar(CP_ACP, 0, text, -1, reinterpret_cast<LPWSTR>(out.data()), n);
    return out;
  }
  return std::nullopt;
}

// The formats there, with the text format that can be made from another.
std::vector<uint32_t> available() {
  std::vector<uint32_t> f = board().formats();
  bool wide = std::find(f.begin(), f.end(), CF_UNICODETEXT) != f.end();
  bool narrow = std::find(f.begin(), f.end(), CF_TEXT) != f.end();
  if (wide && !narrow) f.push_back(CF_TEXT);
  if (narrow && !wide) f.push_back(CF_UNICODETEXT);
  return f;
}

void free_all(std::vector<HLOCAL>& handles) {
  for (HLOCAL h : handles) LocalFree(h);
  handles.clear();
}

}  // namespace

extern "C" {

BOOL WINAPI OpenClipboard(HWND hWndNewOwner) {
  if (!board().open(self(), reinterpret_cast<uintptr_t>(hWndNewOwner))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  LocalSide& l = local();
  std::lock_guard lock(l.mutex);
  l.open = true;
  l.current.clear();
  free_all(l.handed);
  return TRUE;
}

BOOL WINAPI CloseClipboard(void) {
  LocalSide& l = local();
  std::lock_guard lock(l.mutex);
  if (!l.open || !board().close(self())) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  l.open = false;
  free_all(l.taken);
  return TRUE;
}

BOOL WINAPI EmptyClipboard(void) {
  if (!board().empty(self())) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  // Handles already returned stay valid until the next open; new data gets new ones.
  LocalSide& l = local();
  std::lock_guard lock(l.mutex);
  l.current.clear();
  return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hMem) {
  // Data rendered later on request (a null handle) is not offered.
  if (!hMem || uFormat == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LocalSide& l = local();
  std::lock_guard lock(l.mutex);
  if (!l.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  size_t size = LocalSize(hMem);
  const auto* p = static_cast<const uint8_t*>(LocalLock(hMem));
  if (!p && size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Bytes data = is_text(uFormat) ? trimmed_text(uFormat, p, size) : Bytes(p, p + size);
  LocalUnlock(hMem);
  if (data.size() > ce::device::Clipboard::kMaxBytes) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (!board().set(self(), uFormat, data)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  // The clipboard owns the handle now, even one it handed out itself: it is freed once.
  std::erase(l.handed, hMem);
  if (std::find(l.taken.begin(), l.taken.end(), hMem) == l.taken.end()) l.taken.push_back(hMem);
  l.current.clear();  // a text format made from another may have changed too
  return hMem;
}

HANDLE WINAPI GetClipboardData(UINT uFormat) {
  LocalSide& l = local();
  std::lock_guard lock(l.mutex);
  if (!l.open) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (auto it = l.current.find(uFormat); it != l.current.end()) return it->second;
  std::optional<Bytes> data = board().get(self(), uFormat);
  if (!data && is_text(uFormat)) data = converted(uFormat);
  if (!data) return nullptr;
  HLOCAL h = LocalAlloc(LMEM_MOVEABLE, UINT(std::max<size_t>(data->size(), 1)));
  if (!h) return nullptr;
  if (void* p = LocalLock(h)) {
    if (!data->empty()) std::memcpy(p, data->data(), data->size());
    LocalUnlock(h);
  }
  l.current[uFormat] = h;
  l.handed.push_back(h);
  return h;
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format) {
  auto f = available();
  return std::find(f.begin(), f.end(), format) != f.end();
}

int WINAPI CountClipboardFormats(void) { return int(available().size()); }

UINT WINAPI EnumClipboardFormats(UINT format) {
  {
    LocalSide& l = local();
    std::lock_guard lock(l.mutex);
    if (!l.open) {
      SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
      return 0;
    }
  }
  auto f = available();
  if (format == 0) return f.empty() ? 0 : f.front();
  auto it = std::find(f.begin(), f.end(), format);
  SetLastError(ERROR_SUCCESS);
  return (it == f.end() || it + 1 == f.end()) ? 0 : *(it + 1);
}

HWND WINAPI GetClipboardOwner(void) { return reinterpret_cast<HWND>(uintptr_t(board().owner())); }

}  // extern "C"
