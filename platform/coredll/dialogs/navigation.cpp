// Moving between the controls of a dialog: the tab order (visible, enabled WS_TABSTOP controls in
// z-order, going round) and the groups (a WS_GROUP control and the ones after it up to the
// next WS_GROUP). A child with WS_EX_CONTROLPARENT (a child dialog such as a sheet's page) is
// no stop itself: its controls take its place in the order, while it is visible and enabled,
// and a group never reaches into or out of it.
#include <vector>

#include <windows.h>

namespace {

DWORD style_of(HWND c) { return DWORD(GetWindowLongW(c, GWL_STYLE)); }
bool is_container(HWND c) { return (DWORD(GetWindowLongW(c, GWL_EXSTYLE)) & WS_EX_CONTROLPARENT) != 0; }
// The control's own visibility counts, not its dialog's: a dialog that is not shown yet still
// has a tab order.
bool usable(HWND c) { return (style_of(c) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

struct Entry {
  HWND hwnd;
  bool container;    // holds controls of its own: never a candidate
  bool group_start;  // a group begins here
};

// The controls of `parent` in z-order, each container followed by its own controls.
void collect(HWND parent, std::vector<Entry>& out) {
  bool boundary = true;  // the first control of a container, or the first after one, starts a group
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (is_container(c)) {
      out.push_back({c, true, true});
      if (usable(c)) collect(c, out);
      boundary = true;
      continue;
    }
    out.push_back({c, false, boundary || (style_of(c) & WS_GROUP)});
    boundary = false;
  }
}

std::vector<Entry> controls_of(HWND dlg) {
  std::vector<Entry> v;
  collect(dlg, v);
  return v;
}

int index_of(const std::vector<Entry>& v, HWND c) {
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].hwnd == c) return int(i);
  return -1;
}

// The entry that is `ctl` or its nearest ancestor in the list (a control's own inner windows
// count as the control); -1 when `ctl` is not inside the dialog.
int entry_of(const std::vector<Entry>& v, HWND dlg, HWND ctl) {
  for (HWND w = ctl; w && w != dlg; w = GetParent(w)) {
    int at = index_of(v, w);
    if (at >= 0) return at;
    if (!(style_of(w) & WS_CHILD)) break;  // past the top level GetParent gives owners
  }
  return -1;
}

bool candidate(const Entry& e) { return !e.container && usable(e.hwnd); }

}  // namespace

extern "C" {

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  if (!IsWindow(hDlg)) return nullptr;
  std::vector<Entry> v = controls_of(hDlg);
  int n = int(v.size());
  if (n == 0) return nullptr;
  int at = hCtl ? entry_of(v, hDlg, hCtl) : -1;
  HWND start = at >= 0 ? v[size_t(at)].hwnd : nullptr;
  // Without a control, the search starts just outside the list at the end it walks from.
  if (at < 0) at = bPrevious ? 0 : n - 1;
  for (int k = 1; k <= n; ++k) {
    const Entry& e = v[size_t(bPrevious ? (at - k + n * 2) % n : (at + k) % n)];
    if (candidate(e) && (style_of(e.hwnd) & WS_TABSTOP)) return e.hwnd;
  }
  return start;
}

HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  if (!IsWindow(hDlg)) return nullptr;
  std::vector<Entry> v = controls_of(hDlg);
  int n = int(v.size());
  if (n == 0) return nullptr;
  int at = hCtl ? entry_of(v, hDlg, hCtl) : 0;
  if (at < 0) return nullptr;
  // The group around `at`: back to where it starts, forward to before the next one.
  int first = at;
  while (first > 0 && !v[size_t(first)].group_start) --first;
  int last = at;
  while (last + 1 < n && !v[size_t(last + 1)].group_start) ++last;
  int size = last - first + 1;
  for (int k = 1; k <= size; ++k) {
    int offset = bPrevious ? (at - first - k + size * 2) % size : (at - first + k) % size;
    const Entry& e = v[size_t(first + offset)];
    if (candidate(e)) return e.hwnd;
  }
  return v[size_t(at)].hwnd;
}

}  // extern "C"
