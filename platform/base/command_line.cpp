/*
 * Splits a command line into arguments and builds lines that split back into the same arguments.
 * One index walks the line: read_argument and skip_blanks both advance it, so each starts where
 * the other stopped. quote_argument is the inverse of read_argument, so a change to the backslash
 * or quote rules in one needs its match in the other.
 */
#include "base/command_line.h"

namespace ce {
namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// Reads one argument starting at `i` (not at a blank); leaves `i` after it.
std::string read_argument(std::string_view line, size_t& i) {
  std::string arg;
  bool quoted = false;
  while (i < line.size()) {
    char c = line[i];
    if (c == '\\') {
      size_t n = 0;
      while (i < line.size() && line[i] == '\\') {
        ++n;
        ++i;
      }
      if (i < line.size() && line[i] == '"') {
        // Three backslashes and a quote give one backslash and a literal quote. After an even run
        // the quote is left unread, and the next turn of the loop treats it as a delimiter.
        arg.append(n / 2, '\\');
        if (n % 2 == 1) {
          arg += '"';
          ++i;
        }
      } else {
        arg.append(n, '\\');
      }
    } else if (c == '"') {
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        arg += '"';
        i += 2;
      } else {
        quoted = !quoted;
        ++i;
      }
    } else if (blank(c) && !quoted) {
      break;
    } else {
      arg += c;
      ++i;
    }
  }
  return arg;
}

void skip_blanks(std::string_view line, size_t& i) {
  while (i < line.size() && blank(line[i])) ++i;
}

}  // namespace

std::vector<std::string> split_command_line(std::string_view line) {
  std::vector<std::string> args;
  size_t i = 0;
  skip_blanks(line, i);
  // The index is never at a blank here, so read_argument consumes at least one character and the
  // loop ends.
  while (i < line.size()) {
    args.push_back(read_argument(line, i));
    skip_blanks(line, i);
  }
  return args;
}

CommandHead split_program(std::string_view line) {
  size_t i = 0;
  skip_blanks(line, i);
  CommandHead head;
  if (i < line.size()) head.program = read_argument(line, i);
  skip_blanks(line, i);
  head.rest = std::string(line.substr(i));
  return head;
}

std::string quote_argument(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // A run is held back until the next character shows whether it needs doubling: one backslash
    // before a quote comes out as three.
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, '\\');
  out.push_back('"');
  return out;
}

std::string join_command_line(const std::vector<std::string>& args) {
  std::string line;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) line.push_back(' ');
    line += quote_argument(args[i]);
  }
  return line;
}

}  // namespace ce
