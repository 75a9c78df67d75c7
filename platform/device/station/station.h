// The window station: the device-wide part of the window manager. It knows the top-level
// windows of every process (with their owner process and thread, owner window, class, title,
// visibility, rectangle and z-order), the foreground window, the active window of each process
// and the screen's work area. Windows themselves, their procedures and their children stay in
// their process; a process tells the station about its top-level windows as they change.
//
// The interface takes and returns values only (window handles as 64-bit numbers, UTF-16 text),
// so that a served device can carry every call over a socket.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ce::device {

struct StationRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const StationRect&) const = default;
};

struct TopLevelWindow {
  uint64_t hwnd = 0;
  uint32_t process_id = 0;
  uint32_t thread_id = 0;
  uint64_t owner = 0;  // owner window (0: none)
  std::u16string class_name;
  std::u16string title;
  uint32_t style = 0;
  uint32_t ex_style = 0;
  bool visible = false;
  StationRect rect;  // screen pixels
  bool ok_button = false;  // the navigation bar offers "ok" for it (the window system decides)
};

// The foreground moved from one window to another (either may be 0). `activate`: the device
// chose the new one (the old one went, or another process asked for it), so its process has to
// activate it; otherwise its process made it the foreground itself.
struct ForegroundChange {
  uint64_t from = 0;
  uint32_t from_process = 0;
  uint64_t to = 0;
  uint32_t to_process = 0;
  bool activate = false;
};

// A request to bring a window of some process to the front, made by another process.
struct ForegroundRequest {
  uint64_t hwnd = 0;
  uint32_t process_id = 0;    // the process that owns hwnd
  uint32_t requested_by = 0;  // the process that asked
};

class Station {
 public:
  virtual ~Station() = default;

  // A process that creates windows attaches first and gets its handle tag (1..127): window
  // handles carry it, so that handles of different processes never collide.
  virtual uint32_t attach_process(uint32_t process_id) = 0;
  // Forgets the process's windows and menu bars (it ended); the foreground moves on if it was
  // one of them.
  virtual void detach_process(uint32_t process_id) = 0;

  // Top-level windows. A new window goes on top of the z-order; update() replaces what is
  // known about a window without moving it in the z-order.
  virtual void add_window(const TopLevelWindow& window) = 0;
  virtual void update_window(const TopLevelWindow& window) = 0;
  virtual void remove_window(uint64_t hwnd) = 0;
  virtual void bring_to_top(uint64_t hwnd) = 0;
  // Every top-level window, the topmost first.
  virtual std::vector<TopLevelWindow> windows() const = 0;
  virtual std::optional<TopLevelWindow> window(uint64_t hwnd) const = 0;
  // The topmost window whose class matches (ignoring case) and whose title matches exactly;
  // an absent criterion matches every window.
  virtual std::optional<TopLevelWindow> find(const std::optional<std::u16string>& class_name,
                                             const std::optional<std::u16string>& title) const = 0;

  // Activation. The active window of a process is recorded on its whole owner chain, so that
  // last_active_popup(owner) names the window most recently active among those it owns.
  virtual uint64_t active_window(uint32_t process_id) const = 0;
  virtual void set_active_window(uint32_t process_id, uint64_t hwnd) = 0;
  // The most recently active visible window owned (directly or not) by `owner`, or `owner`.
  virtual uint64_t last_active_popup(uint64_t owner) const = 0;

  virtual uint64_t foreground() const = 0;
  virtual void set_foreground(uint64_t hwnd) = 0;
  // Another process asks for hwnd to come to the front: it becomes the foreground window and
  // the request waits for its owner process to act on it. When the foreground window is removed
  // (or its process detached) the foreground goes to foreground_successor() of it.
  virtual void request_foreground(uint64_t hwnd, uint32_t requested_by) = 0;
  virtual std::vector<ForegroundRequest> take_foreground_requests(uint32_t process_id) = 0;

  // Called on every change of the foreground, outside the station's lock (a station served to
  // other processes tells them; a remote one never calls it). Empty: nobody listens.
  virtual void set_foreground_listener(std::function<void(const ForegroundChange&)> /*listener*/) {}

  // The work area: the screen below the navigation bar and above the tallest soft-key menu bar
  // shown. A bar is the top-level window `hwnd`, `pixels` high while shown (0: hidden or gone);
  // it leaves the work area when its window is removed or its process detached.
  virtual StationRect work_area() const = 0;
  virtual int nav_bar_height() const = 0;
  virtual void set_menu_bar(uint64_t hwnd, int pixels) = 0;

  // Whether a process has the wait cursor set: the compositor shows the wait indicator while
  // the foreground window's process has. Forgotten when the process detaches.
  virtual void set_wait_cursor(uint32_t process_id, bool shown) = 0;
  virtual bool wait_cursor(uint32_t process_id) const = 0;

  // The navigation bar's titles: the text a program asked the bar to show (SHSetNavBarText) for
  // one of its top-level windows; an empty text forgets it. Titles of windows the station no
  // longer knows are dropped as they are found. nav_title() is the title of `hwnd` itself, if any.
  virtual void set_nav_title(uint64_t hwnd, const std::u16string& text) = 0;
  virtual std::u16string nav_title(uint64_t hwnd) const = 0;
};

// A station kept in this process.
std::unique_ptr<Station> make_local_station();

// The station of the process's device (current().station()).
Station& station();

}  // namespace ce::device
