// The host's life: the window, loading and freeing the items, their layout, the selection and
// the options dialog. The messages themselves are handled in host_messages.cpp.
#include "today_host.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ce::shell {
namespace {

// A copy of at most N - 1 characters, NUL-terminated.
template <size_t N>
void copy_text(WCHAR (&to)[N], const std::u16string& from) {
  size_t n = std::min<size_t>(from.size(), N - 1);
  std::copy_n(from.data(), n, reinterpret_cast<char16_t*>(to));
  to[n] = 0;
}

RECT work_area() {
  RECT rc{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &rc, 0);
  return rc;
}

int screen_dpi() {
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

}  // namespace

TodayHost::TodayHost(HINSTANCE instance, const HostOptions& options) : instance_(instance), options_(options) {
  if (options_.date_text.empty()) options_.date_text = local_date_text();
}

TodayHost::~TodayHost() { shutdown(); }

std::unique_ptr<TodayHost> TodayHost::start(HINSTANCE instance, const HostOptions& options) {
  std::unique_ptr<TodayHost> host(new TodayHost(instance, options));
  WNDCLASSW wc{};
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.lpszClassName = kHostClass;
  if (!RegisterClassW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    NKDbgPrintfW(L"shell: cannot register the Today window class (error %u)", GetLastError());
    return nullptr;
  }
  RECT area = work_area();
  HWND hwnd = CreateWindowExW(0, kHostClass, L"Today", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, area.left, area.top,
                              area.right - area.left, area.bottom - area.top, nullptr, nullptr, instance, host.get());
  if (!hwnd) {
    NKDbgPrintfW(L"shell: cannot create the Today window (error %u)", GetLastError());
    return nullptr;
  }
  // Items wait for this event before they answer a refresh query; it is set once they are loaded.
  host->ready_ = CreateEventW(nullptr, TRUE, FALSE, SHELL_API_READY_EVENT);
  host->load_items();
  if (host->ready_) SetEvent(host->ready_);
  host->refresh();
  host->layout();
  SetTimer(hwnd, kRefreshTimer, kRefreshInterval, nullptr);
  SetForegroundWindow(hwnd);
  SetFocus(hwnd);
  UpdateWindow(hwnd);
  return host;
}

void TodayHost::load_items() {
  for (const ItemEntry& entry : read_item_entries()) {
    if (!entry.enabled) continue;
    if (items_.size() >= k_cTodayItemsMax) {
      NKDbgPrintfW(L"shell: more than %d Today items; %s left out", int(k_cTodayItemsMax), entry.name.c_str());
      continue;
    }
    load_item(entry);
  }
}

void TodayHost::load_item(const ItemEntry& entry) {
  auto name = reinterpret_cast<LPCWSTR>(entry.name.c_str());
  auto dll = reinterpret_cast<LPCWSTR>(entry.dll.c_str());
  // The item finds its settings by its name: a name cut to fit the record would be another's.
  if (entry.name.size() >= MAX_ITEMNAME) {
    NKDbgPrintfW(L"shell: Today item %s: the name is longer than %d characters", name, MAX_ITEMNAME - 1);
    return;
  }
  HMODULE library = LoadLibraryW(dll);
  if (!library) {
    NKDbgPrintfW(L"shell: Today item %s: cannot load %s (error %u)", name, dll, GetLastError());
    return;
  }
  auto initialize = reinterpret_cast<PFNCUSTOMINITIALIZEITEM>(
      reinterpret_cast<void*>(GetProcAddressW(library, MAKEINTRESOURCE(ORDINAL_INITIALIZEITEM))));
  if (!initialize) {
    NKDbgPrintfW(L"shell: Today item %s: %s has no ordinal 240", name, dll);
    FreeLibrary(library);
    return;
  }
  auto item = std::make_unique<HostItem>();
  item->entry = entry;
  item->library = library;
  TODAYLISTITEM& r = item->record;
  copy_text(r.szName, entry.name);
  r.tlit = tlitCustom;
  r.dwOrder = entry.order;
  r.fEnabled = TRUE;
  r.fOptions = entry.options;
  copy_text(r.szDLLPath, entry.dll);
  r.hinstDLL = library;
  item->window = initialize(&r, window_);
  r.hwndCustom = item->window;
  if (!item->window) {
    NKDbgPrintfW(L"shell: Today item %s made no window", name);
    FreeLibrary(library);
    return;
  }
  items_.push_back(std::move(item));
}

RECT TodayHost::client() const {
  RECT rc{};
  GetClientRect(window_, &rc);
  return rc;
}

// Items are stacked from the date line down, each as high as its record says, as wide as the
// window; an item of height 0 is kept out of sight until it reports one.
void TodayHost::layout() {
  RECT rc = client();
  int dpi = screen_dpi();
  theme_.resize(rc.right, rc.bottom, dpi);
  int y = theme_.date_line_height();
  for (const auto& item : items_) {
    int height = int(std::min<DWORD>(item->record.cyp, DWORD(rc.bottom)));
    RECT next{0, y, rc.right, y + height};
    if (!EqualRect(&next, &item->rect) || !IsWindowVisible(item->window)) {
      MoveWindow(item->window, next.left, next.top, next.right - next.left, height, TRUE);
      ShowWindow(item->window, height > 0 ? SW_SHOWNORMAL : SW_HIDE);
      item->rect = next;
    }
    y += height;
  }
  InvalidateRect(window_, nullptr, TRUE);
}

bool TodayHost::refresh() {
  bool changed = false;
  for (const auto& item : items_) {
    if (SendMessageW(item->window, WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&item->record), 0)) {
      changed = true;
    }
  }
  if (changed) layout();
  return changed;
}

