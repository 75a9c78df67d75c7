// The functions a set of headers declares, read from clang's textual AST dump of a translation
// unit that includes them, and the program that takes the address of each.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ce::sdkcheck {

struct DeclaredFunction {
  std::string name;
  std::string type;  // as the dump spells it, e.g. "BOOL (HWND, LPRECT)"
  std::string file;  // the header it is declared in
};

// Every function declared in a file under `header_dir`, each name and type once, in the order
// of the dump. Macros are not declarations, so generic names mapped to W functions never appear.
std::vector<DeclaredFunction> declared_functions(std::string_view dump, std::string_view header_dir);

// The names the dump declares more than once with different types (an SDK overload of a C
// library function, for example): their address needs the type spelled out.
std::vector<std::string> overloaded_names(std::string_view dump);

// A C++ program that includes `headers` and takes the address of every function of `functions`
// except those named in `except` (entry points a module defines itself).
std::string address_program(const std::vector<DeclaredFunction>& functions, const std::vector<std::string>& headers,
                            const std::vector<std::string>& overloaded, const std::vector<std::string>& except);

// A linker version script that exports `functions` (C++ overloads, such as those named in
// `overloaded`, by their demangled name) and what `internal` names: C++ functions by qualified
// name (all their overloads), C functions by name; every other symbol is hidden.
std::string version_script(const std::vector<DeclaredFunction>& functions, const std::vector<std::string>& overloaded,
                           const std::vector<std::string>& internal);

}  // namespace ce::sdkcheck
