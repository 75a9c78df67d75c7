// SHCreateMenuBar: the soft-key bar for a window, empty, from a menu-bar resource (its buttons
// name the keys' texts, commands and popups), or from a MENU resource (SHCMBF_HMENU: each of
// the first two top-level items is a key, opening its popup or sending its command).
#include <windows.h>
#include <aygshell.h>
#include <commctrl.h>

#include "aygshell/bar_resource.h"
#include "aygshell/menu_bar.h"
#include "aygshell/shell_common.h"
#include "base/utf.h"

using ce::aygshell::BarContent;
using ce::aygshell::refuse;
using ce::aygshell::SoftKey;

namespace {

// SHCreateMenuBar refuses a call with a bit outside this set, so a newly supported flag has to be
// added here first.
constexpr DWORD kKnownBarFlags = SHCMBF_EMPTYBAR | SHCMBF_HIDDEN | SHCMBF_HIDESIPBUTTON | SHCMBF_COLORBK | SHCMBF_HMENU;
constexpr size_t kSoftKeys = 2;

// The buffer starts zeroed, so an item without text gives an empty string; a text over 127
// characters is cut to fit with its NUL.
std::u16string menu_text(HMENU menu, UINT position) {
  wchar_t text[128] = {};
  GetMenuStringW(menu, position, text, 128, MF_BYPOSITION);
  return reinterpret_cast<char16_t*>(text);
}

// An id with no string gives an empty text, which keys_from_bar relies on to fall back to the
// popup's own title.
std::u16string string_of(HINSTANCE instance, UINT id) {
  wchar_t text[128] = {};
  LoadStringW(instance, id, text, 128);
  return reinterpret_cast<char16_t*>(text);
}

// The keys of a MENU resource: its first two top-level items.
bool keys_from_menu(const SHMENUBARINFO& mbi, BarContent& content) {
  // The whole menu stays loaded with the bar, because each key's popup is a handle inside it.
  content.menu = LoadMenuW(mbi.hInstRes, MAKEINTRESOURCEW(mbi.nToolBarId));
  if (!content.menu) {
    // Read before the message is built, since building strings may change the last error.
    DWORD error = GetLastError();
    return refuse(error, "SHCreateMenuBar: no menu " + std::to_string(mbi.nToolBarId) + " for the bar (error " +
                             std::to_string(error) + ")");
  }
  int count = GetMenuItemCount(content.menu);
  // A failed count is -1, which skips the loop and leaves a bar without keys.
  for (int i = 0; i < count && content.keys.size() < kSoftKeys; ++i) {
    SoftKey key;
    key.text = menu_text(content.menu, UINT(i));
    key.menu = GetSubMenu(content.menu, i);
    // An item that opens a popup has no command id of its own, so its key carries 0.
    key.command = key.menu ? 0 : GetMenuItemID(content.menu, i);
    key.enabled = !(GetMenuState(content.menu, UINT(i), MF_BYPOSITION) & MF_GRAYED);
    content.keys.push_back(std::move(key));
  }
  return true;
}

// The keys of a menu-bar resource: its first two buttons that are not separators.
bool keys_from_bar(const SHMENUBARINFO& mbi, BarContent& content) {
  std::string name = "menu bar resource " + std::to_string(mbi.nToolBarId);
  HRSRC found = FindResourceW(mbi.hInstRes, MAKEINTRESOURCEW(mbi.nToolBarId), RT_RCDATA);
  if (!found) return refuse(GetLastError(), "SHCreateMenuBar: no " + name);
  auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(mbi.hInstRes, found)));
  ce::aygshell::BarResource bar;
  std::string error;
  if (!bytes || !ce::aygshell::parse_bar_resource(std::span(bytes, SizeofResource(mbi.hInstRes, found)), bar, error))
    return refuse(ERROR_BAD_FORMAT, "SHCreateMenuBar: " + name + ": " + error);
  // The menu is loaded only when some button opens a popup, so a bar of plain commands works
  // whatever its menu id. Every button counts here, even one past the first two keys.
  bool opens_menus = false;
  for (const auto& b : bar.buttons) opens_menus |= b.popup != NOMENU;
  if (opens_menus) {
    content.menu = LoadMenuW(mbi.hInstRes, MAKEINTRESOURCEW(bar.menu_id));
    if (!content.menu)
      return refuse(ERROR_BAD_FORMAT, "SHCreateMenuBar: " + name + " names menu " + std::to_string(bar.menu_id) +
                                          ", which does not load (error " + std::to_string(GetLastError()) + ")");
  }
  // Separators advance `i` but add no key: with separator, A, B, C the keys are A (i = 1) and B (i
  // = 2), and C is never reached.
  for (size_t i = 0; i < bar.buttons.size() && content.keys.size() < kSoftKeys; ++i) {
    const auto& b = bar.buttons[i];
    if (b.style & TBSTYLE_SEP) continue;
    SoftKey key;
    key.command = b.command;
    key.enabled = b.state & TBSTATE_ENABLED;
    if (b.popup != NOMENU) {
      key.menu = GetSubMenu(content.menu, b.popup);
      if (!key.menu) {
        // BarContent has no destructor and this menu will not reach create_menu_bar, so it is
        // released here.
        if (content.menu) DestroyMenu(content.menu);
        return refuse(ERROR_BAD_FORMAT, "SHCreateMenuBar: " + name + ": button " + std::to_string(i) + " opens popup " +
                                            std::to_string(b.popup) + " of menu " + std::to_string(bar.menu_id) +
                                            ", which has no popup there");
      }
    }
    key.text = b.text_id ? string_of(mbi.hInstRes, b.text_id) : std::u16string();
    // A popup key without a string takes the title of its popup in the menu.
    if (key.text.empty() && b.popup != NOMENU) key.text = menu_text(content.menu, b.popup);
    content.keys.push_back(std::move(key));
  }
  return true;
}

}  // namespace