int TodayHost::index_of(HWND item) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->window == item) return int(i);
  }
  return -1;
}

bool TodayHost::select(int index, WPARAM key) {
  if (index < -1 || index >= int(items_.size())) return false;
  if (index == selected_) return true;
  if (selected_ >= 0) SendMessageW(items_[size_t(selected_)]->window, WM_TODAYCUSTOM_LOSTSELECTION, 0, 0);
  selected_ = -1;
  if (index < 0) return true;
  if (!SendMessageW(items_[size_t(index)]->window, WM_TODAYCUSTOM_RECEIVEDSELECTION, key, 0)) return false;
  selected_ = index;
  return true;
}

void TodayHost::took_selection(HWND item) {
  int index = index_of(item);
  if (index < 0) return;
  if (selected_ >= 0 && selected_ != index) {
    SendMessageW(items_[size_t(selected_)]->window, WM_TODAYCUSTOM_LOSTSELECTION, 0, 0);
  }
  selected_ = index;
  SetFocus(window_);  // the keys keep coming to the host
}

INT_PTR TodayHost::open_options(int index) {
  if (index < 0 || index >= int(items_.size()) || !items_[size_t(index)]->entry.options) return -1;
  HMODULE library = items_[size_t(index)]->library;
  auto proc = reinterpret_cast<DLGPROC>(
      reinterpret_cast<void*>(GetProcAddressW(library, MAKEINTRESOURCE(ORDINAL_OPTIONSDIALOGPROC))));
  if (!proc) return -1;
  // Shown as the handset shows a settings dialog: with "ok" in the navigation bar, which ends
  // it with IDOK. The item's template is copied with that extended style added.
  HRSRC found = FindResourceW(library, MAKEINTRESOURCE(500), RT_DIALOG);
  HGLOBAL loaded = found ? LoadResource(library, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  DWORD size = found ? SizeofResource(library, found) : 0;
  if (!data || size < sizeof(DLGTEMPLATE)) return DialogBoxParamW(library, MAKEINTRESOURCE(500), window_, proc, 0);
  std::vector<DWORD> copy((size + sizeof(DWORD) - 1) / sizeof(DWORD));
  std::memcpy(copy.data(), data, size);
  auto* words = reinterpret_cast<WORD*>(copy.data());
  bool extended = words[1] == 0xFFFF;  // DLGTEMPLATEEX: version 1, signature 0xFFFF
  copy[extended ? 2 : 1] |= WS_EX_CAPTIONOKBTN;
  return DialogBoxIndirectParamW(library, reinterpret_cast<LPCDLGTEMPLATEW>(copy.data()), window_, proc, 0);
}

void TodayHost::shutdown() {
  if (window_) KillTimer(window_, kRefreshTimer);
  for (auto& item : items_) {
    if (IsWindow(item->window)) DestroyWindow(item->window);
    FreeLibrary(item->library);
  }
  items_.clear();
  selected_ = -1;
  if (window_) {
    HWND hwnd = window_;
    window_ = nullptr;
    DestroyWindow(hwnd);
  }
  if (ready_) {
    ResetEvent(ready_);
    CloseHandle(ready_);
    ready_ = nullptr;
  }
}

}  // namespace ce::shell
