/*
 * Keeps the clipboard in memory behind one mutex, which every call takes for its whole length.
 * Opening records a process and a window; emptying, setting and reading then succeed only for that
 * process, while the format list and the owner can be asked for by anyone. Closing or releasing
 * clears just the opener, so data and owner stay for the next process.
 */
#include <algorithm>
#include <mutex>
#include <utility>

#include "device/clipboard/clipboard.h"

namespace ce::device {
namespace {

class LocalClipboard final : public Clipboard {
 public:
  bool open(uint32_t pid, uint64_t window) override {
    std::lock_guard lock(mutex_);
    // Pid 0 marks a closed clipboard. That is why the other calls reject pid 0 first: it would
    // otherwise match the closed state.
    if (open_pid_ && open_pid_ != pid) return false;
    open_pid_ = pid;
    open_window_ = window;
    return true;
  }
  bool close(uint32_t pid) override {
    std::lock_guard lock(mutex_);
    if (!pid || open_pid_ != pid) return false;
    open_pid_ = 0;
    open_window_ = 0;
    return true;
  }
  bool empty(uint32_t pid) override {
    std::lock_guard lock(mutex_);
    if (!pid || open_pid_ != pid) return false;
    data_.clear();
    owner_ = open_window_;
    return true;
  }
  bool set(uint32_t pid, uint32_t format, const Bytes& data) override {
    std::lock_guard lock(mutex_);
    if (!pid || open_pid_ != pid || format == 0 || data.size() > kMaxBytes) return false;
    // Replacing in place keeps a format's position, so formats() still lists it where it was first
    // put.
    auto it = std::find_if(data_.begin(), data_.end(), [&](const auto& e) { return e.first == format; });
    if (it != data_.end()) it->second = data;
    else data_.emplace_back(format, data);
    return true;
  }
  std::optional<Bytes> get(uint32_t pid, uint32_t format) const override {
    std::lock_guard lock(mutex_);
    if (!pid || open_pid_ != pid) return std::nullopt;
    for (const auto& [f, bytes] : data_)
      if (f == format) return bytes;
    return std::nullopt;
  }
  std::vector<uint32_t> formats() const override {
    std::lock_guard lock(mutex_);
    std::vector<uint32_t> out;
    for (const auto& e : data_) out.push_back(e.first);
    return out;
  }
  uint64_t owner() const override {
    std::lock_guard lock(mutex_);
    return owner_;
  }
  void release(uint32_t pid) override {
    std::lock_guard lock(mutex_);
    if (pid && open_pid_ == pid) open_pid_ = 0, open_window_ = 0;
  }

 private:
  mutable std::mutex mutex_;
  uint32_t open_pid_ = 0;
  uint64_t open_window_ = 0;
  uint64_t owner_ = 0;
  std::vector<std::pair<uint32_t, Bytes>> data_;
};

}  // namespace

std::unique_ptr<Clipboard> make_local_clipboard() { return std::make_unique<LocalClipboard>(); }

}  // namespace ce::device
