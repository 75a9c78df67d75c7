// The window station kept inside one process (a private device, or the served device of a
// running handset).
#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "base/ascii.h"
#include "device/core/device.h"
#include "device/station/station.h"
#include "device/station/succession.h"

namespace ce::device {
namespace {

// Class names compare without regard to case (ASCII letters), as the platform does.
bool same_class(const std::u16string& a, const std::u16string& b) {
  return ascii_iequal(std::u16string_view(a), std::u16string_view(b));
}

// All window state is guarded by mutex_, and methods ending in _locked expect it to be held
// already. Foreground moves are only queued in changes_ under that lock; notify, called after
// releasing it, hands them to the listener. Where both locks are needed, listener_mutex_ is taken
// before mutex_, and the reverse order could deadlock.
class LocalStation final : public Station {
 public:
  uint32_t attach_process(uint32_t process_id) override {
    std::lock_guard lock(mutex_);
    // Attaching again returns the tag the process already has.
    if (auto it = tags_.find(process_id); it != tags_.end()) return it->second;
    uint32_t tag = next_tag_;
    // Tags run from 1 to 127 and then start over: 126 gives 127, and 127 % 127 + 1 gives 1, so 0
    // is never handed out.
    next_tag_ = next_tag_ % 127 + 1;
    tags_[process_id] = tag;
    return tag;
  }

  void detach_process(uint32_t process_id) override {
    {
      std::lock_guard lock(mutex_);
      tags_.erase(process_id);
      active_.erase(process_id);
      waiting_.erase(process_id);
      std::erase_if(requests_, [&](const ForegroundRequest& r) { return r.process_id == process_id; });
      // The foreground goes to a window of another process, none of these.
      if (const TopLevelWindow* fg = find_locked(foreground_); fg && fg->process_id == process_id) {
        std::vector<TopLevelWindow> others;
        for (const auto& w : windows_)
          if (w.process_id != process_id) others.push_back(w);
        // Done before the windows are removed: remove_locked would otherwise choose a successor
        // from a list that still holds this process's other windows, and could pass the foreground
        // among them one by one.
        move_foreground_locked(foreground_successor(others, foreground_), true);
      }
      // Handles are collected first because remove_locked erases from windows_, which would
      // invalidate a loop over it.
      std::vector<uint64_t> gone;
      for (const auto& w : windows_)
        if (w.process_id == process_id) gone.push_back(w.hwnd);
      for (uint64_t h : gone) remove_locked(h);
    }
    notify();
  }

  void add_window(const TopLevelWindow& window) override {
    std::lock_guard lock(mutex_);
    // A handle that is already listed is replaced, along with what was recorded for it, so
    // windows_ never holds it twice.
    remove_locked(window.hwnd);
    windows_.insert(windows_.begin(), window);
  }

  void update_window(const TopLevelWindow& window) override {
    std::lock_guard lock(mutex_);
    // The entry is overwritten in place, so the window keeps its position in the stacking order;
    // an unknown handle is ignored.
    if (TopLevelWindow* w = find_locked(window.hwnd)) *w = window;
  }

  void remove_window(uint64_t hwnd) override {
    {
      std::lock_guard lock(mutex_);
      remove_locked(hwnd);
    }
    notify();
  }

  void bring_to_top(uint64_t hwnd) override {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w.hwnd == hwnd; });
    // Moves one window to the front and keeps the order of the rest: A, B, C with C raised becomes
    // C, A, B.
    if (it != windows_.end()) std::rotate(windows_.begin(), it, it + 1);
  }

  std::vector<TopLevelWindow> windows() const override {
    std::lock_guard lock(mutex_);
    return windows_;
  }

  std::optional<TopLevelWindow> window(uint64_t hwnd) const override {
    std::lock_guard lock(mutex_);
    for (const auto& w : windows_)
      if (w.hwnd == hwnd) return w;
    return std::nullopt;
  }

  // A criterion left out matches everything, and those given must all match. The list is topmost
  // first, so the highest match wins. Titles compare exactly, unlike class names.
  std::optional<TopLevelWindow> find(const std::optional<std::u16string>& class_name,
                                     const std::optional<std::u16string>& title) const override {
    std::lock_guard lock(mutex_);
    for (const auto& w : windows_) {
      if (class_name && !same_class(*class_name, w.class_name)) continue;
      if (title && *title != w.title) continue;
      return w;
    }
    return std::nullopt;
  }

  uint64_t active_window(uint32_t process_id) const override {
    std::lock_guard lock(mutex_);
    auto it = active_.find(process_id);
    return it == active_.end() ? 0 : it->second;
  }

