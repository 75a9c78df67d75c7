// Stock objects: the process-wide pens, brushes, fonts and the default bitmap that
// GetStockObject hands out and DeleteObject leaves alone.
#pragma once

#include <windows.h>

namespace ce::gdi {

// The 1x1 monochrome bitmap of fresh memory contexts (not reachable through GetStockObject).
constexpr int kStockBitmap = 64;

// The stock object of a GetStockObject index (or kStockBitmap); null for an unknown index.
// Expects the graphics lock to be held.
HGDIOBJ stock_object(int index);

// The logical font of SYSTEM_FONT, sized for the screen's DPI.
LOGFONTW system_logfont();

// Helpers that make an object and add it to the table.
HPEN make_pen(const LOGPEN& lp);
HBRUSH make_solid_brush(COLORREF color);

}  // namespace ce::gdi
