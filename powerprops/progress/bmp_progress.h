// A static control turned into a charge bar: the left part of a bar bitmap in proportion to the
// position, with the position as text ("N %") centred over it.
#pragma once

#include "wndproc.h"

class BB_CBmpProgress : public HAL_CWndProc {
 public:
  BB_CBmpProgress();
  ~BB_CBmpProgress() override;

  LONG_PTR Create(HINSTANCE hInstance, HWND hDlg, int nCtrlId, UINT nBitmapId);
  void SetPos(int nPos);
  void Destroy();
  LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

 protected:
  HBITMAP m_hBitmap;
  HDC m_hMemDC;
  RECT m_rcText;
  int m_nInnerWidth;
  int m_nInnerHeight;
  int m_nPos;

 public:
  // Written directly by the owner: when non-zero the position text is not drawn. The last field
  // of the record.
  BOOL m_bHideText;
};

// The program's two bars: the main battery (control 1118) and the second battery (control 1119).
extern BB_CBmpProgress g_MainBar;
extern BB_CBmpProgress g_SecondBar;