  void set_active_window(uint32_t process_id, uint64_t hwnd) override {
    std::lock_guard lock(mutex_);
    active_[process_id] = hwnd;
    // Record the window as the last active one of every window up its owner chain.
    const TopLevelWindow* w = find_locked(hwnd);
    // If C is owned by B and B by A, activating C records C for both. The limit of 64 steps ends
    // the walk should owners form a loop.
    for (int depth = 0; w && w->owner && depth < 64; ++depth) {
      last_popup_[w->owner] = hwnd;
      w = find_locked(w->owner);
    }
  }

  // Falls back to the owner itself when nothing is recorded, or when the recorded window is gone,
  // hidden or no longer below that owner.
  uint64_t last_active_popup(uint64_t owner) const override {
    std::lock_guard lock(mutex_);
    auto it = last_popup_.find(owner);
    if (it == last_popup_.end()) return owner;
    const TopLevelWindow* popup = find_locked(it->second);
    if (!popup || !popup->visible || !owned_by(*popup, owner)) return owner;
    return popup->hwnd;
  }

  uint64_t foreground() const override {
    std::lock_guard lock(mutex_);
    return foreground_;
  }

  void set_foreground(uint64_t hwnd) override {
    {
      std::lock_guard lock(mutex_);
      // Zero is let through and leaves no window in the foreground; an unknown handle changes
      // nothing.
      if (hwnd && !find_locked(hwnd)) return;
      move_foreground_locked(hwnd, false);
      if (hwnd) bring_to_top_locked(hwnd);
    }
    notify();
  }

  void request_foreground(uint64_t hwnd, uint32_t requested_by) override {
    {
      std::lock_guard lock(mutex_);
      const TopLevelWindow* w = find_locked(hwnd);
      if (!w) return;
      // Kept under the process that owns the window, not the one asking, until that process
      // collects it with take_foreground_requests.
      requests_.push_back({hwnd, w->process_id, requested_by});
      // Asked again for the window in front: its process still acts on the request.
      if (foreground_ == hwnd) changes_.push_back({hwnd, w->process_id, hwnd, w->process_id, true});
      move_foreground_locked(hwnd, true);
      bring_to_top_locked(hwnd);
    }
    notify();
  }

  void set_foreground_listener(std::function<void(const ForegroundChange&)> listener) override {
    // Same lock order as notify, so the listener is not swapped in the middle of a delivery.
    // Clearing the queue keeps a new listener from hearing of earlier changes.
    std::lock_guard lock(listener_mutex_);
    listener_ = std::move(listener);
    std::lock_guard state(mutex_);
    changes_.clear();
  }

  std::vector<ForegroundRequest> take_foreground_requests(uint32_t process_id) override {
    std::lock_guard lock(mutex_);
    std::vector<ForegroundRequest> mine;
    // Only this process's requests are taken out, so each is handed over once and those of others
    // stay queued.
    std::erase_if(requests_, [&](const ForegroundRequest& r) {
      if (r.process_id != process_id) return false;
      mine.push_back(r);
      return true;
    });
    return mine;
  }

  StationRect work_area() const override {
    // Read before locking, so that the device is not called with mutex_ held.
    Screen screen = current().screen();
    std::lock_guard lock(mutex_);
    int bar = 0;
    // Bars overlap rather than stack, so the tallest counts: heights of 26 and 40 on a screen 480
    // high put the bottom at 440.
    for (const auto& [hwnd, pixels] : menu_bars_) bar = std::max(bar, pixels);
    // At 120 DPI this is (3120 + 48) / 96 = 33, from 32.5 rounded up.
    int top = nav_bar_pixels(screen);
    // Never above the top, so a tall bar on a low screen gives an empty area, not a negative one.
    int bottom = std::max(top, screen.height - bar);
    return {0, top, screen.width, bottom};
  }

  int nav_bar_height() const override { return nav_bar_pixels(current().screen()); }

  void set_menu_bar(uint64_t hwnd, int pixels) override {
    std::lock_guard lock(mutex_);
    // A height of zero or less, or an unknown window, removes the entry instead.
    if (pixels > 0 && find_locked(hwnd)) menu_bars_[hwnd] = pixels;
    else menu_bars_.erase(hwnd);
  }

  void set_wait_cursor(uint32_t process_id, bool shown) override {
    std::lock_guard lock(mutex_);
    if (shown) waiting_.insert(process_id);
    else waiting_.erase(process_id);
  }
  bool wait_cursor(uint32_t process_id) const override {
    std::lock_guard lock(mutex_);
    return waiting_.contains(process_id);
  }

  void set_nav_title(uint64_t hwnd, const std::u16string& text) override {
    std::lock_guard lock(mutex_);
    // remove_locked does not touch titles, so those of vanished windows are dropped here.
    std::erase_if(titles_, [&](const auto& t) { return !find_locked(t.first); });
    if (text.empty()) titles_.erase(hwnd);
    else titles_[hwnd] = text;
  }

