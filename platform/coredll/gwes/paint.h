// Update regions, visible regions and painting.
#pragma once

#include "coredll/gwes/state.h"

namespace ce::gwes {

// The part of w's client area (or of its whole window) that shows on screen, in screen
// coordinates: clipped by the ancestors' client areas, by the siblings above (a child with
// WS_EX_TRANSPARENT by all its siblings, and such a child clips none of them), and by w's own
// children.
Region visible_region_locked(const Window* w, bool client_only);

// Adds `region` (w's client coordinates) to w's update region. Children share in it unless w
// has WS_CLIPCHILDREN, or always when `all_children` is set.
void invalidate_locked(Window* w, const Region& region, bool erase, bool all_children);
// The whole window, frame and children included, with erasing (a window shown, moved or sized).
void invalidate_window_locked(Window* w);
// What a window hidden or moved away from `screen_area` uncovered, in the windows below it.
void invalidate_uncovered_locked(Window* w, const Region& screen_area);

// The first window of thread q (top-level windows in z-order, each before its children) that
// needs painting and passes the hwnd filter; null when there is none.
Window* find_paint_window_locked(ThreadQueue& q, HWND filter);

// Sends WM_NCPAINT when the frame waits for it, and WM_PAINT when the update region is not
// empty; then the same for the children of the calling thread.
void paint_now(HWND hwnd);

}  // namespace ce::gwes
