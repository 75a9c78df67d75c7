// Menus as programs build and change them: creating, loading from a MENU resource, adding,
// changing and removing items by command or by position, their enabled and checked states, and
// reading them back.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

#include "base/utf.h"
#include "coredll/menus/menu_store.h"
#include "coredll/menus/menu_template.h"
#include "coredll/modules/resources.h"

using ce::menus::Item;
using ce::menus::Menu;
using ce::menus::Place;

namespace {

// Implements the Win32 menu calls on top of the menu store. The calls work on menus under the
// store's lock, which the helpers expect their caller to hold, and resolve the handle and item
// through find or locate. New content is built in a separate Item by item_from_flags or apply_info
// and stored only once it is accepted, so a refused insertion or change leaves the menu as it was.
// Results that point at an item are Places, which name the menu that really holds it, possibly a
// submenu of the one passed in.
constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
// Callers mix state, type and lookup bits in one argument. Masking with these two sets keeps bits
// such as MF_POPUP and MF_BYPOSITION out of the stored item.
constexpr UINT kTypeFlags = MF_MENUBREAK | MF_MENUBARBREAK | MFT_RADIOCHECK | MFT_RIGHTJUSTIFY;
// 0 cannot mark a failure, as it is a valid earlier state: enabled or unchecked.
constexpr DWORD kNotFound = 0xFFFFFFFF;

template <class T>
T fail(DWORD error, T result) {
  SetLastError(error);
  return result;
}

// Null gives empty text. The cast reads the string as UTF-16 units, so wchar_t must be 16 bits
// wide.
std::u16string text_of(LPCWSTR s) { return s ? std::u16string(reinterpret_cast<const char16_t*>(s)) : std::u16string(); }

// Checks that `submenu` may go into `holder`: a menu of the table that does not hold `holder`.
bool submenu_fits(HMENU submenu, const Menu* holder) {
  if (!ce::menus::find(submenu)) return fail(ERROR_INVALID_MENU_HANDLE, false);
  // Putting a menu under one that it already holds would close a loop, and a search by command
  // that goes down the submenus would not end.
  if (ce::menus::contains(submenu, holder)) return fail(ERROR_INVALID_PARAMETER, false);
  return true;
}

// The item AppendMenuW, InsertMenuW and ModifyMenuW describe by their flags.
bool item_from_flags(UINT flags, UINT_PTR id, LPCWSTR text, const Menu* holder, Item& item) {
  // An Item has no place for a bitmap or a drawing callback, so these are refused and not stored
  // as text.
  if (flags & (MF_BITMAP | MF_OWNERDRAW)) return fail(ERROR_NOT_SUPPORTED, false);
  item = Item{};
  item.state = flags & kStateFlags;
  item.type = flags & kTypeFlags;
  // A separator returns early: whatever id, submenu or text was passed is ignored and stays at its
  // default.
  if (flags & MF_SEPARATOR) {
    item.type |= MFT_SEPARATOR;
    return true;
  }
  if (flags & MF_POPUP) {
    // With MF_POPUP the id argument carries the submenu's handle, so the item gets no command id.
    item.submenu = reinterpret_cast<HMENU>(id);
    if (!submenu_fits(item.submenu, holder)) return false;
  } else {
    item.id = UINT(id);
  }
  item.text = text_of(text);
  return true;
}

// Tells a bad menu from a missing item in the last error. MF_BYCOMMAND is 0, so the absence of
// MF_BYPOSITION selects the search by command. Callers must edit place->menu and not `menu`, since
// that search can end in a submenu.
std::optional<Place> locate(HMENU menu, UINT position, UINT flags) {
  if (!ce::menus::find(menu)) return fail(ERROR_INVALID_MENU_HANDLE, std::optional<Place>());
  auto place = ce::menus::locate(menu, position, flags & MF_BYPOSITION);
  if (!place) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
  return place;
}

// Builds the menus of a parsed template under `menu`.
bool build(HMENU menu, const std::vector<ce::menus::TemplateItem>& items) {
  // `m` is kept across create and the recursive calls, so the store must not move existing menus
  // when it adds one.
  Menu* m = ce::menus::find(menu);
  for (const auto& t : items) {
    Item item;
    item.state = t.flags & kStateFlags;
    item.type = (t.flags & kTypeFlags) | (t.separator ? MFT_SEPARATOR : 0);
    item.id = t.id;
    item.text = t.text;
    if (t.popup) {
      item.submenu = ce::menus::create(true);
      if (!item.submenu || !build(item.submenu, t.children)) return fail(ERROR_NOT_ENOUGH_MEMORY, false);
    }
    m->items.push_back(std::move(item));
  }
  return true;
}

std::string resource_name(LPCWSTR name) {
  // An integer id is not a readable pointer, so this test must come before text_of. Id 101 gives
  // 101, a string name is put in quotes.
  if (IS_INTRESOURCE(name)) return std::to_string(reinterpret_cast<uintptr_t>(name));
  return "\"" + ce::to_utf8(text_of(name)) + "\"";
}

void fill_info(const Item& item, LPMENUITEMINFOW mii) {
  if (mii->fMask & MIIM_STATE) mii->fState = item.state;
  if (mii->fMask & MIIM_ID) mii->wID = item.id;
  if (mii->fMask & MIIM_SUBMENU) mii->hSubMenu = item.submenu;
  if (mii->fMask & MIIM_CHECKMARKS) mii->hbmpChecked = mii->hbmpUnchecked = nullptr;
  if (mii->fMask & MIIM_DATA) mii->dwItemData = item.data;
  if (mii->fMask & MIIM_TYPE) {
    mii->fType = item.type;
    if (!item.separator()) {
      UINT length = UINT(item.text.size());
      // On entry cch is the buffer size with the terminator, on return the full text length
      // without it. For "Open" and a cch of 3, n is min(4, 2) = 2: "Op" and a zero are written and
      // cch becomes 4. Without a buffer the caller just learns the length. Testing cch > 0 keeps
      // cch - 1 from wrapping around.
      if (mii->dwTypeData && mii->cch > 0) {
        UINT n = std::min(length, mii->cch - 1);
        item.text.copy(reinterpret_cast<char16_t*>(mii->dwTypeData), n);
        mii->dwTypeData[n] = 0;
      }
      mii->cch = length;
    }
  }
}

// Applies the fields of `mii` to `item`, held by `holder`.
bool apply_info(LPCMENUITEMINFOW mii, const Menu* holder, Item& item) {
  if (!mii || mii->cbSize < sizeof(MENUITEMINFOW)) return fail(ERROR_INVALID_PARAMETER, false);
  if (mii->fMask & MIIM_TYPE) {
    if (mii->fType & (MFT_BITMAP | MFT_OWNERDRAW)) return fail(ERROR_NOT_SUPPORTED, false);
  }
  // The checks end here, before the first write, so a refusal leaves `item` whole. A null hSubMenu
  // passes and detaches the submenu.
  if ((mii->fMask & MIIM_SUBMENU) && mii->hSubMenu && !submenu_fits(mii->hSubMenu, holder)) return false;
  if (mii->fMask & MIIM_TYPE) {
    item.type = mii->fType & (kTypeFlags | MFT_SEPARATOR);
    item.text = item.separator() ? std::u16string() : text_of(mii->dwTypeData);
  }
  // Fields not named in fMask keep what `item` held: the present values for a change, the defaults
  // for an insertion.
  if (mii->fMask & MIIM_STATE) item.state = mii->fState & kStateFlags;
  if (mii->fMask & MIIM_ID) item.id = mii->wID;
  if (mii->fMask & MIIM_SUBMENU) item.submenu = mii->hSubMenu;
  if (mii->fMask & MIIM_DATA) item.data = mii->dwItemData;
  return true;
}

// Inserts before the item `position` names; by position, past the end appends.
BOOL insert_item(HMENU menu, UINT position, bool by_position, const Item& item) {
  // `m` is used without a null test, so the caller must already have found the menu.
  Menu* m = ce::menus::find(menu);
  if (by_position) {
    // The clamp is what makes AppendMenuW work: its position 0xFFFFFFFF in a menu of three items
    // becomes 3, the end.
    size_t at = std::min<size_t>(position, m->items.size());
    m->items.insert(m->items.begin() + ptrdiff_t(at), item);
    return TRUE;
  }
  auto place = locate(menu, position, MF_BYCOMMAND);
  if (!place) return FALSE;
  place->menu->items.insert(place->menu->items.begin() + ptrdiff_t(place->index), item);
  return TRUE;
}

}  // namespace

