#include "coredll/processes/command_line.h"

#include <windows.h>

#include <mutex>
#include <new>
#include <vector>

namespace {

struct CommandLine {
  std::mutex lock;
  std::vector<WCHAR> text{0};
};

// Never destroyed: GetCommandLineW hands out its address, which a library's DllMain may read
// at exit, after the runtime's own statics would be gone.
CommandLine& command_line() {
  alignas(CommandLine) static unsigned char storage[sizeof(CommandLine)];
  static CommandLine* line = ::new (storage) CommandLine;
  return *line;
}

}  // namespace

namespace ce::kernel {

void set_command_line(const std::u16string& line) {
  CommandLine& c = command_line();
  std::lock_guard guard(c.lock);
  c.text.assign(line.begin(), line.end());
  c.text.push_back(0);
}

}  // namespace ce::kernel

extern "C" LPWSTR WINAPI GetCommandLineW(void) {
  CommandLine& c = command_line();
  std::lock_guard guard(c.lock);
  return c.text.data();
}
