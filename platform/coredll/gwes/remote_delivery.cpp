// What a served device asks of this process's windows, delivered on the channel's delivery
// thread: posted and sent messages for one window, a message for every top-level window (the
// display turned, or the work area changed), a window brought to the front by another process or
// the foreground taken by another process's window, the window tree, and the
// stylus and keys the device's screen routes to this process.
#include <unistd.h>

#include "coredll/gwes/activation.h"
#include "coredll/internal/window_manager.h"
#include "coredll/gwes/input.h"
#include "coredll/gwes/queue.h"
#include "coredll/gwes/state.h"
#include "coredll/gwes/window_tree.h"
#include "device/station/station.h"
#include "device/station/process_hooks.h"

namespace ce::gwes {
namespace {

HWND handle(uint64_t v) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(v)); }

std::optional<int64_t> send_local(uint64_t hwnd, uint32_t msg, uint64_t wp, int64_t lp) {
  HWND h = handle(hwnd);
  if (!is_local_handle(h) || !IsWindow(h)) return std::nullopt;
  return int64_t(SendMessageW(h, msg, WPARAM(wp), LPARAM(lp)));
}

void broadcast(uint32_t msg, uint64_t wp, int64_t lp) {
  if (msg == WM_SETTINGCHANGE && wp == SETTINGCHANGE_RESET) return follow_rotation();
  if (msg == WM_SETTINGCHANGE && wp == SPI_SETWORKAREA) return follow_work_area();
  std::vector<HWND> tops;
  {
    Lock lock(state().mutex);
    for (Window* t : state().top_levels) tops.push_back(t->handle);
  }
  for (HWND t : tops) SendMessageW(t, msg, WPARAM(wp), LPARAM(lp));
}

void come_forward(uint64_t hwnd) {
  HWND h = handle(hwnd);
  if (is_local_handle(h)) SetForegroundWindow(h);
  // The request is acted on: drop it from the station's list.
  device::station().take_foreground_requests(uint32_t(getpid()));
}

void fall_behind(uint64_t front) {
  // Told late, after this process came to the front again: nothing to do.
  HWND now = handle(device::station().foreground());
  if (is_local_handle(now) && IsWindow(now)) return;
  go_behind(handle(front));
}

std::vector<device::WindowNode> tree(bool with_states) {
  std::vector<device::WindowNode> out;
  for (const WindowInfo& i : window_tree(with_states)) {
    device::WindowNode n;
    n.hwnd = reinterpret_cast<uintptr_t>(i.hwnd);
    n.parent = reinterpret_cast<uintptr_t>(i.parent);
    n.owner = reinterpret_cast<uintptr_t>(i.owner);
    n.depth = uint32_t(i.depth);
    n.class_name = i.class_name;
    n.id = int64_t(static_cast<int>(i.id));
    n.text = i.text;
    n.style = i.style;
    n.ex_style = i.ex_style;
    n.visible = i.visible;
    n.enabled = i.enabled;
    n.rect = {int(i.rect.left), int(i.rect.top), int(i.rect.right), int(i.rect.bottom)};
    n.focused = i.focused;
    n.foreground = i.foreground;
    n.state = i.state;
    out.push_back(std::move(n));
  }
  return out;
}

void take_input(const device::InputEvent& e) {
  using K = device::InputEvent::Kind;
  switch (e.kind) {
    case K::StylusDown: return input::stylus_down(e.x, e.y);
    case K::StylusMove: return input::stylus_move(e.x, e.y);
    case K::StylusUp: return input::stylus_up(e.x, e.y);
    case K::Key: return e.down ? input::key_down(UINT(e.vk)) : input::key_up(UINT(e.vk));
    case K::Char: return input::character(WCHAR(e.vk));
  }
}

const bool registered = [] {
  device::ProcessHooks hooks;
  hooks.post = [](uint64_t h, uint32_t m, uint64_t wp, int64_t lp) {
    return is_local_handle(handle(h)) && PostMessageW(handle(h), m, WPARAM(wp), LPARAM(lp)) != FALSE;
  };
  hooks.send = send_local;
  hooks.broadcast = broadcast;
  hooks.foreground = come_forward;
  hooks.background = fall_behind;
  hooks.tree = tree;
  hooks.idle = gui_threads_idle;
  hooks.input = take_input;
  device::set_process_hooks(std::move(hooks));
  return true;
}();

}  // namespace
}  // namespace ce::gwes