extern "C" {

HMENU WINAPI CreateMenu(void) {
  auto lock = ce::menus::lock();
  HMENU m = ce::menus::create(false);
  return m ? m : fail(ERROR_NOT_ENOUGH_MEMORY, HMENU{});
}

HMENU WINAPI CreatePopupMenu(void) {
  auto lock = ce::menus::lock();
  HMENU m = ce::menus::create(true);
  return m ? m : fail(ERROR_NOT_ENOUGH_MEMORY, HMENU{});
}

HMENU WINAPI LoadMenuW(HINSTANCE hInstance, LPCWSTR lpMenuName) {
  auto data = ce::modules::find_resource(hInstance, RT_MENU, lpMenuName);
  if (!data) return nullptr;
  std::vector<ce::menus::TemplateItem> items;
  std::string error;
  // Parsing comes before the lock and before any menu exists, so a malformed template leaves
  // nothing to undo. The details go to the debug output, as the caller sees only ERROR_BAD_FORMAT.
  if (!ce::menus::parse_menu_template(*data, items, error)) {
    std::u16string line = ce::to_utf16("LoadMenu: menu resource " + resource_name(lpMenuName) + ": " + error);
    NKDbgPrintfW(L"%s", reinterpret_cast<const wchar_t*>(line.c_str()));
    return fail(ERROR_BAD_FORMAT, HMENU{});
  }
  auto lock = ce::menus::lock();
  // The root is made the way CreateMenu makes one, while build makes the menus inside it as
  // popups.
  HMENU menu = ce::menus::create(false);
  if (!menu) return fail(ERROR_NOT_ENOUGH_MEMORY, HMENU{});
  if (!build(menu, items)) {
    ce::menus::destroy(menu);
    return nullptr;
  }
  return menu;
}

BOOL WINAPI DestroyMenu(HMENU hMenu) {
  auto lock = ce::menus::lock();
  return ce::menus::destroy(hMenu) ? TRUE : fail(ERROR_INVALID_MENU_HANDLE, FALSE);
}

BOOL WINAPI IsMenu(HMENU hMenu) {
  auto lock = ce::menus::lock();
  return ce::menus::find(hMenu) != nullptr;
}

BOOL WINAPI InsertMenuW(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
  auto lock = ce::menus::lock();
  Menu* m = ce::menus::find(hMenu);
  if (!m) return fail(ERROR_INVALID_MENU_HANDLE, FALSE);
  Item item;
  if (!item_from_flags(uFlags, uIDNewItem, lpNewItem, m, item)) return FALSE;
  if (!(uFlags & MF_BYPOSITION)) {
    // The new item goes into the menu that holds the command, which may lie deeper.
    auto place = locate(hMenu, uPosition, uFlags);
    if (!place) return FALSE;
    // item_from_flags compared the submenu with hMenu only. If A holds B, B holds C and the
    // command is in C, inserting B passes against A but would put B inside itself, so the real
    // holder is checked too.
    if (item.submenu && !submenu_fits(item.submenu, place->menu)) return FALSE;
  }
  return insert_item(hMenu, uPosition, uFlags & MF_BYPOSITION, item);
}

BOOL WINAPI AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
  // MF_BYPOSITION is forced, or 0xFFFFFFFF would be looked up as a command.
  return InsertMenuW(hMenu, 0xFFFFFFFF, uFlags | MF_BYPOSITION, uIDNewItem, lpNewItem);
}

