// Resolution awareness: scaling coordinates laid out for a 96 DPI screen to the screen's DPI.
//
//   int margin = SCALEX(4);                // 4 pixels at 96 DPI, 8 at 192 DPI
//   RECT rc = {0, 0, 16, 16}; ScaleRect(&rc);
//   if (IsHighResolution()) ... load the larger images ...
//
// The functions serve C and C++ alike; C++ also finds them in namespace DRA.
#pragma once

#include "windows.h"

#ifndef RC_INVOKED

// The screen's pixels per logical inch, across and down.
static inline int LogPixelsX(void) {
  HDC screen = GetDC(NULL);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
  if (screen) ReleaseDC(NULL, screen);
  return dpi;
}

static inline int LogPixelsY(void) {
  HDC screen = GetDC(NULL);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(NULL, screen);
  return dpi;
}

// a * b / c rounded half away from zero, as MulDiv; a scaled value keeps its sign.
static inline int HIDPIMulDiv(int a, int b, int c) { return MulDiv(a, b, c); }

static inline int SCALEX(int x) { return HIDPIMulDiv(x, LogPixelsX(), 96); }
static inline int SCALEY(int y) { return HIDPIMulDiv(y, LogPixelsY(), 96); }
static inline int UNSCALEX(int x) { return HIDPIMulDiv(x, 96, LogPixelsX()); }
static inline int UNSCALEY(int y) { return HIDPIMulDiv(y, 96, LogPixelsY()); }

static inline void ScaleRect(RECT* rc) {
  if (!rc) return;
  rc->left = SCALEX(rc->left);
  rc->right = SCALEX(rc->right);
  rc->top = SCALEY(rc->top);
  rc->bottom = SCALEY(rc->bottom);
}

static inline void ScalePoint(POINT* pt) {
  if (!pt) return;
  pt->x = SCALEX(pt->x);
  pt->y = SCALEY(pt->y);
}

// Whether the screen has more pixels per inch than the 96 that layouts are written for.
static inline BOOL IsHighResolution(void) { return LogPixelsX() > 96 || LogPixelsY() > 96; }

#ifdef __cplusplus
namespace DRA {
using ::HIDPIMulDiv;
using ::IsHighResolution;
using ::LogPixelsX;
using ::LogPixelsY;
using ::ScalePoint;
using ::ScaleRect;
using ::SCALEX;
using ::SCALEY;
using ::UNSCALEX;
using ::UNSCALEY;
}  // namespace DRA
#endif

#endif  // RC_INVOKED
