// What the device asks of a handset process on its channel: deliver a posted or sent message
// to one of its windows, a message to all its top-level windows, bring a window to the front or
// hear that another process's window went in front,
// describe its window tree, and take input from the touch screen and the hardware keys. The
// window manager registers these when it loads; the channel calls them on its own delivery
// thread, never on the thread that reads the socket.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/state_value.h"
#include "device/station/station.h"

namespace ce::device {

// One window of a process's tree, as `cectl windows` reports it.
struct WindowNode {
  uint32_t pid = 0;
  uint64_t hwnd = 0;
  uint64_t parent = 0;
  uint64_t owner = 0;
  uint32_t depth = 0;  // 0 for a top-level window
  std::string class_name;  // UTF-8
  int64_t id = 0;
  std::string text;  // UTF-8
  uint32_t style = 0;
  uint32_t ex_style = 0;
  bool visible = false;
  bool enabled = false;
  StationRect rect;   // screen pixels
  bool focused = false;     // it has the keyboard focus (its process holds the foreground)
  bool foreground = false;  // the device's foreground window
  StateValue state;  // the control's own fields (an object), as its class describes them
  // False for what the device lists of a process that did not answer in time: its top-level
  // windows as the station knows them (or, without any, its name as the text, hwnd 0).
  bool answering = true;
};

// One piece of input for a process: a stylus action at a point, or a key going down or up.
struct InputEvent {
  // Char is a character of the input panel: `vk` holds its UTF-16 unit.
  enum class Kind : uint8_t { StylusDown = 0, StylusMove = 1, StylusUp = 2, Key = 3, Char = 4 };
  Kind kind = Kind::StylusDown;
  int32_t x = 0, y = 0;  // stylus
  uint32_t vk = 0;       // key
  bool down = false;     // key
};

struct ProcessHooks {
  std::function<bool(uint64_t hwnd, uint32_t msg, uint64_t wparam, int64_t lparam)> post;
  // Nothing when the window is not there.
  std::function<std::optional<int64_t>(uint64_t hwnd, uint32_t msg, uint64_t wparam, int64_t lparam)> send;
  // Sends the message to every top-level window of the process (WM_SETTINGCHANGE after the
  // display turned, for one).
  std::function<void(uint32_t msg, uint64_t wparam, int64_t lparam)> broadcast;
  std::function<void(uint64_t hwnd)> foreground;
  // Another process's window `to` took the foreground from this process.
  std::function<void(uint64_t to)> background;
  // The window tree; without `with_states` only what the window manager knows itself (no
  // control's state fields), answered without the windows' threads.
  std::function<std::vector<WindowNode>(bool with_states)> tree;
  // Whether the process is idle: it has a GUI thread, and each of its GUI threads waits for
  // messages with nothing queued for it and no timer due.
  std::function<bool()> idle;
  // Input routed to this process by the device's screen (screen pixels, virtual keys).
  std::function<void(const InputEvent& event)> input;
};

// Registers the hooks of this process (the window manager does it once as it loads).
void set_process_hooks(ProcessHooks hooks);
// The hooks registered now. A caller that holds them keeps them alive: hooks replaced while a
// push is being delivered go only once that delivery is done.
std::shared_ptr<const ProcessHooks> process_hooks();

}  // namespace ce::device
