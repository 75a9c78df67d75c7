// Command lines: the platform's splitting of a line into arguments, and the joining of a
// program's arguments into the line WinMain receives. Joined arguments split back into the same
// arguments; splitting off the program leaves a rest that splits into the other arguments.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "base/utf.h"
#include "base/command_line.h"
#include "startup/command_line.h"

using namespace ce;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);

  std::vector<std::string> args = split_command_line(line);
  CommandHead head = split_program(line);
  if (args.empty()) {
    FUZZ_CHECK(head.program.empty() && head.rest.empty(), "a program from a blank line");
  } else {
    FUZZ_CHECK(head.program == args[0], "program differs from the first argument");
    std::vector<std::string> rest = split_command_line(head.rest);
    FUZZ_CHECK(rest == std::vector<std::string>(args.begin() + 1, args.end()), "the rest splits differently");
  }

  // The input as NUL-separated arguments of a program (UTF-8, as a Linux command line).
  std::vector<std::string> argv_text{"program"};
  size_t start = 0;
  for (;;) {
    size_t end = line.find('\0', start);
    argv_text.emplace_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  for (const std::string& a : argv_text)
    if (ce::to_utf8(ce::to_utf16(a)) != a) return 0;  // not UTF-8: no such command line
  std::vector<const char*> argv;
  for (const std::string& a : argv_text) argv.push_back(a.c_str());
  std::string joined = ce::to_utf8(ce::startup::command_line(int(argv.size()), argv.data()));
  std::vector<std::string> back = split_command_line(joined);
  FUZZ_CHECK(back == std::vector<std::string>(argv_text.begin() + 1, argv_text.end()),
             "joined arguments split differently: %s", joined.c_str());
  return 0;
}