BOOL WINAPI ModifyMenuW(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
  auto lock = ce::menus::lock();
  auto place = locate(hMenu, uPosition, uFlags);
  if (!place) return FALSE;
  Item item;
  if (!item_from_flags(uFlags, uIDNewItem, lpNewItem, place->menu, item)) return FALSE;
  // A submenu the item no longer opens goes with it.
  HMENU old = place->item().submenu;
  // The item is replaced whole: its data and any flags not passed again are lost, not merged. The
  // old submenu handle has to be read before this.
  place->item() = std::move(item);
  // The comparison keeps a submenu alive when the caller passes the same one again.
  if (old && old != place->item().submenu) ce::menus::destroy(old);
  return TRUE;
}

BOOL WINAPI RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
  auto lock = ce::menus::lock();
  auto place = locate(hMenu, uPosition, uFlags);
  if (!place) return FALSE;
  // The submenu of the item is only detached. It stays in the table for the caller to attach
  // elsewhere or destroy, while DeleteMenu destroys it.
  place->menu->items.erase(place->menu->items.begin() + ptrdiff_t(place->index));
  return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
  auto lock = ce::menus::lock();
  auto place = locate(hMenu, uPosition, uFlags);
  if (!place) return FALSE;
  // Read before the erase, after which `place` no longer refers to this item.
  HMENU submenu = place->item().submenu;
  place->menu->items.erase(place->menu->items.begin() + ptrdiff_t(place->index));
  if (submenu) ce::menus::destroy(submenu);
  return TRUE;
}

