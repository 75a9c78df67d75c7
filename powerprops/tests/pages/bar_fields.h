// Reads the protected state of a charge bar (its position, bitmap and sizes) for checks.
#pragma once

#include <vector>

#include "progress/bmp_progress.h"

namespace pages_test {

struct BarFields : BB_CBmpProgress {
  static int pos(const BB_CBmpProgress& b) { return b.*(&BarFields::m_nPos); }
  static int inner_width(const BB_CBmpProgress& b) { return b.*(&BarFields::m_nInnerWidth); }
  static int inner_height(const BB_CBmpProgress& b) { return b.*(&BarFields::m_nInnerHeight); }
  static HBITMAP bitmap(const BB_CBmpProgress& b) { return b.*(&BarFields::m_hBitmap); }
  static HDC mem_dc(const BB_CBmpProgress& b) { return b.*(&BarFields::m_hMemDC); }
  static RECT text_rect(const BB_CBmpProgress& b) { return b.*(&BarFields::m_rcText); }
  // The addresses of every field, the base's first, in the order the record lays them out.
  static std::vector<const void*> field_addresses(const BB_CBmpProgress& b) {
    return {&(b.*(&BarFields::m_hWnd)),         &(b.*(&BarFields::m_pfnOldProc)),
            &(b.*(&BarFields::m_hBitmap)),      &(b.*(&BarFields::m_hMemDC)),
            &(b.*(&BarFields::m_rcText)),       &(b.*(&BarFields::m_nInnerWidth)),
            &(b.*(&BarFields::m_nInnerHeight)), &(b.*(&BarFields::m_nPos)),
            &b.m_bHideText};
  }
};

}  // namespace pages_test
