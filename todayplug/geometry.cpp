// DPI scaling and the slot geometry used by all drawing and hit testing.
#include "todayplug.h"

static int s_nLogPixelsX;
static BOOL s_bLogPixelsXRead;
static int s_nLogPixelsY;
static BOOL s_bLogPixelsYRead;

// a * b / c with the magnitude rounded half up, so the result is rounded half away from zero.
int MulDivRound(int a, int b, int c) {
  int nSign = a < 0 ? -1 : 1;
  int nMagnitude = a < 0 ? -a : a;
  return nSign * ((nMagnitude * b + (c >> 1)) / c);
}

int GetScreenCaps(int nIndex) {
  HDC hdc = GetDC(NULL);
  if (hdc == NULL) {
    return -1;
  }
  int nValue = GetDeviceCaps(hdc, nIndex);
  ReleaseDC(NULL, hdc);
  return nValue;
}

// Each value is read once per load; a failed first read (-1) is kept like a real one.
int GetLogPixelsX(void) {
  if (!s_bLogPixelsXRead) {
    s_bLogPixelsXRead = TRUE;
    s_nLogPixelsX = GetScreenCaps(LOGPIXELSX);
  }
  return s_nLogPixelsX;
}

int GetLogPixelsY(void) {
  if (!s_bLogPixelsYRead) {
    s_bLogPixelsYRead = TRUE;
    s_nLogPixelsY = GetScreenCaps(LOGPIXELSY);
  }
  return s_nLogPixelsY;
}

int ScaleX(int n) {
  return MulDivRound(n, GetLogPixelsX(), 96);
}

int ScaleY(int n) {
  return MulDivRound(n, GetLogPixelsY(), 96);
}

RECT GetSlotRect(int nSlot) {
  RECT rc = {0, 0, 0, 0};
  if (nSlot < 0 || nSlot >= MAX_ICON_SLOTS) {
    return rc;
  }
  rc.left = g_IconSlots[nSlot].xLeft;
  rc.top = ScaleY(1);
  rc.right = g_IconSlots[nSlot].xLeft + ScaleY(24);
  rc.bottom = ScaleY(1) + ScaleY(24);
  return rc;
}
