// Shared by the sheet tests: an owner window, page records over the test's templates, a
// recording page procedure and sheet callback, and the device log.
//
// Receivers: each page records WM_INITDIALOG, WM_NOTIFY, WM_ACTIVATE and WM_DESTROY with its
// page index (the page record's lParam) as lParam; WM_NOTIFY is recorded with the notification
// code as wParam. The callback records kCallback + its message, with the window it was given
// as wParam. The sheet itself is recorded only when a test subclasses it.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <aygshell.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "coredll/gwes/tests/msg_recorder.h"
#include "coredll/gwes/tests/support.h"
#include "device/core/device.h"
#include "device/kernel/log.h"

namespace ce::commctrl::testing {

using ce::test::ExpectedMessage;
using ce::test::lparam;
using ce::test::wparam;

inline constexpr UINT kCallback = WM_APP + 0x100;
inline const HWND kCallbackReceiver = reinterpret_cast<HWND>(uintptr_t(0xCA11));

inline ExpectedMessage notify(UINT code, int page) { return {WM_NOTIFY, wparam | lparam, WPARAM(code), LPARAM(page)}; }
inline ExpectedMessage init(int page) { return {WM_INITDIALOG, lparam, 0, LPARAM(page)}; }
inline ExpectedMessage activate(WORD state, int page) {
  return {WM_ACTIVATE, wparam | lparam, WPARAM(state), LPARAM(page), 0xFFFF};
}
inline ExpectedMessage destroyed(int page) { return {WM_DESTROY, lparam, 0, LPARAM(page)}; }
inline ExpectedMessage callback(UINT code) { return {kCallback + code}; }

// What a page answers a notification with (its DWL_MSGRESULT), by page and code.
inline std::map<std::pair<int, UINT>, LONG_PTR>& page_answers() {
  static std::map<std::pair<int, UINT>, LONG_PTR> a;
  return a;
}

// The page's window rectangle (screen) after its SHInitDialog in WM_INITDIALOG.
inline RECT& rect_at_init() {
  static RECT r;
  return r;
}

inline BOOL CALLBACK page_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* rec = ce::test::MessageRecorder::current();
  if (msg == WM_INITDIALOG) {
    auto* psp = reinterpret_cast<const PROPSHEETPAGEW*>(lp);
    SetWindowLongW(hwnd, DWL_USER, psp ? psp->lParam : -1);
    // As the program's pages do: sized to the page area by the shell.
    SHINITDLGINFO info{SHIDIM_FLAGS, hwnd, SHIDIF_SIZEDLG | SHIDIF_SIPDOWN};
    EXPECT_TRUE(SHInitDialog(&info));
    GetWindowRect(hwnd, &rect_at_init());
    if (rec) rec->record(hwnd, msg, wp, psp ? psp->lParam : -1);
    return TRUE;
  }
  LPARAM page = GetWindowLongW(hwnd, DWL_USER);
  switch (msg) {
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<const NMHDR*>(lp);
      if (rec) rec->record(hwnd, msg, hdr->code, page);
      auto it = page_answers().find({int(page), hdr->code});
      if (it == page_answers().end()) return FALSE;
      SetWindowLongW(hwnd, DWL_MSGRESULT, it->second);
      return TRUE;
    }
    case WM_ACTIVATE:
    case WM_DESTROY:
      if (rec) rec->record(hwnd, msg, wp, page);
      return FALSE;
  }
  return FALSE;
}

inline std::u16string& link_text() {
  static std::u16string t;
  return t;
}
// Run by the callback at PSCB_INITIALIZED (a test gives the sheet its menu bar there).
inline std::function<void(HWND)>& on_initialized() {
  static std::function<void(HWND)> f;
  return f;
}

inline int CALLBACK sheet_callback(HWND hwnd, UINT msg, LPARAM lp) {
  if (auto* rec = ce::test::MessageRecorder::current())
    rec->record(kCallbackReceiver, kCallback + msg, reinterpret_cast<WPARAM>(hwnd), lp);
  switch (msg) {
    case PSCB_INITIALIZED:
      if (on_initialized()) on_initialized()(hwnd);
      return 1;
    case PSCB_GETVERSION:
      return 0x20E;
    case PSCB_GETLINKTEXT: {
      auto* out = reinterpret_cast<WCHAR*>(lp);
      size_t n = std::min<size_t>(link_text().size(), 255);
      for (size_t i = 0; i < n; ++i) out[i] = WCHAR(link_text()[i]);
      out[n] = 0;
      return 1;
    }
  }
  return 0;
}

inline LRESULT CALLBACK owner_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProcW(hwnd, msg, wp, lp);
}

class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::test::boot_virtual_device();
    page_answers().clear();
    link_text().clear();
    on_initialized() = nullptr;
    log_mark_ = last_log();
    WNDCLASSW wc{};
    wc.lpfnWndProc = owner_proc;
    wc.lpszClassName = L"SheetOwner";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassW(&wc);
    owner_ = CreateWindowExW(0, L"SheetOwner", nullptr, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner_);
    titles_ = {u"Main", u"Advanced", u"Backpack"};
    for (int i = 0; i < 3; ++i) {
      PROPSHEETPAGEW p{};
      p.dwSize = sizeof p;
      p.dwFlags = PSP_USETITLE;
      p.pszTemplate = MAKEINTRESOURCEW(100 + i);
      p.pszTitle = reinterpret_cast<LPCWSTR>(titles_[size_t(i)].c_str());
      p.pfnDlgProc = page_proc;
      p.lParam = i;
      pages_[i] = p;
    }
  }
  void TearDown() override {
    on_initialized() = nullptr;
    page_answers().clear();
  }

  PROPSHEETHEADERW header(UINT pages, DWORD flags = PSH_PROPSHEETPAGE | PSH_USECALLBACK | PSH_MODELESS |
                                                    PSH_MAXIMIZE) {
    PROPSHEETHEADERW h{};
    h.dwSize = sizeof h;
    h.dwFlags = flags;
    h.hwndParent = owner_;
    h.pszCaption = L"Power Property";
    h.nPages = pages;
    h.ppsp = pages_;
    h.pfnCallback = sheet_callback;
    return h;
  }

  HWND show(UINT pages) {
    PROPSHEETHEADERW h = header(pages);
    INT_PTR r = PropertySheetW(&h);
    return r == -1 ? nullptr : reinterpret_cast<HWND>(r);
  }

  static HWND page(HWND sheet, int i) {
    return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_INDEXTOHWND, WPARAM(i), 0));
  }

  static uint64_t last_log() {
    auto e = ce::device::current().log().since(0);
    return e.empty() ? 0 : e.back().n;
  }
  std::string new_log() const {
    std::string out;
    for (const auto& e : ce::device::current().log().since(log_mark_)) out += e.text + "\n";
    return out;
  }

  HWND owner_ = nullptr;
  std::vector<std::u16string> titles_;
  PROPSHEETPAGEW pages_[3]{};
  uint64_t log_mark_ = 0;
};

}  // namespace ce::commctrl::testing