  std::u16string nav_title(uint64_t hwnd) const override {
    std::lock_guard lock(mutex_);
    auto it = titles_.find(hwnd);
    return it == titles_.end() ? std::u16string() : it->second;
  }


 private:
  // Tells the listener of the foreground changes made so far, outside the station's lock and
  // in the order they were made.
  void notify() {
    // Held during the calls, so that batches from two threads cannot interleave. It is recursive,
    // which lets the listener call back into the station on the same thread; mutex_ is not, and
    // must be free by then.
    std::lock_guard order(listener_mutex_);
    std::vector<ForegroundChange> changes;
    {
      std::lock_guard lock(mutex_);
      changes.swap(changes_);
    }
    if (listener_)
      for (const auto& c : changes) listener_(c);
  }

  void move_foreground_locked(uint64_t hwnd, bool activate) {
    // No change is queued for the window already in front, which is why request_foreground queues
    // its own.
    if (hwnd == foreground_) return;
    ForegroundChange c;
    c.from = foreground_;
    if (const TopLevelWindow* w = find_locked(foreground_)) c.from_process = w->process_id;
    else c.from_process = foreground_process_;
    c.to = hwnd;
    if (const TopLevelWindow* w = find_locked(hwnd)) c.to_process = w->process_id;
    c.activate = activate && hwnd;
    foreground_ = hwnd;
    foreground_process_ = c.to_process;
    changes_.push_back(c);
  }

  // The navigation bar is 26 pixels high at 96 DPI, scaled with the screen's DPI (rounded).
  static int nav_bar_pixels(const Screen& screen) { return (26 * screen.dpi + 48) / 96; }

  TopLevelWindow* find_locked(uint64_t hwnd) {
    for (auto& w : windows_)
      if (w.hwnd == hwnd) return &w;
    return nullptr;
  }
  const TopLevelWindow* find_locked(uint64_t hwnd) const {
    for (const auto& w : windows_)
      if (w.hwnd == hwnd) return &w;
    return nullptr;
  }

  // Indirect owners count too: with C owned by B and B by A, C is owned by A. A missing window in
  // the chain ends the search with false.
  bool owned_by(const TopLevelWindow& w, uint64_t owner) const {
    const TopLevelWindow* p = &w;
    for (int depth = 0; p && p->owner && depth < 64; ++depth) {
      if (p->owner == owner) return true;
      p = find_locked(p->owner);
    }
    return false;
  }

  void bring_to_top_locked(uint64_t hwnd) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w.hwnd == hwnd; });
    if (it != windows_.end()) std::rotate(windows_.begin(), it, it + 1);
  }

  void remove_locked(uint64_t hwnd) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w.hwnd == hwnd; });
    if (it == windows_.end()) return;
    uint32_t pid = it->process_id;
    last_popup_.erase(hwnd);
    // The window may be recorded as the last active one of several owners, so all entries are
    // searched.
    for (auto p = last_popup_.begin(); p != last_popup_.end();) {
      if (p->second == hwnd) p = last_popup_.erase(p);
      else ++p;
    }
    if (auto a = active_.find(pid); a != active_.end() && a->second == hwnd) a->second = 0;
    std::erase_if(requests_, [&](const ForegroundRequest& r) { return r.hwnd == hwnd; });
    menu_bars_.erase(hwnd);
    if (foreground_ == hwnd) {
      // Chosen with the window still listed, so that its owner is known.
      uint64_t next = foreground_successor(windows_, hwnd);
      // `it` must be used before the move, and erasing first keeps the removed window out of the
      // lookups in move_foreground_locked.
      windows_.erase(it);
      move_foreground_locked(next, true);
      return;
    }
    windows_.erase(it);
  }

  mutable std::mutex mutex_;
  std::vector<TopLevelWindow> windows_;  // topmost first
  std::map<uint32_t, uint32_t> tags_;
  uint32_t next_tag_ = 1;
  std::map<uint32_t, uint64_t> active_;
  // From an owner to the window last activated below it, directly or through other owners.
  std::map<uint64_t, uint64_t> last_popup_;
  std::vector<ForegroundRequest> requests_;
  uint64_t foreground_ = 0;
  // Lets a change name the process it came from after that window is gone.
  uint32_t foreground_process_ = 0;
  std::map<uint64_t, int> menu_bars_;  // shown menu bars and their heights
  std::vector<ForegroundChange> changes_;  // not told yet
  std::recursive_mutex listener_mutex_;
  std::function<void(const ForegroundChange&)> listener_;
  std::set<uint32_t> waiting_;  // processes with the wait cursor set
  std::map<uint64_t, std::u16string> titles_;  // navigation-bar titles by window
};

}  // namespace

std::unique_ptr<Station> make_local_station() { return std::make_unique<LocalStation>(); }

Station& station() { return current().station(); }

}  // namespace ce::device
