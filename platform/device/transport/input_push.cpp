// Input and posted messages the serving process sends to one handset process by its pid, and
// the screen the control requests reach.
#include "device/station/station.h"
#include "device/transport/server_state.h"

namespace ce::device::transport {

bool Server::push_input(uint32_t pid, const InputEvent& e) {
  auto target = state_->owner_of_pid(pid_t(pid));
  if (!target) return false;
  auto push = wire::message<wire::Method::PushInput>(wire::Kind::Push, e);
  return state_->push(*target, push);
}

bool Server::push_post(uint32_t pid, uint64_t hwnd, uint32_t msg, uint64_t wparam, int64_t lparam) {
  auto target = state_->owner_of_pid(pid_t(pid));
  if (!target) return false;
  auto push = wire::message<wire::Method::PushPost>(wire::Kind::Push, hwnd, msg, wparam, lparam);
  return state_->push(*target, push);
}

bool Server::bring_forward(uint64_t hwnd, uint32_t requested_by) {
  Station& st = station();  // the served device's station is this process's
  if (!st.window(hwnd)) return false;
  st.request_foreground(hwnd, requested_by);
  auto target = state_->owner_of_window(hwnd);
  if (!target) return false;
  auto push = wire::message<wire::Method::PushForeground>(wire::Kind::Push, hwnd);
  return state_->push(*target, push);
}

void Server::set_screen(ScreenControl* screen) {
  std::lock_guard lock(state_->screen_mutex);
  state_->screen = screen;
}

}  // namespace ce::device::transport
