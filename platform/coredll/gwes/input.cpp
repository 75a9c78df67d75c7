/*
 * Turns stylus and key events into messages on the input queue of the thread that owns the target
 * window, and wakes that thread. Each event picks its target and updates the shared stylus and key
 * state under one lock. The window hit by a stylus down is remembered until the up.
 */
#include "coredll/gwes/input.h"

#include "coredll/gwes/queue.h"

namespace ce::gwes::input {
namespace {

// lParam is relative to the client area, while pt stays in screen pixels. With the client origin
// at (10, 26), a point at (50, 20) gives (40, -6), so readers must take the halves as signed.
void queue_stylus_locked(Window* target, UINT message, POINT screen, WPARAM keys) {
  POINT o = client_origin_locked(target);
  MSG m = make_message_locked(target->handle, message, keys, MAKELPARAM(screen.x - o.x, screen.y - o.y));
  m.pt = screen;
  target->queue->input.push_back(m);
  wake_locked(*target->queue);
}

void queue_key_locked(UINT message, UINT vk, LPARAM lp) {
  State& s = state();
  // With neither a focus nor an active window the key is dropped, though key_down and key_up have
  // already recorded its state.
  Window* target = s.focus ? s.focus : s.active;
  if (!target) return;
  target->queue->input.push_back(make_message_locked(target->handle, message, vk, lp));
  wake_locked(*target->queue);
}

}  // namespace

void stylus_down(int x, int y) {
  State& s = state();
  Lock lock(s.mutex);
  POINT p{x, y};
  s.stylus_pos = p;
  Window* t = s.capture ? s.capture : window_at_locked(p);
  s.stylus_target = t;
  if (t) queue_stylus_locked(t, WM_LBUTTONDOWN, p, MK_LBUTTON);
}

void stylus_move(int x, int y) {
  State& s = state();
  Lock lock(s.mutex);
  POINT p{x, y};
  s.stylus_pos = p;
  Window* t = s.capture ? s.capture : s.stylus_target ? s.stylus_target : window_at_locked(p);
  if (t) queue_stylus_locked(t, WM_MOUSEMOVE, p, s.stylus_target ? MK_LBUTTON : 0);
}

void stylus_up(int x, int y) {
  State& s = state();
  Lock lock(s.mutex);
  POINT p{x, y};
  s.stylus_pos = p;
  Window* t = s.capture ? s.capture : s.stylus_target ? s.stylus_target : window_at_locked(p);
  // Cleared only after t is chosen, so the up still reaches the window that got the down.
  s.stylus_target = nullptr;
  if (t) queue_stylus_locked(t, WM_LBUTTONUP, p, 0);
}

void tap(int x, int y) {
  stylus_down(x, y);
  stylus_up(x, y);
}

void key_down(UINT vk) {
  State& s = state();
  Lock lock(s.mutex);
  if (vk == VK_SHIFT) s.shift_down = true;
  // The bitset throws on an index out of range, hence the limit.
  if (vk < 256) s.keys_down.set(vk);
  queue_key_locked(WM_KEYDOWN, vk, 1);
}

void key_up(UINT vk) {
  State& s = state();
  Lock lock(s.mutex);
  if (vk == VK_SHIFT) s.shift_down = false;
  if (vk < 256) s.keys_down.reset(vk);
  queue_key_locked(WM_KEYUP, vk, LPARAM(0xC0000001u));
}

void key(UINT vk) {
  key_down(vk);
  key_up(vk);
}

void character(WCHAR ch) {
  if (ch == L'\r' || ch == L'\n') return key(VK_RETURN);
  if (ch == 0x08) return key(VK_BACK);
  State& s = state();
  // One lock covers all three messages, so no other input can slip in between. The VK_PACKET pair
  // leaves keys_down alone, and TranslateMessage makes no second character from it.
  Lock lock(s.mutex);
  queue_key_locked(WM_KEYDOWN, VK_PACKET, 1);
  queue_key_locked(WM_CHAR, ch, 1);
  queue_key_locked(WM_KEYUP, VK_PACKET, LPARAM(0xC0000001u));
}

}  // namespace ce::gwes::input
