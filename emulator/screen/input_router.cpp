/*
 * Decides which process, if any, receives stylus, key and text input. A stylus down picks the
 * stroke's owner and stores it in stroke_, stroke_pid_ and bar_part_; the moves and the up go by
 * that stored state, not by a new search for a window. Input that turns the screen on, as
 * woke_screen() reports, goes no further. mutex_ guards this state and is not recursive, so ok()
 * and ok_or_back(), which end in stylus() or key(), must not hold it.
 */
#include "input_router.h"

#include <algorithm>

#include "device/power/power_manager.h"
#include "nav_bar.h"

namespace ce::screen {
namespace {

constexpr uint32_t kCommand = 0x0111;  // WM_COMMAND
constexpr uint64_t kOk = 1;            // IDOK, notification code 0

}  // namespace

bool is_hardware_key(uint32_t vk) {
  switch (vk) {
    case kKeyTab: case kKeyAction: case kKeyEscape: case kKeyLeft: case kKeyUp: case kKeyRight: case kKeyDown:
    case kKeySoftLeft: case kKeySoftRight:
      return true;
    default:
      return false;
  }
}

InputRouter::InputRouter(Compositor& compositor, InputTarget& target, ce::device::PowerManager* power)
    : compositor_(compositor), target_(target), power_(power) {}

// Callers hold mutex_ and must drop the input when this returns true.
bool InputRouter::woke_screen() {
  if (!power_ || !power_->user_input()) return false;
  compositor_.refresh();  // the screen is back: the next hit test sees the bar
  return true;
}

void InputRouter::stylus(StylusAction action, int x, int y) {
  std::lock_guard lock(mutex_);
  compositor_.refresh();
  Scene scene = compositor_.scene();
  // The inner max keeps the range valid for a scene of width 0. On a screen 240 pixels wide, x =
  // 300 becomes 239.
  x = std::clamp(x, 0, std::max(0, scene.width - 1));
  y = std::clamp(y, 0, std::max(0, scene.height - 1));
  if (action == StylusAction::Down) {
    if (woke_screen()) {
      stroke_ = Stroke::Dropped;
      return;
    }
    NavBarPart part = compositor_.hit_nav_bar(x, y);
    if (part != NavBarPart::None) {
      stroke_ = Stroke::Bar, bar_part_ = part;
      return;
    }
    // The process whose window is under the stylus takes the stroke (and brings that window
    // to the front); where no window is, the foreground process.
    uint32_t pid = compositor_.process_at(x, y);
    if (!pid) pid = scene.foreground_pid;
    if (!pid) {
      stroke_ = Stroke::Dropped;
      return;
    }
    stroke_ = Stroke::Process, stroke_pid_ = pid;
    target_.stylus(stroke_pid_, action, x, y);
    return;
  }
  bool woke = woke_screen();  // a stroke can outlast the screen
  // From here on neither a process nor the bar gets the rest of the stroke.
  if (woke) stroke_ = Stroke::Dropped;
  if (stroke_ == Stroke::Process) target_.stylus(stroke_pid_, action, x, y);
  if (action != StylusAction::Up) return;
  // The bar's button acts when the stylus comes up on it, as a button does.
  if (stroke_ == Stroke::Bar && bar_part_ == NavBarPart::Ok && compositor_.hit_nav_bar(x, y) == NavBarPart::Ok &&
      scene.foreground_hwnd)
    target_.post(scene.foreground_pid, scene.foreground_hwnd, kCommand, kOk, 0);
  // With no owner left, moves after the up go nowhere until the next down.
  stroke_ = Stroke::None, bar_part_ = NavBarPart::None;
}

bool InputRouter::key(uint32_t vk, bool down) {
  if (!is_hardware_key(vk)) return false;
  std::lock_guard lock(mutex_);
  if (down && woke_screen()) {
    // Remembered so that the matching release is swallowed too, although the screen is on by then.
    dropped_keys_.insert(vk);
    return true;
  }
  if (!down && dropped_keys_.erase(vk)) return true;
  compositor_.refresh();
  Scene scene = compositor_.scene();
  if (scene.foreground_pid) target_.key(scene.foreground_pid, vk, down);
  return true;
}

std::string InputRouter::type(const std::u16string& text) {
  std::lock_guard lock(mutex_);
  if (woke_screen()) return "the screen was off: it is on now, type again";
  compositor_.refresh();
  Scene scene = compositor_.scene();
  if (!scene.foreground_pid) return "no program is in the foreground";
  for (size_t i = 0; i < text.size(); ++i) {
    // So "a\r\nb" goes out as a, \n, b; a \r with no \n after it is sent as it is.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;  // the "\n" makes it
    target_.character(scene.foreground_pid, text[i]);
  }
  return "";
}

std::string InputRouter::ok() {
  compositor_.refresh();
  Scene scene = compositor_.scene();
  if (!scene.screen_on) return "the screen is off";
  if (!scene.bar.ok_button) return "the navigation bar shows no ok button";
  Rect ok = NavBar(scene.dpi).layout(scene.width, scene.bar).ok;
  // Takes the same path as a real tap, at the button's centre: edges 200 and 230 give x = 215.
  tap((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
  return "";
}

void InputRouter::ok_or_back() {
  compositor_.refresh();
  Scene scene = compositor_.scene();
  if (scene.screen_on && scene.bar.ok_button) ok();
  else press(kKeyEscape);
}

std::string InputRouter::today() {
  {
    std::lock_guard lock(mutex_);
    if (woke_screen()) return "";
  }
  // Called after the lock is released, so other input isn't held up while the target works.
  std::string why = target_.today();
  compositor_.refresh();
  return why;
}

std::string InputRouter::power() {
  if (!power_) return "the handset has no power manager";
  {
    std::lock_guard lock(mutex_);
    power_->power_key();
  }
  // Composes the dark or lit frame now, without waiting for the next input or viewer.
  compositor_.refresh();
  return "";
}

}  // namespace ce::screen
