// RedrawWindow: invalidating or validating part of a window (its frame and children as asked)
// and painting it at once.
#include <vector>

#include "coredll/gdi/handles.h"
#include "coredll/gdi/objects.h"
#include "coredll/gwes/paint.h"

namespace ce::gwes {
namespace {

constexpr UINT kKnownFlags = RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_VALIDATE | RDW_NOINTERNALPAINT |
                             RDW_NOERASE | RDW_NOCHILDREN | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW |
                             RDW_FRAME | RDW_NOFRAME;

// Moves the client rectangle to the origin: a client of {10, 20, 110, 70} gives {0, 0, 100, 50}.
RECT client_box(const Window* w) { return RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top}; }

// The area asked for in client coordinates: the region, else the rectangle, else the client.
bool requested_area(HRGN hrgn, const RECT* rect, const Window* w, Region& area) {
  // A region wins over the rectangle, and an empty one leaves `area` empty instead of falling back
  // to the client. Rectangles are added to `area`, so the caller passes it in empty.
  if (hrgn) {
    auto guard = gdi::lock();
    auto* r = gdi::find_as<gdi::RegionObject>(hrgn);
    if (!r) return false;
    for (const RECT& part : r->region.rects()) area.add(part);
  } else {
    area = Region(rect ? *rect : client_box(w));
  }
  return true;
}

void validate_locked(Window* w, const Region& area, bool children) {
  w->update.subtract(area);
  // The erase stays pending while any part is still to be painted.
  if (w->update.empty()) w->erase_pending = false;
  update_paint_state_locked(*w);
  if (!children) return;
  for (Window* c : w->children) {
    // Each child shifts its own copy, so siblings start from the same area: for a child client at
    // (10, 20), {0, 0, 50, 50} becomes {-10, -20, 40, 30}.
    Region inside = area;
    inside.offset(-c->client.left, -c->client.top);  // the child's client rectangle is in w's client coordinates
    validate_locked(c, inside, true);
  }
}

}  // namespace
}  // namespace ce::gwes

using namespace ce::gwes;

extern "C" BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags) {
  if (flags & ~kKnownFlags) {
    SetLastError(ERROR_INVALID_FLAGS);
    return FALSE;
  }
  // Handles are kept, not Window pointers, because the painting below runs after the mutex is
  // released.
  std::vector<HWND> targets;
  {
    State& s = state();
    Lock lock(s.mutex);
    if (hWnd) {
      if (!find_locked(hWnd)) return FALSE;
      targets.push_back(hWnd);
    } else {
      for (Window* t : s.top_levels) targets.push_back(t->handle);
    }
    for (HWND target : targets) {
      Window* w = find_locked(target);
      Region area;
      // With a null hWnd the rectangle is ignored, so without a region each top-level window uses
      // its whole client area.
      if (!requested_area(hrgnUpdate, hWnd ? lprcUpdate : nullptr, w, area)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
      }
      // When both flags are given, invalidating wins and the validate branch is skipped.
      if (flags & RDW_INVALIDATE) {
        invalidate_locked(w, area, (flags & RDW_ERASE) != 0, (flags & RDW_ALLCHILDREN) != 0);
        if (flags & RDW_FRAME) w->frame_pending = true;
        update_paint_state_locked(*w);
      } else if (flags & RDW_VALIDATE) {
        validate_locked(w, area, (flags & RDW_ALLCHILDREN) != 0);
        if (flags & RDW_NOFRAME) w->frame_pending = false;
        if (flags & RDW_NOERASE) w->erase_pending = false;
        // Repeated although validate_locked did it, since the two pending flags may have changed
        // after that.
        update_paint_state_locked(*w);
      }
    }
  }
  for (HWND target : targets) {
    if (flags & RDW_UPDATENOW) {
      paint_now(target);
    } else if (flags & RDW_ERASENOW) {
      RECT ignored;
      // Called for its TRUE argument, which has the background erased; the rectangle itself is not
      // wanted.
      GetUpdateRect(target, &ignored, TRUE);
    }
  }
  return TRUE;
}
