// The private device's log: entries kept in memory (the newest kLimit of them) and echoed, one
// line each, to standard error or appended to the log file.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>

#include "device/core/device.h"
#include "device/kernel/log.h"

namespace ce::device {
namespace {

constexpr size_t kLimit = 20000;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

class LocalLog final : public Log {
 public:
  explicit LocalLog(const std::string& path) {
    if (path.empty()) return;
    // A new log file is readable by this user only.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
      file_.reset(::fdopen(fd, "a"));
      if (!file_) ::close(fd);
    }
    if (!file_) throw std::runtime_error("cannot open the log file " + path + ": " + std::strerror(errno));
  }

  uint64_t write(std::string_view line) override {
    if (line.ends_with("\r\n")) {
      line.remove_suffix(2);
    } else if (line.ends_with('\n')) {
      line.remove_suffix(1);
    }
    std::lock_guard lock(mutex_);
    uint64_t n = ++last_;
    entries_.push_back({n, std::string(line)});
    if (entries_.size() > kLimit) entries_.pop_front();
    std::FILE* out = file_ ? file_.get() : stderr;
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
    return n;
  }

  bool echoes_to_stderr() const override { return !file_; }

  std::vector<LogEntry> since(uint64_t n) const override {
    std::lock_guard lock(mutex_);
    if (entries_.empty()) return {};
    // Entries are numbered consecutively, so the first one wanted is found by subtraction.
    uint64_t first = entries_.front().n;
    size_t start = n < first ? 0 : static_cast<size_t>(std::min<uint64_t>(n - first + 1, entries_.size()));
    return {entries_.begin() + static_cast<std::ptrdiff_t>(start), entries_.end()};
  }

 private:
  mutable std::mutex mutex_;
  std::deque<LogEntry> entries_;
  uint64_t last_ = 0;
  std::unique_ptr<std::FILE, FileCloser> file_;
};

}  // namespace

std::unique_ptr<Log> make_local_log(const std::string& path) { return std::make_unique<LocalLog>(path); }

}  // namespace ce::device
