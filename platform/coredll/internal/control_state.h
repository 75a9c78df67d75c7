// Per-window state of the standard controls (and of the common controls and the property sheet),
// owned by the control and found by window handle.
//
// Each control class keeps one store. The state is created at WM_NCCREATE and dropped at
// WM_NCDESTROY; a handler that is running while the window goes away keeps its shared copy
// until it returns.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <unordered_map>

namespace ce::controls {

template <class T>
class StateStore {
 public:
  std::shared_ptr<T> create(HWND hwnd) {
    auto state = std::make_shared<T>();
    std::lock_guard<std::mutex> guard(mutex_);
    map_[hwnd] = state;
    return state;
  }
  void put(HWND hwnd, std::shared_ptr<T> state) {
    std::lock_guard<std::mutex> guard(mutex_);
    map_[hwnd] = std::move(state);
  }
  std::shared_ptr<T> find(HWND hwnd) const {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = map_.find(hwnd);
    return it == map_.end() ? nullptr : it->second;
  }
  void drop(HWND hwnd) {
    std::shared_ptr<T> keep;  // released after the lock
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = map_.find(hwnd);
    if (it == map_.end()) return;
    keep = std::move(it->second);
    map_.erase(it);
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<HWND, std::shared_ptr<T>> map_;
};

}  // namespace ce::controls