extern "C" BOOL WINAPI SHCreateMenuBar(SHMENUBARINFO* pmbi) {
  if (!pmbi) return refuse(ERROR_INVALID_PARAMETER, "SHCreateMenuBar: no SHMENUBARINFO");
  if (pmbi->cbSize < sizeof(SHMENUBARINFO))
    return refuse(ERROR_INVALID_PARAMETER, "SHCreateMenuBar: cbSize " + std::to_string(pmbi->cbSize) +
                                               " (SHMENUBARINFO is " + std::to_string(sizeof(SHMENUBARINFO)) + " bytes)");
  // Cleared once cbSize shows the field is there, so the later failures leave the caller a null
  // bar.
  pmbi->hwndMB = nullptr;
  if (!IsWindow(pmbi->hwndParent)) return refuse(ERROR_INVALID_WINDOW_HANDLE, "SHCreateMenuBar: hwndParent is not a window");
  if (pmbi->dwFlags & ~kKnownBarFlags)
    return refuse(ERROR_INVALID_PARAMETER, "SHCreateMenuBar: unknown flags " + std::to_string(pmbi->dwFlags & ~kKnownBarFlags));
  BarContent content;
  // An empty bar, or a resource id of 0, skips loading and gives a bar with no keys.
  if (!(pmbi->dwFlags & SHCMBF_EMPTYBAR) && pmbi->nToolBarId != 0) {
    bool made = (pmbi->dwFlags & SHCMBF_HMENU) ? keys_from_menu(*pmbi, content) : keys_from_bar(*pmbi, content);
    if (!made) return FALSE;
  }
  // The menu's ownership passes to the bar here; create_menu_bar destroys it if the window cannot
  // be made, so nothing is released below. Commands go to hwndParent itself, even when it is a
  // child of the top-level window.
  HWND bar = ce::aygshell::create_menu_bar(ce::aygshell::top_level_of(pmbi->hwndParent), pmbi->hwndParent,
                                           pmbi->dwFlags, pmbi->clrBk, std::move(content));
  if (!bar) return FALSE;
  pmbi->hwndMB = bar;
  return TRUE;
}
