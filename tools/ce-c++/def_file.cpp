/*
 * Turns the text of a .def file into a list of exports, and that list into assembly for the
 * library's export table. parse_def splits each line into words, checks them as it goes and stops
 * at the first mistake. Ordinals left open are filled in only after the last line, once the
 * explicit ones are all known. export_table_assembly checks nothing itself and relies on parse_def
 * having passed the names through is_symbol, which lets them go into the assembly unquoted and
 * unescaped.
 */
#include "def_file.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

namespace ce::tools {
namespace {

std::string upper(std::string_view s) {
  std::string u(s);
  // The unsigned char parameter matters: toupper is undefined for a negative char other than EOF.
  std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return std::toupper(c); });
  return u;
}

bool is_statement(std::string_view word) {
  static const std::set<std::string> words = {"LIBRARY", "NAME",     "DESCRIPTION", "VERSION",
                                              "HEAPSIZE", "STACKSIZE", "EXPORTS"};
  return words.count(upper(word)) != 0;
}

bool is_symbol(std::string_view s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '$'; });
}

// Splits a line into words; "=" and "@" are words of their own, quoted text is one word.
std::vector<std::string> words_of(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '=' || c == '@') {
      words.emplace_back(1, c);
      ++i;
    } else if (c == '"') {
      size_t end = line.find('"', i + 1);
      // The word keeps its quotes; without a closing one it runs to the end of the line.
      end = end == std::string_view::npos ? line.size() : end + 1;
      words.emplace_back(line.substr(i, end - i));
      i = end;
    } else {
      size_t end = i;
      // Stopping at "=" and "@" as well as at spaces makes "Renamed=Internal @3" five words:
      // Renamed, =, Internal, @, 3.
      while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])) && line[end] != '=' &&
             line[end] != '@')
        ++end;
      words.emplace_back(line.substr(i, end - i));
      i = end;
    }
  }
  return words;
}

}  // namespace

DefFile parse_def(std::string_view text, std::string_view file_name) {
  DefFile def;
  bool in_exports = false;
  std::set<uint32_t> ordinals;
  std::set<std::string> names;
  size_t line_no = 0;
  // Empties the list before returning a copy of def, so a failed parse never hands over some of
  // its exports.
  auto fail = [&](const std::string& what) {
    def.exports.clear();
    def.error = std::string(file_name) + ":" + std::to_string(line_no) + ": " + what;
    return def;
  };
  std::istringstream in{std::string(text)};
  for (std::string raw; std::getline(in, raw);) {
    ++line_no;
    std::string_view line = raw;
    // The comment goes before the split, so a line holding only a comment yields no words and is
    // skipped. A carriage return left by getline counts as a space.
    if (size_t semi = line.find(';'); semi != std::string_view::npos) line = line.substr(0, semi);
    std::vector<std::string> w = words_of(line);
    if (w.empty()) continue;
    if (is_statement(w[0])) {
      // Another statement closes the list of exports, and a later EXPORTS opens it again.
      in_exports = upper(w[0]) == "EXPORTS";
      if (in_exports && w.size() > 1) return fail("nothing may follow EXPORTS on its line");
      continue;
    }
    if (!in_exports) return fail("unknown statement \"" + w[0] + "\"");

    DefExport e;
    size_t i = 0;
    e.name = w[i++];
    e.internal = e.name;
    if (i < w.size() && w[i] == "=") {
      if (++i == w.size()) return fail("\"=\" needs the name of a function");
      e.internal = w[i++];
    }
    if (!is_symbol(e.name)) return fail("\"" + e.name + "\" is not a valid export name");
    if (!is_symbol(e.internal)) return fail("\"" + e.internal + "\" is not a valid symbol name");
    if (i < w.size() && w[i] == "@") {
      if (++i == w.size()) return fail("\"@\" needs an ordinal");
      const std::string& n = w[i++];
      // The length and digit tests come first so that stoul cannot throw: it sees at most 99999.
      if (n.empty() || n.size() > 5 || !std::all_of(n.begin(), n.end(), ::isdigit) || std::stoul(n) == 0 ||
          std::stoul(n) > 65535)
        return fail("ordinal \"" + n + "\" is not a number from 1 to 65535");
      e.ordinal = static_cast<uint32_t>(std::stoul(n));
      if (!ordinals.insert(e.ordinal).second) return fail("ordinal " + n + " is exported twice");
    }
    // These words may come in any order; only NONAME is recorded.
    for (; i < w.size(); ++i) {
      const std::string k = upper(w[i]);
      if (k == "NONAME") {
        if (e.ordinal == 0) return fail("NONAME needs an ordinal");
        e.noname = true;
      } else if (k != "PRIVATE" && k != "DATA" && k != "CONSTANT") {
        return fail("unexpected \"" + w[i] + "\" after the export " + e.name);
      }
    }
    if (!names.insert(e.name).second) return fail("\"" + e.name + "\" is exported twice");
    def.exports.push_back(std::move(e));
  }
  // Ordinal 0 still means none was given. With 240, 241 and 3 taken, two open exports get 1 and 2,
  // and a further one would get 4.
  uint32_t next = 1;
  for (DefExport& e : def.exports) {
    if (e.ordinal != 0) continue;
    while (ordinals.count(next)) ++next;
    if (next > 65535) return fail("no ordinal is left for " + e.name);
    e.ordinal = next;
    ordinals.insert(next);
  }
  return def;
}

std::string export_table_assembly(const DefFile& def) {
  std::ostringstream s;
  s << "/* The export table of a handset library, generated from its .def file. */\n"
       "  .section .data.rel.ro.ce_def_exports,\"aw\"\n"
       "  .balign 8\n"
       "  .globl ce_def_exports\n"
       "  .hidden ce_def_exports\n"
       "ce_def_exports:\n"
       "  .long "
    << def.exports.size()
    << ", 0\n"
       "  .quad .Lce_exports\n"
       ".Lce_exports:\n";
  // Each entry takes 24 bytes: ordinal and NONAME flag (4 each), then the name and function
  // pointers (8 each). A NONAME entry has a null name pointer.
  for (size_t i = 0; i < def.exports.size(); ++i) {
    const DefExport& e = def.exports[i];
    // Hidden: the function must be defined in the library itself (a typo fails the link).
    s << "  .hidden " << e.internal << "\n"
      << "  .long " << e.ordinal << ", " << (e.noname ? 1 : 0) << "\n"
      << "  .quad " << (e.noname ? std::string("0") : ".Lce_name" + std::to_string(i)) << "\n"
      << "  .quad " << e.internal << "\n";
  }
  s << "  .section .rodata.ce_def_names,\"a\"\n";
  // The index i must run over the same list as above, since it ties each .Lce_name label to its
  // entry.
  for (size_t i = 0; i < def.exports.size(); ++i) {
    if (!def.exports[i].noname) s << ".Lce_name" << i << ":\n  .asciz \"" << def.exports[i].name << "\"\n";
  }
  // Marks the object as not needing an executable stack.
  s << "  .section .note.GNU-stack,\"\",@progbits\n";
  return s.str();
}

std::string version_script() { return "{\n  global: ce_module_entry;\n  local: *;\n};\n"; }

}  // namespace ce::tools
