#include "startup/command_line.h"

#include "base/utf.h"

namespace ce::startup {
namespace {

// One argument in the quoting the platform's splitter reverses: inside quotes, a quote is
// written \" and the backslashes just before a quote (or before the closing quote) are doubled.
std::string quote(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, '\\');
  out.push_back('"');
  return out;
}

}  // namespace

std::u16string command_line(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line.push_back(' ');
    line += quote(argv[i]);
  }
  return ce::to_utf16(line);
}

}  // namespace ce::startup
