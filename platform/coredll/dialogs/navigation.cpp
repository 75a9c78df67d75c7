// Moving between the controls of a dialog: the tab order (visible, enabled WS_TABSTOP controls in
// z-order, going round) and the groups (a WS_GROUP control and the ones after it up to the
// next WS_GROUP).
#include <vector>

#include <windows.h>

namespace {

DWORD style_of(HWND c) { return DWORD(GetWindowLongW(c, GWL_STYLE)); }
// The control's own visibility counts, not its dialog's: a dialog that is not shown yet still
// has a tab order.
bool usable(HWND c) { return (style_of(c) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

std::vector<HWND> controls_of(HWND dlg) {
  std::vector<HWND> v;
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) v.push_back(c);
  return v;
}

// The dialog's own child that is `ctl` or contains it; null when there is none.
HWND direct_child(HWND dlg, HWND ctl) {
  while (ctl && GetParent(ctl) != dlg) ctl = GetParent(ctl);
  return ctl;
}

int index_of(const std::vector<HWND>& v, HWND c) {
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] == c) return int(i);
  return -1;
}

}  // namespace

extern "C" {

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  if (!IsWindow(hDlg)) return nullptr;
  std::vector<HWND> v = controls_of(hDlg);
  int n = int(v.size());
  if (n == 0) return nullptr;
  HWND start = hCtl ? direct_child(hDlg, hCtl) : nullptr;
  int at = start ? index_of(v, start) : -1;
  // Without a control, the search starts just outside the list at the end it walks from.
  if (at < 0) at = bPrevious ? 0 : n - 1;
  for (int k = 1; k <= n; ++k) {
    int i = bPrevious ? (at - k + n * 2) % n : (at + k) % n;
    if ((style_of(v[size_t(i)]) & WS_TABSTOP) && usable(v[size_t(i)])) return v[size_t(i)];
  }
  return start;
}

HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  if (!IsWindow(hDlg)) return nullptr;
  std::vector<HWND> v = controls_of(hDlg);
  int n = int(v.size());
  if (n == 0) return nullptr;
  HWND start = hCtl ? direct_child(hDlg, hCtl) : v[0];
  int at = index_of(v, start);
  if (at < 0) return nullptr;
  // The group around `at`: back to its WS_GROUP control, forward to before the next one.
  int first = at;
  while (first > 0 && !(style_of(v[size_t(first)]) & WS_GROUP)) --first;
  int last = at;
  while (last + 1 < n && !(style_of(v[size_t(last + 1)]) & WS_GROUP)) ++last;
  int size = last - first + 1;
  for (int k = 1; k <= size; ++k) {
    int offset = bPrevious ? (at - first - k + size * 2) % size : (at - first + k) % size;
    HWND c = v[size_t(first + offset)];
    if (usable(c)) return c;
  }
  return start;
}

}  // extern "C"
