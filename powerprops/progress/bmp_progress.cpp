/*
 * Paints a percentage bar over an existing dialog control. Create measures the control, selects
 * the bitmap into a memory DC and subclasses the window, after which its messages arrive in
 * WindowProc. SetPos only stores the position and invalidates the window; the next WM_PAINT draws
 * it.
 */
#include "bmp_progress.h"

#include <wchar.h>

// Constructed before WinMain runs, in this order, and destroyed after it returns in reverse order;
// the last destruction frees the window map.
BB_CBmpProgress g_MainBar;
BB_CBmpProgress g_SecondBar;

BB_CBmpProgress::BB_CBmpProgress()
    : m_hBitmap(NULL), m_hMemDC(NULL), m_nInnerWidth(0), m_nInnerHeight(0), m_nPos(0), m_bHideText(0) {
  memset(&m_rcText, 0, sizeof(m_rcText));
}

BB_CBmpProgress::~BB_CBmpProgress() {
  Destroy();
}

LONG_PTR BB_CBmpProgress::Create(HINSTANCE hInstance, HWND hDlg, int nCtrlId, UINT nBitmapId) {
  HWND hCtrl = GetDlgItem(hDlg, nCtrlId);
  if (hCtrl == NULL) {
    return 0;
  }
  // A client rectangle starts at 0,0, so right and bottom are its size. A 100 by 18 control leaves
  // 98 by 16 inside the margin.
  GetClientRect(hCtrl, &m_rcText);
  m_nInnerWidth = m_rcText.right - 2;
  m_nInnerHeight = m_rcText.bottom - 2;
  m_rcText.bottom -= 2;

  m_hBitmap = LoadBitmapW(hInstance, MAKEINTRESOURCE(LOWORD(nBitmapId)));
  HDC hdc = GetDC(hCtrl);
  m_hMemDC = CreateCompatibleDC(hdc);
  SelectObject(m_hMemDC, m_hBitmap);
  ReleaseDC(hCtrl, hdc);
  // Attached last, so that the first WM_PAINT already finds the bitmap and the DC.
  return Subclass(hCtrl);
}

// An unchanged position causes no repaint, so a new m_bHideText has to be written before a SetPos
// that changes the position.
void BB_CBmpProgress::SetPos(int nPos) {
  if (nPos == m_nPos) {
    return;
  }
  m_nPos = nPos;
  InvalidateRect(m_hWnd, NULL, TRUE);
}

void BB_CBmpProgress::Destroy() {
  Unsubclass();
  // The DC goes first, because a bitmap cannot be deleted while it is selected into one.
  if (m_hMemDC != NULL) {
    DeleteDC(m_hMemDC);
    m_hMemDC = NULL;
  }
  if (m_hBitmap != NULL) {
    DeleteObject(m_hBitmap);
    m_hBitmap = NULL;
  }
}

LRESULT BB_CBmpProgress::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg != WM_PAINT) {
    return DefWindowProcW(m_hWnd, uMsg, wParam, lParam);
  }
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(m_hWnd, &ps);

  // Copy the leftmost columns 1:1 inside a one-pixel margin: the bar is cut, not squeezed.
  int nWidth = (int)(((unsigned)m_nPos * (unsigned)m_nInnerWidth) / 100u);
  // With an inner width of 98, position 50 copies 98 * 50 / 100 = 49 columns.
  StretchBlt(hdc, 1, 1, nWidth, m_nInnerHeight, m_hMemDC, 0, 0, nWidth, m_nInnerHeight, SRCCOPY);

  WCHAR szText[16];
  swprintf(szText, L"%d %%", m_nPos);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, 0);
  if (m_bHideText == 0) {
    DrawTextW(hdc, szText, (int)wcslen(szText), &m_rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  EndPaint(m_hWnd, &ps);
  return 1;
}
