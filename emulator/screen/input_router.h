// Input from a front end, routed as the handset routes it: a stroke goes to the process of the
// topmost window under the stylus (the foreground process where there is none), whose window
// manager finds the window and brings it to the front; the hardware keys go to the foreground
// process; a tap on the navigation
// bar goes to the bar (its "ok" sends IDOK to the active window), and any input while the screen
// is off only turns the screen on.
//
// A stroke belongs to whoever got its down: its moves and its up follow it there even when the
// foreground changes meanwhile, and a stroke or key that woke the screen is dropped to its end.
#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include "compositor.h"

namespace ce::device {
class PowerManager;
}

namespace ce::screen {

enum class StylusAction { Down, Move, Up };

// The virtual keys of the handset's hardware buttons; the soft keys are F1 and F2, as a
// handset's soft keys are.
inline constexpr uint32_t kKeyTab = 0x09, kKeyAction = 0x0D, kKeyEscape = 0x1B, kKeyLeft = 0x25, kKeyUp = 0x26,
                          kKeyRight = 0x27, kKeyDown = 0x28, kKeySoftLeft = 0x70, kKeySoftRight = 0x71;
bool is_hardware_key(uint32_t vk);

// Where routed input goes: into one process of the handset.
class InputTarget {
 public:
  virtual ~InputTarget() = default;
  virtual void stylus(uint32_t pid, StylusAction action, int x, int y) = 0;
  virtual void key(uint32_t pid, uint32_t vk, bool down) = 0;
  // A character of the input panel (a UTF-16 unit).
  virtual void character(uint32_t pid, char16_t ch) = 0;
  virtual void post(uint32_t pid, uint64_t hwnd, uint32_t msg, uint64_t wparam, int64_t lparam) = 0;
  // The Today key: brings the Today screen to the front. "" or why not.
  virtual std::string today() { return "there is no Today screen"; }
};

class InputRouter {
 public:
  // `power` may be null (no power manager: the screen is always on).
  InputRouter(Compositor& compositor, InputTarget& target, ce::device::PowerManager* power);

  // Screen pixels; points outside the screen are moved to its nearest edge.
  void stylus(StylusAction action, int x, int y);
  // False for a key that is not one of the hardware keys.
  bool key(uint32_t vk, bool down);
  void tap(int x, int y) {
    stylus(StylusAction::Down, x, y);
    stylus(StylusAction::Up, x, y);
  }
  void press(uint32_t vk) {
    key(vk, true);
    key(vk, false);
  }
  // Text typed on the input panel, for the foreground process: each character in turn, a line
  // break ("\r\n" or "\n") as one. "" or why not (the screen was off: it only turns on).
  std::string type(const std::u16string& text);
  // The navigation bar's ok, tapped. "" or why not (the screen is off, the bar shows no ok).
  std::string ok();
  // The ok key below the screen: ok when the bar shows it, else the escape key (back).
  void ok_or_back();
  // The Today key; while the screen is off it only turns the screen on. "" or why not.
  std::string today();
  // The power key: turns the screen off, or on again. "" or why not (no power manager).
  std::string power();

 private:
  enum class Stroke { None, Process, Bar, Dropped };
  bool woke_screen();

  Compositor& compositor_;
  InputTarget& target_;
  ce::device::PowerManager* power_;
  std::mutex mutex_;
  Stroke stroke_ = Stroke::None;
  uint32_t stroke_pid_ = 0;
  NavBarPart bar_part_ = NavBarPart::None;
  std::set<uint32_t> dropped_keys_;
};

}  // namespace ce::screen
