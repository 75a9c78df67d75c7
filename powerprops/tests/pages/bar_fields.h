// Reads the protected state of a charge bar (its position, bitmap and sizes) for checks.
#pragma once

#include "progress/bmp_progress.h"

namespace pages_test {

struct BarFields : BB_CBmpProgress {
  static int pos(const BB_CBmpProgress& b) { return b.*(&BarFields::m_nPos); }
  static int inner_width(const BB_CBmpProgress& b) { return b.*(&BarFields::m_nInnerWidth); }
  static int inner_height(const BB_CBmpProgress& b) { return b.*(&BarFields::m_nInnerHeight); }
  static HBITMAP bitmap(const BB_CBmpProgress& b) { return b.*(&BarFields::m_hBitmap); }
  static HDC mem_dc(const BB_CBmpProgress& b) { return b.*(&BarFields::m_hMemDC); }
  static RECT text_rect(const BB_CBmpProgress& b) { return b.*(&BarFields::m_rcText); }
};

}  // namespace pages_test