DWORD WINAPI EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
  auto lock = ce::menus::lock();
  auto place = locate(hMenu, uIDEnableItem, uEnable);
  if (!place) return kNotFound;
  Item& item = place->item();
  DWORD before = item.state & (MF_GRAYED | MF_DISABLED);
  // Both bits are replaced together, so MF_ENABLED, which is 0, clears them. A grayed and checked
  // item (1 | 8) given MF_DISABLED (2) becomes 2 | 8, and 1 is returned.
  item.state = (item.state & ~UINT(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
  return before;
}

DWORD WINAPI CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
  auto lock = ce::menus::lock();
  auto place = locate(hMenu, uIDCheckItem, uCheck);
  if (!place) return kNotFound;
  Item& item = place->item();
  DWORD before = item.state & MF_CHECKED;
  // Only the check bit changes; a radio mark set by CheckMenuRadioItem lives in the type and
  // stays.
  item.state = (item.state & ~UINT(MF_CHECKED)) | (uCheck & MF_CHECKED);
  return before;
}

BOOL WINAPI CheckMenuRadioItem(HMENU hMenu, UINT idFirst, UINT idLast, UINT idCheck, UINT uFlags) {
  auto lock = ce::menus::lock();
  if (idCheck < idFirst || idCheck > idLast) return fail(ERROR_INVALID_PARAMETER, FALSE);
  auto place = locate(hMenu, idCheck, uFlags);
  if (!place) return FALSE;
  bool by_position = uFlags & MF_BYPOSITION;
  // By command, the group is the items of that range in the menu that holds the one checked.
  for (size_t i = 0; i < place->menu->items.size(); ++i) {
    Item& item = place->menu->items[i];
    // The range is compared with indexes or command ids, depending on how the caller names items.
    UINT key = by_position ? UINT(i) : item.id;
    if (key < idFirst || key > idLast || item.submenu || item.separator()) continue;
    item.state &= ~UINT(MF_CHECKED);
  }
  // Set after the loop, which also clears the chosen item. The others lose their check but keep
  // their type.
  place->item().state |= MF_CHECKED;
  place->item().type |= MFT_RADIOCHECK;
  return TRUE;
}

HMENU WINAPI GetSubMenu(HMENU hMenu, int nPos) {
  auto lock = ce::menus::lock();
  auto place = locate(hMenu, UINT(nPos), MF_BYPOSITION);
  // The sign is tested on the original value, since the lookup sees -1 as 0xFFFFFFFF.
  return place && nPos >= 0 ? place->item().submenu : nullptr;
}

int WINAPI GetMenuItemCount(HMENU hMenu) {
  auto lock = ce::menus::lock();
  Menu* m = ce::menus::find(hMenu);
  return m ? int(m->items.size()) : fail(ERROR_INVALID_MENU_HANDLE, -1);
}

