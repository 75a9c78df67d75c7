// Window classes: registration per module, global and system classes, extra bytes and the
// dialog class's named slots.
#include <gtest/gtest.h>
#include <windows.h>

#include "coredll/internal/window_manager.h"
#include "coredll/gwes/tests/support.h"

namespace {

LRESULT CALLBACK plain_proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

// Made-up module handles: module(1) is 0x10000 and module(7) is 0x70000. They serve just to tell
// registrations apart.
HINSTANCE module(int n) { return reinterpret_cast<HINSTANCE>(uintptr_t(0x10000 * n)); }

ATOM register_class(LPCWSTR name, HINSTANCE inst, UINT style = 0, int extra = 0) {
  WNDCLASSW wc{};
  wc.style = style;
  wc.lpfnWndProc = plain_proc;
  wc.hInstance = inst;
  wc.cbWndExtra = extra;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = name;
  return RegisterClassW(&wc);
}

class Classes : public ::testing::Test {
 protected:
  void SetUp() override { ce::test::boot_virtual_device(); }
};

TEST_F(Classes, RegisteredPerModuleAndFoundByNameOrAtom) {
  ATOM a = register_class(L"Probe", module(1), CS_HREDRAW | CS_VREDRAW);
  ASSERT_NE(a, 0);
  // The same name in another module is another class; in the same module it is refused.
  EXPECT_NE(register_class(L"probe", module(2)), 0);
  // Differs from the first registration in case alone, so the refusal shows that names compare
  // without regard to case.
  EXPECT_EQ(register_class(L"PROBE", module(1)), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_ALREADY_EXISTS));

  WNDCLASSW wc{};
  ASSERT_TRUE(GetClassInfoW(module(1), L"pRoBe", &wc));
  EXPECT_EQ(wc.style, UINT(CS_HREDRAW | CS_VREDRAW));
  EXPECT_EQ(wc.lpfnWndProc, &plain_proc);
  EXPECT_EQ(wc.hInstance, module(1));

