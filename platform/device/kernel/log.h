// The device log: debug output of every process, launches and system lines, one entry per line,
// numbered from 1. A private device also echoes each line to standard error or to its log file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ce::device {

struct LogEntry {
  uint64_t n = 0;
  std::string text;  // UTF-8, without the line end
};

class Log {
 public:
  virtual ~Log() = default;
  // Appends one entry; a trailing "\r\n" or "\n" is dropped, inner line ends are kept.
  virtual uint64_t write(std::string_view utf8_line) = 0;
  // Entries numbered greater than n, oldest first.
  virtual std::vector<LogEntry> since(uint64_t n) const = 0;
  // True when every entry is also written to this process's standard error (a private device
  // without a log file), so that callers do not print it twice.
  virtual bool echoes_to_stderr() const { return false; }
};

}  // namespace ce::device