UINT WINAPI GetMenuItemID(HMENU hMenu, int nPos) {
  auto lock = ce::menus::lock();
  auto place = locate(hMenu, UINT(nPos), MF_BYPOSITION);
  // An item that opens a submenu has no command to report and gives the same value as a missing
  // item.
  if (!place || nPos < 0 || place->item().submenu) return kNotFound;
  return place->item().id;
}

UINT WINAPI GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
  auto lock = ce::menus::lock();
  auto place = locate(hMenu, uId, uFlags);
  if (!place) return kNotFound;
  const Item& item = place->item();
  UINT flags = item.state | item.type;
  // For a popup the second byte is the item count and the low byte the flags: three items on a
  // checked entry give 0x300 | 0x08 | 0x10 = 0x318. The count stops at 255 to fit its byte, and
  // higher type bits such as MFT_RADIOCHECK are masked off so they cannot be read as part of it.
  // If the submenu is no longer in the table, the plain flags are returned.
  if (Menu* sub = item.submenu ? ce::menus::find(item.submenu) : nullptr)
    return UINT(std::min<size_t>(sub->items.size(), 0xFF)) << 8 | (flags & 0xFF) | MF_POPUP;
  return flags;
}

int WINAPI GetMenuStringW(HMENU hMenu, UINT uIDItem, LPWSTR lpString, int cchMax, UINT flags) {
  auto lock = ce::menus::lock();
  auto place = locate(hMenu, uIDItem, flags);
  if (!place) return 0;
  const std::u16string& text = place->item().text;
  // Without a usable buffer the result is the full length, so a caller can size one, adding one
  // for the terminator.
  if (!lpString || cchMax <= 0) return int(text.size());
  // Five letters with a cchMax of 4 copy three, put the zero at index 3 and return 3.
  size_t n = std::min(text.size(), size_t(cchMax - 1));
  text.copy(reinterpret_cast<char16_t*>(lpString), n);
  lpString[n] = 0;
  return int(n);
}

BOOL WINAPI GetMenuItemInfoW(HMENU hMenu, UINT uItem, BOOL fByPosition, LPMENUITEMINFOW lpmii) {
  // A smaller cbSize means a shorter structure, which fill_info could write past.
  if (!lpmii || lpmii->cbSize < sizeof(MENUITEMINFOW)) return fail(ERROR_INVALID_PARAMETER, FALSE);
  auto lock = ce::menus::lock();
  auto place = locate(hMenu, uItem, fByPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!place) return FALSE;
  fill_info(place->item(), lpmii);
  return TRUE;
}

BOOL WINAPI SetMenuItemInfoW(HMENU hMenu, UINT uItem, BOOL fByPosition, LPCMENUITEMINFOW lpmii) {
  auto lock = ce::menus::lock();
  auto place = locate(hMenu, uItem, fByPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!place) return FALSE;
  // Starting from a copy keeps the fields that fMask does not name.
  Item changed = place->item();
  if (!apply_info(lpmii, place->menu, changed)) return FALSE;
  // A submenu replaced here is not destroyed, unlike in ModifyMenuW.
  place->item() = std::move(changed);
  return TRUE;
}

BOOL WINAPI InsertMenuItemW(HMENU hMenu, UINT uItem, BOOL fByPosition, LPCMENUITEMINFOW lpmi) {
  auto lock = ce::menus::lock();
  Menu* m = ce::menus::find(hMenu);
  if (!m) return fail(ERROR_INVALID_MENU_HANDLE, FALSE);
  // The loop check needs the menu that will really hold the item, which by command may lie below
  // hMenu.
  const Menu* holder = m;
  if (!fByPosition) {
    auto place = locate(hMenu, uItem, MF_BYCOMMAND);
    if (!place) return FALSE;
    holder = place->menu;
  }
  Item item;
  if (!apply_info(lpmi, holder, item)) return FALSE;
  // By command, insert_item repeats the search; the lock is still held, so it finds the same
  // place.
  return insert_item(hMenu, uItem, fByPosition, item);
}

}  // extern "C"
