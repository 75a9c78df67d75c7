// CreateCaret and the calls around it. The caret is inverted on the screen, so drawing it twice
// takes it off again; it blinks with a timer of its owner on the device clock, and any move or
// show restarts the blink shown, so a caret that was just placed is seen.
#include "coredll/gwes/caret.h"

#include "coredll/gwes/queue.h"

namespace ce::gwes {
namespace {

constexpr UINT_PTR kBlinkTimer = 0xCA7E;

struct Inversion {
  HWND owner = nullptr;
  RECT box{};
};

// Changes `drawn` to `want` and says what must be inverted for it (outside the lock: drawing
// takes a DC).
Inversion set_drawn_locked(Caret& c, bool want) {
  if (c.drawn == want || !c.owner) return {};
  c.drawn = want;
  return {c.owner, RECT{c.pos.x, c.pos.y, c.pos.x + c.width, c.pos.y + c.height}};
}

void invert(const Inversion& i) {
  if (!i.owner) return;
  HDC dc = GetDC(i.owner);
  if (!dc) return;
  PatBlt(dc, i.box.left, i.box.top, i.box.right - i.box.left, i.box.bottom - i.box.top, DSTINVERT);
  ReleaseDC(i.owner, dc);
}

bool should_show_locked(const Caret& c) { return c.owner && c.hidden == 0 && c.blink_on && !c.painting; }

void CALLBACK blink(HWND hwnd, UINT, UINT_PTR, DWORD) {
  Inversion i;
  {
    Lock lock(state().mutex);
    Caret& c = state().caret;
    if (c.owner != hwnd) return;
    c.blink_on = !c.blink_on;
    i = set_drawn_locked(c, should_show_locked(c));
  }
  invert(i);
}

// Restarts the blink in its shown phase.
void restart_blink(HWND owner) {
  UINT period;
  {
    Lock lock(state().mutex);
    state().caret.blink_on = true;
    period = state().caret_blink_ms;
  }
  SetTimer(owner, kBlinkTimer, period, blink);
}

// Whether a paint of `painting` may cover the caret: its owner or a window around it.
bool covers_locked(HWND painting, const Caret& c) {
  if (!c.owner) return false;
  if (painting == c.owner) return true;
  Window* p = find_locked(painting);
  Window* o = find_locked(c.owner);
  return p && o && is_descendant_locked(p, o);
}

}  // namespace

void caret_before_paint(HWND painting) {
  Inversion i;
  {
    Lock lock(state().mutex);
    Caret& c = state().caret;
    if (!covers_locked(painting, c) || c.painting) return;
    c.painting = true;
    i = set_drawn_locked(c, false);
  }
  invert(i);
}

void caret_after_paint(HWND painting) {
  Inversion i;
  {
    Lock lock(state().mutex);
    Caret& c = state().caret;
    if (!c.painting || !covers_locked(painting, c)) return;
    c.painting = false;
    i = set_drawn_locked(c, should_show_locked(c));
  }
  invert(i);
}

}  // namespace ce::gwes

using namespace ce::gwes;

extern "C" {

BOOL WINAPI CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight) {
  Inversion old;
  HWND old_owner = nullptr;
  {
    Lock lock(state().mutex);
    Window* w = find_locked(hWnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    Caret& c = state().caret;
    old = set_drawn_locked(c, false);
    old_owner = c.owner;
    // A bitmap gives the caret its size; its pattern is drawn as a solid block.
    BITMAP bm{};
    if (hBitmap && reinterpret_cast<uintptr_t>(hBitmap) > 1 && GetObjectW(hBitmap, sizeof bm, &bm)) {
      nWidth = bm.bmWidth;
      nHeight = bm.bmHeight;
    }
    c = Caret{};
    c.owner = hWnd;
    c.width = nWidth > 0 ? nWidth : 1;
    c.height = nHeight > 0 ? nHeight : 1;
  }
  invert(old);
  if (old_owner && old_owner != hWnd) KillTimer(old_owner, kBlinkTimer);
  return TRUE;
}

BOOL WINAPI DestroyCaret(void) {
  Inversion i;
  HWND owner;
  {
    Lock lock(state().mutex);
    Caret& c = state().caret;
    if (!c.owner) return FALSE;
    i = set_drawn_locked(c, false);
    owner = c.owner;
    c = Caret{};
  }
  invert(i);
  KillTimer(owner, kBlinkTimer);
  return TRUE;
}

BOOL WINAPI HideCaret(HWND hWnd) {
  Inversion i;
  {
    Lock lock(state().mutex);
    Caret& c = state().caret;
    if (!c.owner || (hWnd && hWnd != c.owner)) return FALSE;
    ++c.hidden;
    i = set_drawn_locked(c, false);
  }
  invert(i);
  return TRUE;
}

BOOL WINAPI ShowCaret(HWND hWnd) {
  Inversion i;
  HWND owner;
  {
    Lock lock(state().mutex);
    Caret& c = state().caret;
    if (!c.owner || (hWnd && hWnd != c.owner) || c.hidden == 0) return FALSE;
    owner = c.owner;
    if (--c.hidden > 0) return TRUE;
    c.blink_on = true;
    i = set_drawn_locked(c, should_show_locked(c));
  }
  invert(i);
  restart_blink(owner);
  return TRUE;
}

BOOL WINAPI SetCaretPos(int X, int Y) {
  Inversion off, on;
  HWND owner;
  {
    Lock lock(state().mutex);
    Caret& c = state().caret;
    if (!c.owner) return FALSE;
    owner = c.owner;
    if (c.pos.x == X && c.pos.y == Y) return TRUE;
    off = set_drawn_locked(c, false);
    c.pos = POINT{X, Y};
    c.blink_on = true;
    on = set_drawn_locked(c, should_show_locked(c));
  }
  invert(off);
  invert(on);
  if (on.owner) restart_blink(owner);
  return TRUE;
}

BOOL WINAPI GetCaretPos(LPPOINT lpPoint) {
  if (!lpPoint) return FALSE;
  Lock lock(state().mutex);
  const Caret& c = state().caret;
  if (!c.owner) return FALSE;
  *lpPoint = c.pos;
  return TRUE;
}

UINT WINAPI GetCaretBlinkTime(void) {
  Lock lock(state().mutex);
  return state().caret_blink_ms;
}

BOOL WINAPI SetCaretBlinkTime(UINT uMSeconds) {
  if (uMSeconds == 0) return FALSE;
  Lock lock(state().mutex);
  state().caret_blink_ms = uMSeconds;
  return TRUE;
}

}  // extern "C"
