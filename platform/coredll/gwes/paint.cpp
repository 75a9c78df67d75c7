// Invalidation and the visible parts of windows.
#include "coredll/gwes/paint.h"

#include "coredll/gwes/nonclient.h"

namespace ce::gwes {

Region visible_region_locked(const Window* w, bool client_only) {
  if (!visible_locked(w)) return {};
  Region r(client_only ? client_rect_screen_locked(w) : window_rect_screen_locked(w));
  for (const Window* x = w; x && !r.empty(); x = x->parent) {
    const std::vector<Window*>& sibs = x->parent ? x->parent->children : state().top_levels;
    if (x->parent) r.intersect(client_rect_screen_locked(x->parent));
    // Every window clips its siblings and its children, whatever its style says, as on this
    // platform: a sibling above in the z-order always covers one below it, even when only the
    // lower one is repainted.
    // A child marked WS_EX_TRANSPARENT (a group box around other controls) covers none of its
    // siblings, and leaves them all, below it too, to show through it.
    const bool see_through = x == w && w->parent && (w->ex_style & WS_EX_TRANSPARENT);
    for (const Window* s : sibs) {
      if (s == x) {
        if (!see_through) break;
        continue;
      }
      bool covers = !(s->parent && (s->ex_style & WS_EX_TRANSPARENT));
      if ((s->style & WS_VISIBLE) && covers) r.subtract(window_rect_screen_locked(s));
    }
  }
  for (const Window* c : w->children)
    if (c->style & WS_VISIBLE) r.subtract(window_rect_screen_locked(c));
  return r;
}

namespace {

RECT client_box(const Window* w) { return RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top}; }

bool has_frame(const Window* w) {
  RECT in = frame_insets(w->style, w->ex_style);
  return in.left || in.top || in.right || in.bottom;
}

}  // namespace

void invalidate_locked(Window* w, const Region& region, bool erase, bool all_children) {
  if (w->destroyed || !visible_locked(w)) return;
  Region mine = region;
  mine.intersect(client_box(w));
  const bool clip_children = true;  // implicit for every window, see visible_region_locked
  if (clip_children) {
    for (const Window* c : w->children) {
      if (c->style & WS_VISIBLE) mine.subtract(c->rect);
    }
  }
  if (!mine.empty()) {
    w->update.add(mine);
    if (erase) w->erase_pending = true;
    update_paint_state_locked(*w);
  }
  if (clip_children && !all_children) return;
  for (Window* c : w->children) {
    if (!(c->style & WS_VISIBLE)) continue;
    // A child's rectangles are in w's client coordinates already.
    Region part = region;
    part.intersect(client_box(w));
    part.intersect(c->rect);
    if (part.empty()) continue;
    if (has_frame(c)) {
      c->frame_pending = true;
      update_paint_state_locked(*c);
    }
    part.offset(-c->client.left, -c->client.top);
    invalidate_locked(c, part, erase, all_children);
  }
}

void invalidate_window_locked(Window* w) {
  if (w->destroyed || !visible_locked(w)) return;
  if (has_frame(w)) {
    w->frame_pending = true;
    update_paint_state_locked(*w);
  }
  invalidate_locked(w, Region(client_box(w)), true, true);
}

void invalidate_uncovered_locked(Window* w, const Region& screen_area) {
  if (screen_area.empty()) return;
  auto into = [&](Window* t) {
    Region r = screen_area;
    r.intersect(window_rect_screen_locked(t));
    if (r.empty()) return;
    RECT cr = client_rect_screen_locked(t);
    Region frame = r;
    frame.subtract(cr);
    if (!frame.empty() && has_frame(t)) {
      t->frame_pending = true;
      update_paint_state_locked(*t);
    }
    r.offset(-cr.left, -cr.top);
    invalidate_locked(t, r, true, true);
  };
  if (w->parent) {
    into(w->parent);
  } else {
    for (Window* t : state().top_levels)
      if (t != w && (t->style & WS_VISIBLE)) into(t);
  }
}

namespace {

Window* search_paint(Window* w, ThreadQueue& q, HWND filter) {
  if (!(w->style & WS_VISIBLE)) return nullptr;
  if (w->paint_counted && w->queue.get() == &q && (!filter || filter == w->handle)) return w;
  for (Window* c : w->children)
    if (Window* f = search_paint(c, q, filter)) return f;
  return nullptr;
}

}  // namespace

Window* find_paint_window_locked(ThreadQueue& q, HWND filter) {
  if (q.paint_windows <= 0) return nullptr;
  for (Window* t : state().top_levels)
    if (Window* f = search_paint(t, q, filter)) return f;
  // A window that needs painting but is hidden (or under a hidden parent) no longer does.
  std::vector<Window*> stale;
  state().windows.for_each([&](std::shared_ptr<Window>& w) {
    if (w->paint_counted && w->queue.get() == &q && !visible_locked(w.get())) stale.push_back(w.get());
  });
  for (Window* w : stale) {
    w->update.clear();
    w->erase_pending = false;
    w->frame_pending = false;
    update_paint_state_locked(*w);
  }
  return nullptr;
}

void paint_now(HWND hwnd) {
  bool frame = false, client = false;
  std::vector<HWND> children;
  {
    Lock lock(state().mutex);
    Window* w = find_locked(hwnd);
    if (!w || !visible_locked(w)) return;
    frame = w->frame_pending && w->update.empty();
    client = !w->update.empty();
    DWORD me = current_thread_id();
    for (Window* c : w->children)
      if (c->queue->thread_id == me) children.push_back(c->handle);
  }
  if (frame) {
    {
      Lock lock(state().mutex);
      if (Window* w = find_locked(hwnd)) {
        w->frame_pending = false;
        update_paint_state_locked(*w);
      }
    }
    send(hwnd, WM_NCPAINT, 1, 0);
  }
  if (client) send(hwnd, WM_PAINT, 0, 0);
  for (HWND c : children) paint_now(c);
}

}  // namespace ce::gwes
