// Parents, owners, siblings and finding windows.
#include <algorithm>

#include "coredll/gwes/paint.h"
#include "base/utf.h"
#include "device/station/station.h"

using namespace ce::gwes;

namespace {

// A null window gives a null handle, so callers can pass a parent or owner link without testing it
// first.
HWND handle_of(const Window* w) { return w ? w->handle : nullptr; }

}  // namespace

extern "C" {

BOOL WINAPI IsWindow(HWND hWnd) {
  if (!hWnd) return FALSE;
  // A handle from outside this process has no Window here, so the station answers for it and the
  // process's own lock is not taken.
  if (!is_local_handle(hWnd)) return ce::device::station().window(reinterpret_cast<uintptr_t>(hWnd)).has_value();
  Lock lock(state().mutex);
  if (find_locked(hWnd)) return TRUE;
  return FALSE;
}

HWND WINAPI GetParent(HWND hWnd) {
  Lock lock(state().mutex);
  Window* w = find_locked(hWnd);
  if (!w) return nullptr;
  // A child's parent, or a top-level window's owner.
  return handle_of(w->parent ? w->parent : w->owner);
}

// Null comes back both on failure and when the window had been top-level, since the result is the
// old parent's handle.
HWND WINAPI SetParent(HWND hWndChild, HWND hWndNewParent) {
  State& s = state();
  Lock lock(s.mutex);
  Window* w = find_locked(hWndChild);
  if (!w) return nullptr;
  Window* np = nullptr;
  if (hWndNewParent && !(np = find_locked(hWndNewParent))) return nullptr;
  // A window placed under itself or under its own descendant would close the parent chain into a
  // loop, so both are refused before anything changes.
  if (np == w || (np && is_descendant_locked(w, np))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Window* old = w->parent;
  if (old == np) return handle_of(old);
  // Visibility and screen position depend on the parent chain, so both are read, and the uncovered
  // area invalidated, while the old links still stand.
  bool was_visible = visible_locked(w);
  Region old_area = was_visible ? Region(window_rect_screen_locked(w)) : Region();
  if (was_visible) invalidate_uncovered_locked(w, old_area);
  if (old) {
    std::erase(old->children, w);
  } else {
    // A top-level window is listed both in top_levels and in the station. It leaves both when it
    // becomes a child; the branch below enters it in both again on the way back.
    std::erase(s.top_levels, w);
    ce::device::station().remove_window(reinterpret_cast<uintptr_t>(w->handle));
  }
  w->parent = np;
  if (np) {
    // A child keeps no owner. It goes in at the front of the list, which is the top of the
    // z-order.
    w->owner = nullptr;
    np->children.insert(np->children.begin(), w);
  } else {
    s.top_levels.insert(s.top_levels.begin(), w);
    publish_locked(w, true);
  }
  invalidate_window_locked(w);
  return handle_of(old);
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
  State& s = state();
  Lock lock(s.mutex);
  Window* w = find_locked(hWnd);
  if (!w) return nullptr;
  if (uCmd == GW_OWNER) return handle_of(w->owner);
  if (uCmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->handle;
  // Owner and first child were answered above from the window itself; the remaining commands need
  // its place among its siblings.
  const auto& sibs = siblings_locked(w);
  auto it = std::find(sibs.begin(), sibs.end(), w);
  switch (uCmd) {
    case GW_HWNDFIRST: return sibs.front()->handle;
    case GW_HWNDLAST: return sibs.back()->handle;
    // The ends do not wrap: with siblings A, B, C, next of B is C and next of C is null, as is
    // previous of A.
    case GW_HWNDNEXT: return (it == sibs.end() || it + 1 == sibs.end()) ? nullptr : (*(it + 1))->handle;
    case GW_HWNDPREV: return (it == sibs.begin() || it == sibs.end()) ? nullptr : (*(it - 1))->handle;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

// Looks at direct children only, topmost first, so of two children with the same identifier the
// upper one is returned. Both sides are cut to UINT so that -1 matches 0xFFFFFFFF whatever the
// width of the stored id.
HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
  Lock lock(state().mutex);
  Window* w = find_locked(hDlg);
  if (!w) return nullptr;
  for (Window* c : w->children)
    if (UINT(c->id) == UINT(nIDDlgItem)) return c->handle;
  return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hWnd) {
  Lock lock(state().mutex);
  Window* w = find_locked(hWnd);
  // Only a child has a control identifier; a top-level window answers 0, the same as a child whose
  // identifier is 0.
  if (!w || !w->parent) return 0;
  return int(w->id);
}

BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd) {
  Lock lock(state().mutex);
  Window* p = find_locked(hWndParent);
  Window* w = p ? find_locked(hWnd) : nullptr;
  return p && w && is_descendant_locked(p, w);
}

HWND WINAPI FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName) {
  std::optional<std::u16string> cls, title;
  if (lpClassName) {
    if (IS_INTRESOURCE(lpClassName)) {
      // An atom names a class of this process.
      Lock lock(state().mutex);
      // The atom is turned into the class name because the station searches by name. The lock ends
      // with this block, before the station is asked.
      auto c = find_class_locked(lpClassName, nullptr);
      if (!c) return nullptr;
      cls = c->name;
    } else {
      cls = std::u16string(ce::view16(lpClassName));
    }
  }
  // A null argument leaves its optional empty, which is different from an empty string: a title of
  // "" is still handed over as a condition.
  if (lpWindowName) title = std::u16string(ce::view16(lpWindowName));
  auto found = ce::device::station().find(cls, title);
  return found ? reinterpret_cast<HWND>(found->hwnd) : nullptr;
}

DWORD WINAPI GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
  if (!is_local_handle(hWnd)) {
    auto t = ce::device::station().window(reinterpret_cast<uintptr_t>(hWnd));
    if (!t) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    if (lpdwProcessId) *lpdwProcessId = t->process_id;
    return t->thread_id;
  }
  Lock lock(state().mutex);
  Window* w = find_locked(hWnd);
  if (!w) return 0;
  if (lpdwProcessId) *lpdwProcessId = state().process_id;
  return w->queue->thread_id;
}

}  // extern "C"
