/*
 * Turns the program's arguments, without its name, into one quoted UTF-16 command line.
 */
#include "startup/command_line.h"

#include <algorithm>
#include <vector>

#include "base/command_line.h"
#include "base/utf.h"

namespace ce::startup {

std::u16string command_line(int argc, const char* const* argv) {
  // The min gives an empty range when argc is 0, where argv + 1 would lie past the end.
  return ce::to_utf16(ce::join_command_line(std::vector<std::string>(argv + std::min(argc, 1), argv + argc)));
}

}  // namespace ce::startup
