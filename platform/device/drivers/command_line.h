// Splitting a command line into arguments the way the platform does: blanks (spaces and tabs)
// separate arguments outside double quotes; a double quote starts or ends a quoted part, and
// inside one two double quotes stand for one; 2n backslashes before a double quote stand for n
// backslashes, 2n+1 for n and a literal double quote; other backslashes are literal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ce::device {

std::vector<std::string> split_command_line(std::string_view line);

// The first argument of a command line (the program, when no application name is given) and
// the rest of the line after the blanks that follow it.
struct CommandHead {
  std::string program;
  std::string rest;
};
CommandHead split_program(std::string_view line);

}  // namespace ce::device
