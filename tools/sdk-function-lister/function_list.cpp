#include "function_list.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>

namespace ce::sdkcheck {
namespace {

// One line of the dump that declares a function.
struct FunctionLine {
  std::string name;
  std::string type;
  bool implicit = false;
};

// The dump names a location's file only when it differs from the last location it printed, in
// the order it prints them. Following every location of every line keeps the current file.
class FileTracker {
 public:
  void follow(std::string_view line) {
    // Quoted types may hold anything; only the locations outside them count.
    std::string bare;
    bool quoted = false;
    for (char c : line) {
      if (c == '\'') {
        quoted = !quoted;
      } else if (!quoted) {
        bare += c;
      }
    }
    // A file, absolute or relative, or one of the compiler's own buffers; "line:N:N" is a line
    // of the current file.
    static const std::regex location(R"(([^\s:<>,]+|<scratch space>|<built-in>|<command line>):\d+:\d+)");
    for (std::sregex_iterator it(bare.begin(), bare.end(), location), end; it != end; ++it) {
      if ((*it)[1] != "line") file_ = (*it)[1].str();
    }
  }
  const std::string& file() const { return file_; }

 private:
  std::string file_;
};

bool function_line(const std::string& line, FunctionLine& out) {
  static const std::regex decl(R"(^[\s|`-]*FunctionDecl 0x[0-9a-f]+ .*?> (.*?)\b([A-Za-z_]\w*) '([^']*)')");
  std::smatch m;
  if (!std::regex_search(line, m, decl)) return false;
  out.name = m[2].str();
  out.type = m[3].str();
  out.implicit = m[1].str().find("implicit") != std::string::npos;
  return true;
}

template <typename Visit>
void for_each_line(std::string_view dump, Visit visit) {
  size_t start = 0;
  while (start < dump.size()) {
    size_t end = dump.find('\n', start);
    if (end == std::string_view::npos) end = dump.size();
    visit(std::string(dump.substr(start, end - start)));
    start = end + 1;
  }
}

// The dump's spelling of a type, made something the compiler of the program reads back: the
// variadic list under its usual name, without the C library's throw()/noexcept clause or restrict.
std::string portable_type(std::string type) {
  auto replace_all = [&](std::string_view from, std::string_view to) {
    for (size_t at = type.find(from); at != std::string::npos; at = type.find(from, at + to.size())) {
      type.replace(at, from.size(), to);
    }
  };
  replace_all("struct __va_list_tag *", "va_list");
  replace_all("__va_list_tag *", "va_list");
  replace_all(" noexcept(true)", "");
  replace_all("__restrict", "");
  return type;
}

// "R (A, B)" becomes "R (*)(A, B)".
std::string pointer_type(const std::string& function_type) {
  size_t open = function_type.find('(');
  if (open == std::string::npos) return function_type + " (*)";
  return function_type.substr(0, open) + "(*)" + function_type.substr(open);
}

}  // namespace

std::vector<DeclaredFunction> declared_functions(std::string_view dump, std::string_view header_dir) {
  std::vector<DeclaredFunction> functions;
  std::set<std::pair<std::string, std::string>> seen;
  FileTracker tracker;
  for_each_line(dump, [&](const std::string& line) {
    tracker.follow(line);
    FunctionLine f;
    if (!function_line(line, f) || f.implicit) return;
    const std::string& file = tracker.file();
    if (file.rfind(header_dir, 0) != 0) return;
    if (seen.insert({f.name, f.type}).second) functions.push_back({f.name, f.type, file});
  });
  return functions;
}

std::vector<std::string> overloaded_names(std::string_view dump) {
  std::map<std::string, std::set<std::string>> types;
  for_each_line(dump, [&](const std::string& line) {
    FunctionLine f;
    if (function_line(line, f) && !f.implicit) types[f.name].insert(portable_type(f.type));
  });
  std::vector<std::string> names;
  for (const auto& [name, spellings] : types) {
    if (spellings.size() > 1) names.push_back(name);
  }
  return names;
}

std::string address_program(const std::vector<DeclaredFunction>& functions, const std::vector<std::string>& headers,
                            const std::vector<std::string>& overloaded, const std::vector<std::string>& except) {
  std::string out =
      "// Generated from the SDK's headers: the address of every function they declare, so that\n"
      "// linking this program fails on any declared function no runtime library defines.\n";
  for (const std::string& header : headers) out += "#include <" + header + ">\n";
  out += "#include <stdio.h>\n\nusing AnyFunction = void (*)();\n\nstatic AnyFunction const kFunctions[] = {\n";
  size_t count = 0;
  for (const DeclaredFunction& f : functions) {
    if (std::find(except.begin(), except.end(), f.name) != except.end()) continue;
    std::string address = "&" + f.name;
    if (std::find(overloaded.begin(), overloaded.end(), f.name) != overloaded.end()) {
      address = "static_cast<" + pointer_type(portable_type(f.type)) + ">(" + address + ")";
    }
    out += "    reinterpret_cast<AnyFunction>(" + address + "),  // " + f.file + "\n";
    ++count;
  }
  out += "};\n\nint main() {\n  size_t defined = 0;\n"
         "  for (AnyFunction f : kFunctions) defined += f != nullptr;\n"
         "  printf(\"%zu of " + std::to_string(count) + " declared functions defined\\n\", defined);\n"
         "  return defined == sizeof(kFunctions) / sizeof(kFunctions[0]) ? 0 : 1;\n}\n";
  return out;
}

std::string version_script(const std::vector<DeclaredFunction>& functions, const std::vector<std::string>& overloaded,
                           const std::vector<std::string>& internal) {
  std::set<std::string> names;
  for (const DeclaredFunction& f : functions) names.insert(f.name);
  for (const std::string& name : internal)
    if (name.find("::") == std::string::npos) names.insert(name);
  std::string out = "/* Generated from the SDK's headers and coredll/internal/exports.txt. */\n{\n  global:\n";
  for (const std::string& name : names) out += "    " + name + ";\n";
  out += "    extern \"C++\" {\n";
  // A C++ function's demangled name is its qualified name followed by its parameters; the
  // script's patterns cannot spell the parenthesis, so one character stands for it.
  for (const std::string& name : overloaded)
    if (names.count(name)) out += "      " + name + "?*;\n";
  for (const std::string& name : internal)
    if (name.find("::") != std::string::npos) out += "      " + name + "?*;\n";
  out += "    };\n  local: *;\n};\n";
  return out;
}

}  // namespace ce::sdkcheck
