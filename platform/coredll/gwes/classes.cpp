// Window classes: per module, global (CS_GLOBALCLASS) and the runtime's system classes.
#include <algorithm>

#include "coredll/controls/controls.h"
#include "base/ascii.h"
#include "coredll/gwes/state.h"
#include "base/utf.h"

namespace ce::gwes {
namespace {

// A name below 0x10000 is an atom carried in the pointer, so that test comes first: such a value
// must not be read as a string.
bool name_matches(const WindowClass& c, LPCWSTR name) {
  if (IS_INTRESOURCE(name)) return c.atom == ATOM(reinterpret_cast<uintptr_t>(name));
  return same_name(c.name, ce::view16(name));
}

// Skips global classes even when their instance matches, so the two scopes stay apart for
// add_class_locked's duplicate test.
std::shared_ptr<WindowClass> find_local_locked(LPCWSTR name, HINSTANCE instance) {
  for (auto& c : state().classes)
    if (!c->global && c->instance == instance && name_matches(*c, name)) return c;
  return nullptr;
}

std::shared_ptr<WindowClass> find_global_locked(LPCWSTR name) {
  for (auto& c : state().classes)
    if (c->global && name_matches(*c, name)) return c;
  return nullptr;
}

// RegisterClassW and register_system_class both end here, with the state lock held. Zero means
// failure, with the last error set.
ATOM add_class_locked(const WNDCLASSW& wc, bool global, bool system, unsigned flags) {
  State& s = state();
  // The order matters: null and atoms are ruled out before the first character is read. Window
  // extra bytes may run from 0 to 4096.
  if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName) || !*wc.lpszClassName || wc.cbWndExtra < 0 ||
      wc.cbClsExtra < 0 || wc.cbWndExtra > 4096) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Duplicates are sought in the new class's own scope, so a module may register a local class
  // under a global one's name; find_class_locked then prefers the local one.
  bool exists = global ? find_global_locked(wc.lpszClassName) != nullptr
                       : find_local_locked(wc.lpszClassName, wc.hInstance) != nullptr;
  if (exists) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  // 0xFFFF is not handed out, and unregistering a class does not give its atom back.
  if (s.next_atom == 0xFFFF) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  auto c = std::make_shared<WindowClass>();
  c->name = text_of(wc.lpszClassName);
  c->atom = s.next_atom++;
  c->style = wc.style;
  c->proc = wc.lpfnWndProc;
  c->class_extra = wc.cbClsExtra;
  c->window_extra = wc.cbWndExtra;
  // A dialog class asking for 0 extra bytes gets 12; one asking for 30 keeps 30.
  if (flags & kDialogClass) c->window_extra = std::max(c->window_extra, 12);
  c->instance = wc.hInstance;
  c->icon = wc.hIcon;
  c->cursor = wc.hCursor;
  c->background = wc.hbrBackground;
  c->menu_name = wc.lpszMenuName;
  c->flags = flags;
  c->global = global;
  c->system = system;
  s.classes.push_back(c);
  return c->atom;
}

}  // namespace

// Tries the module's own classes, then the global ones, then the looser match below. Sets no error
// itself; callers report a null result.
std::shared_ptr<WindowClass> find_class_locked(LPCWSTR name, HINSTANCE instance) {
  if (!name) return nullptr;
  if (auto c = find_local_locked(name, instance)) return c;
  if (auto c = find_global_locked(name)) return c;
  // A class registered without an instance, or a window made without one, still finds the
  // program's own classes by name.
  for (auto& c : state().classes)
    if (!c->global && (!instance || !c->instance) && name_matches(*c, name)) return c;
  return nullptr;
}

// Global whatever the style says, and marked system so that UnregisterClassW passes it over.
// RegisterClassW passes 0 where this takes flags.
ATOM register_system_class(const WNDCLASSW& wc, unsigned flags) {
  Lock lock(state().mutex);
  return add_class_locked(wc, true, true, flags);
}

bool is_dialog_window(HWND hwnd) {
  Lock lock(state().mutex);
  Window* w = find_locked(hwnd);
  return w && (w->cls->flags & kDialogClass);
}

// The key is upper-cased in ASCII, so names differing only in ASCII case share one entry and a
// later describer replaces the earlier. The name is read as text, so it must not be an atom.
void set_state_describer(LPCWSTR class_name, StateDescriber describer) {
  if (!class_name) return;
  std::u16string key = ascii_uppered(ce::view16(class_name));
  Lock lock(state().mutex);
  state().describers[key] = std::move(describer);
}

}  // namespace ce::gwes

using namespace ce::gwes;

extern "C" {

ATOM WINAPI RegisterClassW(const WNDCLASSW* lpWndClass) {
  if (!lpWndClass) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Lock lock(state().mutex);
  return add_class_locked(*lpWndClass, (lpWndClass->style & CS_GLOBALCLASS) != 0, false, 0);
}

BOOL WINAPI UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance) {
  State& s = state();
  Lock lock(s.mutex);
  if (!lpClassName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The instance must match exactly, for global classes too: only the module that registered a
  // class can remove it.
  auto it = std::find_if(s.classes.begin(), s.classes.end(), [&](const auto& c) {
    return !c->system && c->instance == hInstance && name_matches(*c, lpClassName);
  });
  if (it == s.classes.end()) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // CreateWindowExW raises this count under the same lock, so no window can appear between the
  // test and the erase.
  if ((*it)->windows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  s.classes.erase(it);
  return TRUE;
}

BOOL WINAPI GetClassInfoW(HINSTANCE hInstance, LPCWSTR lpClassName, LPWNDCLASSW lpWndClass) {
  ce::controls::register_control_classes();
  Lock lock(state().mutex);
  auto c = find_class_locked(lpClassName, hInstance);
  if (!c) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (!lpWndClass) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  lpWndClass->style = c->style;
  lpWndClass->lpfnWndProc = c->proc;
  lpWndClass->cbClsExtra = c->class_extra;
  lpWndClass->cbWndExtra = c->window_extra;
  lpWndClass->hInstance = c->instance;
  lpWndClass->hIcon = c->icon;
  lpWndClass->hCursor = c->cursor;
  lpWndClass->hbrBackground = c->background;
  lpWndClass->lpszMenuName = c->menu_name;
  // Points into the class's own string, which the caller must not free or keep past the class's
  // life.
  lpWndClass->lpszClassName = reinterpret_cast<LPCWSTR>(c->name.c_str());
  return TRUE;
}

int WINAPI GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount) {
  Lock lock(state().mutex);
  Window* w = find_locked(hWnd);
  if (!w) return 0;
  if (!lpClassName || nMaxCount <= 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // Leaves room for the terminator: "Button" with a count of 4 gives "But" and returns 3.
  int n = std::min<int>(int(w->cls->name.size()), nMaxCount - 1);
  std::copy_n(w->cls->name.data(), n, reinterpret_cast<char16_t*>(lpClassName));
  lpClassName[n] = 0;
  return n;
}

}  // extern "C"
