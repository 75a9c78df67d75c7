// Fixture of the host's tests: a fresh private device with a virtual clock, registry text, and
// the host started on the test thread.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "today_host.h"

namespace shell_test {

struct Device {
  int width = 240, height = 320, dpi = 96;
  std::string registry;  // .reg text without the header
};

class HostTest {
 public:
  explicit HostTest(const Device& device = {});
  ~HostTest();

  ce::shell::TodayHost& start();  // throws when the host does not start
  ce::shell::TodayHost& host() { return *host_; }
  void stop();  // shutdown and forget the host

  void pump();
  void advance(uint64_t ms);
  void key(UINT vk);
  void tap(int x, int y);  // screen pixels

  // Log lines starting with `prefix` since the last call of take() (all, the first time).
  std::vector<std::string> take(const std::string& prefix = "probe");
  std::vector<std::string> log(const std::string& prefix) const;
  uint32_t pixel(int x, int y) const;  // screen surface, 0x00RRGGBB
  RECT screen_rect(HWND hwnd) const;

 private:
  std::unique_ptr<ce::shell::TodayHost> host_;
  uint64_t mark_ = 0;
};

// The registry text of one Today item.
std::string today_item(const std::string& name, const std::string& dll, const std::string& values = "");
// .reg text escaping of a path.
std::string reg_escape(const std::string& text);

}  // namespace shell_test

bool operator==(const RECT& a, const RECT& b);
void PrintTo(const RECT& r, std::ostream* os);