  HWND h = CreateWindowExW(0, MAKEINTATOM(a), L"t", 0, 0, 0, 10, 10, nullptr, nullptr, module(1), nullptr);
  ASSERT_NE(h, nullptr);
  WCHAR name[16];
  EXPECT_EQ(GetClassNameW(h, name, 16), 5);
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(name)), u"Probe");
  EXPECT_EQ(GetClassNameW(h, name, 3), 2);  // cut to the buffer, NUL-terminated
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(name)), u"Pr");

  // A class with windows stays; without them it goes, and then creating fails.
  EXPECT_FALSE(UnregisterClassW(L"Probe", module(1)));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_HAS_WINDOWS));
  // Destroying the last window of the class is what lets the next unregistration succeed; a second
  // attempt then finds no class.
  DestroyWindow(h);
  EXPECT_TRUE(UnregisterClassW(L"Probe", module(1)));
  EXPECT_FALSE(UnregisterClassW(L"Probe", module(1)));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_DOES_NOT_EXIST));
  EXPECT_EQ(CreateWindowExW(0, L"Probe", nullptr, 0, 0, 0, 1, 1, nullptr, nullptr, module(1), nullptr), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(Classes, BadRegistrationsAreRefused) {
  EXPECT_EQ(RegisterClassW(nullptr), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  WNDCLASSW wc{};
  wc.lpfnWndProc = plain_proc;
  EXPECT_EQ(RegisterClassW(&wc), 0);  // no name
  // The name is now present, so the negative extra size is the only defect left to cause the
  // refusal.
  wc.lpszClassName = L"neg";
  wc.cbWndExtra = -4;
  EXPECT_EQ(RegisterClassW(&wc), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(Classes, GlobalAndSystemClassesServeEveryModule) {
  ASSERT_NE(register_class(L"Shared", module(1), CS_GLOBALCLASS), 0);
  WNDCLASSW sys{};
  sys.lpfnWndProc = plain_proc;
  sys.lpszClassName = L"SysThing";
  ASSERT_NE(ce::gwes::register_system_class(sys, 0), 0);
  // Neither class was registered for module(7), and the second is asked for in lower case; both
  // must still be found.
  for (LPCWSTR name : {L"Shared", L"systhing"}) {
    HWND h = CreateWindowExW(0, name, nullptr, 0, 0, 0, 5, 5, nullptr, nullptr, module(7), nullptr);
    EXPECT_NE(h, nullptr);
    DestroyWindow(h);
  }
  // A program cannot take a system class away.
  EXPECT_FALSE(UnregisterClassW(L"SysThing", nullptr));
}

TEST_F(Classes, ExtraBytesHoldPointerSizedValuesInStepsOfFour) {
  // Eight extra bytes give two slots, at offsets 0 and 4, each holding a full LONG_PTR.
  register_class(L"Extra", nullptr, 0, 8);
  HWND h = CreateWindowExW(0, L"Extra", nullptr, 0, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  // Needs more than 32 bits, so a slot cut to 4 bytes, or a write at offset 4 running into it,
  // would show when it is read back.
  const LONG_PTR big = LONG_PTR(0x123456789abcdefLL);
  EXPECT_EQ(SetWindowLongW(h, 0, big), 0);
  EXPECT_EQ(SetWindowLongW(h, 4, 7), 0);
  EXPECT_EQ(GetWindowLongW(h, 0), big);  // nothing truncated, slots independent
  EXPECT_EQ(GetWindowLongW(h, 4), 7);
  EXPECT_EQ(SetWindowLongW(h, 4, 9), 7);  // the previous value
  // Offset 8 is just past the two slots, 2 is not a multiple of four and -100 is negative. Since 0
  // is also a valid stored value, the last error is cleared first and tells failure apart.
  for (int bad : {8, 2, -100}) {
    SetLastError(0);
    EXPECT_EQ(GetWindowLongW(h, bad), 0) << bad;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_INDEX)) << bad;
  }
}

TEST_F(Classes, DialogClassWindowsHaveTheNamedSlots) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = plain_proc;
  wc.lpszClassName = L"DlgProbe";
  // The class asks for no extra bytes of its own; the kDialogClass flag is what provides the DWL
  // slots and makes is_dialog_window answer true.
  ASSERT_NE(ce::gwes::register_system_class(wc, ce::gwes::kDialogClass), 0);
  HWND d = CreateWindowExW(0, L"DlgProbe", nullptr, 0, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(ce::gwes::is_dialog_window(d));
  auto proc = reinterpret_cast<LONG_PTR>(&plain_proc);
  // All three slots are written before any is read, so overlapping storage would be caught. The
  // DWL_USER value needs more than 32 bits.
  SetWindowLongW(d, DWL_MSGRESULT, -1);
  SetWindowLongW(d, DWL_DLGPROC, proc);
  SetWindowLongW(d, DWL_USER, LONG_PTR(0x7fffffff12345678LL));
  EXPECT_EQ(GetWindowLongW(d, DWL_MSGRESULT), -1);
  EXPECT_EQ(GetWindowLongW(d, DWL_DLGPROC), proc);
  EXPECT_EQ(GetWindowLongW(d, DWL_USER), LONG_PTR(0x7fffffff12345678LL));
}

}  // namespace

namespace {

TEST_F(Classes, StandardControlsExistBeforeAnyDialog) {
  WNDCLASSW wc{};
  // No class is registered here and no dialog is created, so the lookup itself must find the
  // control class, again whatever the case of the name.
  EXPECT_TRUE(GetClassInfoW(nullptr, L"Static", &wc));
  HWND top = CreateWindowExW(0, L"STATIC", L"top", WS_VISIBLE, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(top, nullptr);
  HWND check = CreateWindowExW(0, L"BUTTON", L"x", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0, 40, 20, top,
                               nullptr, nullptr, nullptr);
  EXPECT_NE(check, nullptr);
  EXPECT_NE(CreateWindowExW(0, L"ComboBox", nullptr, WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 40, 60, top, nullptr,
                            nullptr, nullptr),
            nullptr);
  // Takes the child controls with it, so they need no cleanup of their own.
  DestroyWindow(top);
}

}  // namespace
