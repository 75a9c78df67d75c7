#include "screen_link.h"

#include "nav_bar.h"

namespace ceemu {

using ce::device::InputEvent;
using ce::screen::StylusAction;

void ChannelInput::stylus(uint32_t pid, StylusAction action, int x, int y) {
  InputEvent e;
  e.kind = action == StylusAction::Down ? InputEvent::Kind::StylusDown
           : action == StylusAction::Move ? InputEvent::Kind::StylusMove
                                          : InputEvent::Kind::StylusUp;
  e.x = x, e.y = y;
  server_.push_input(pid, e);
}

void ChannelInput::key(uint32_t pid, uint32_t vk, bool down) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.vk = vk, e.down = down;
  server_.push_input(pid, e);
}

void ChannelInput::post(uint32_t pid, uint64_t hwnd, uint32_t msg, uint64_t wparam, int64_t lparam) {
  server_.push_post(pid, hwnd, msg, wparam, lparam);
}

std::string ScreenRequests::stylus(ce::device::transport::StylusStep step, int x, int y) {
  using S = ce::device::transport::StylusStep;
  StylusAction a = step == S::Down ? StylusAction::Down : step == S::Move ? StylusAction::Move : StylusAction::Up;
  screen_.router().stylus(a, x, y);
  return "";
}

std::string ScreenRequests::key(uint32_t vk) {
  if (!ce::screen::is_hardware_key(vk)) return "key " + std::to_string(vk) + " is not one of the hardware keys";
  screen_.router().press(vk);
  return "";
}

std::string ScreenRequests::ok() {
  ce::screen::Compositor& c = screen_.compositor();
  c.refresh();
  ce::screen::Scene scene = c.scene();
  if (!scene.screen_on) return "the screen is off";
  if (!scene.bar.ok_button) return "the navigation bar shows no ok button";
  ce::screen::Rect ok = ce::screen::NavBar(scene.dpi).layout(scene.width, scene.bar).ok;
  screen_.router().tap((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
  return "";
}

std::string ScreenRequests::screenshot(const std::string& path) {
  std::string error;
  if (!screen_.compositor().screenshot(path, &error)) return error;  // it names the path
  return "";
}

}  // namespace ceemu
