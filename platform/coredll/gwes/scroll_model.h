// One scroll bar as numbers and as a strip of parts: its range, page and position, which
// arrows are disabled, and where its arrows, page areas and thumb lie. Pure, so that the rules
// are tested on their own; the window manager's bars and the SCROLLBAR control both use it.
#pragma once

#include <windows.h>

namespace ce::gwes {

struct ScrollModel {
  int min = 0;
  int max = 100;
  UINT page = 0;
  int pos = 0;
  int track_pos = 0;
  bool tracking = false;       // the thumb is being dragged: it shows at track_pos
  UINT arrows = ESB_ENABLE_BOTH;  // ESB_DISABLE_UP / ESB_DISABLE_DOWN bits
  bool disabled_no_scroll = false;  // shown although the page covers the range

  // The last position the thumb can take: max - page + 1, never below min.
  int max_pos() const;
  // Whether the range is wider than the page, so that there is something to scroll.
  bool scrollable() const;
  // Whether the bar takes taps: scrollable, not disabled for lack of range, and an arrow on.
  bool usable() const;
};

// Applies the fields of `info` its mask names (SIF_RANGE, SIF_PAGE, SIF_POS), then keeps the
// page within the range's length and the position within [min, max_pos()]. A range whose
// maximum lies below its minimum, or wider than the platform's 32-bit span, is refused (false,
// nothing changed).
bool apply_scroll_info(ScrollModel& m, const SCROLLINFO& info);
// Fills the fields of `info` its mask names (SIF_TRACKPOS: the dragged position while the
// thumb is held, else the position).
void read_scroll_info(const ScrollModel& m, SCROLLINFO& info);
// Whether cbSize is one of the two sizes programs pass (with or without nTrackPos).
bool valid_scroll_info_size(UINT size);

enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// The parts of a bar drawn in `bar` (any coordinates): the arrows at both ends are squares of
// the bar's thickness (shorter when the bar is too short for two), the track between them, and
// the thumb inside the track, sized by the page's share of the range (at least half an arrow).
// A bar that cannot scroll, or whose track is too short for a thumb, has an empty thumb.
struct ScrollGeometry {
  bool vertical = true;
  RECT up{}, down{};             // the arrows (left and right for a horizontal bar)
  RECT track{};                  // between the arrows
  RECT thumb{};                  // empty when there is none
  int track_length = 0;          // along the bar
  int thumb_length = 0;
  int thumb_offset = 0;          // from the track's start
};
ScrollGeometry scroll_geometry(const ScrollModel& m, const RECT& bar, bool vertical);

// The part under `p`; None outside the bar. The track on either side of the thumb pages; a
// track without a thumb is None.
ScrollPart scroll_part_at(const ScrollGeometry& g, POINT p);

// The position whose thumb starts `offset` pixels into the track (clamped to the track).
int scroll_pos_for_offset(const ScrollModel& m, const ScrollGeometry& g, int offset);

}  // namespace ce::gwes
