/*
 * Carries input and requests between the handset's screen and the transport server. ChannelInput
 * pushes what the screen produces through the server to one process, as an InputEvent or a posted
 * message; ScreenRequests goes the other way, feeding requests into the screen's router or
 * compositor. An empty string from today, key or screenshot means success, and other text is the
 * reason for the failure.
 */
#include "screen_link.h"

#include "programs/shell/today_class.h"
#include "device/station/station.h"

namespace ceemu {

using ce::device::InputEvent;
using ce::screen::StylusAction;

void ChannelInput::stylus(uint32_t pid, StylusAction action, int x, int y) {
  InputEvent e;
  // An action that is neither Down nor Move becomes StylusUp.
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

void ChannelInput::character(uint32_t pid, char16_t ch) {
  InputEvent e;
  e.kind = InputEvent::Kind::Char;
  // The UTF-16 unit travels in vk, the field a Key event uses for its key code; kind tells the two
  // apart.
  e.vk = ch;
  server_.push_input(pid, e);
}

std::string ChannelInput::today() {
  // Looked up on each call, so a shell that was started again is found by its new window.
  auto today = ce::device::station().find(std::u16string(u"" CE_TODAY_HOST_CLASS), std::nullopt);
  if (!today) return "there is no Today screen";
  if (!server_.bring_forward(today->hwnd, 0)) return "the Today screen did not come forward";
  return "";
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

std::string ScreenRequests::type(const std::u16string& text) { return screen_.router().type(text); }

std::string ScreenRequests::ok() { return screen_.router().ok(); }

std::string ScreenRequests::screenshot(const std::string& path) {
  std::string error;
  if (!screen_.compositor().screenshot(path, &error)) return error;  // it names the path
  return "";
}

}  // namespace ceemu
