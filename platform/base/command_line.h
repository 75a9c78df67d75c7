// Command lines as the platform has them. Splitting into arguments: blanks (spaces and tabs)
// separate arguments outside double quotes; a double quote starts or ends a quoted part, and
// inside one two double quotes stand for one; 2n backslashes before a double quote stand for n
// backslashes, 2n+1 for n and a literal double quote; other backslashes are literal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ce {

std::vector<std::string> split_command_line(std::string_view line);

// The first argument of a command line (the program, when no application name is given) and
// the rest of the line after the blanks that follow it.
struct CommandHead {
  std::string program;
  std::string rest;
};
CommandHead split_program(std::string_view line);

// One argument quoted so that splitting gives it back: as it is when it is not empty and holds
// no blank or quote; else in quotes, a quote written \" and the backslashes just before a quote
// (or before the closing quote) doubled.
std::string quote_argument(const std::string& arg);

// The arguments quoted and joined with spaces.
std::string join_command_line(const std::vector<std::string>& args);

}  // namespace ce
