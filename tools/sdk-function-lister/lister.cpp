// sdk-function-lister DUMP HEADER_DIR OUT.cpp [--except NAME]... HEADER...: writes the program that
// takes the address of every function the headers under HEADER_DIR declare, from clang's AST
// dump of a translation unit including them.
// sdk-function-lister DUMP HEADER_DIR OUT.map --internal LIST: writes instead the linker version
// script that exports those functions and the C++ functions LIST names (one a line, # comments).
#include <fstream>
#include <iostream>
#include <sstream>

#include "function_list.h"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: sdk-function-lister DUMP HEADER_DIR OUT.cpp [--except NAME]... HEADER...\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "sdk-function-lister: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream dump;
  dump << in.rdbuf();
  std::vector<std::string> except, headers, internal;
  bool script = false;
  for (int i = 4; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--except" && i + 1 < argc) {
      except.push_back(argv[++i]);
    } else if (arg == "--internal" && i + 1 < argc) {
      script = true;
      std::ifstream list(argv[++i]);
      if (!list) {
        std::cerr << "sdk-function-lister: cannot read " << argv[i] << "\n";
        return 1;
      }
      for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#') internal.push_back(line);
    } else {
      headers.push_back(arg);
    }
  }
  const std::string text = dump.str();
  auto functions = ce::sdkcheck::declared_functions(text, argv[2]);
  if (functions.empty()) {
    std::cerr << "sdk-function-lister: " << argv[1] << " declares no function under " << argv[2] << "\n";
    return 1;
  }
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  if (script)
    out << ce::sdkcheck::version_script(functions, ce::sdkcheck::overloaded_names(text), internal);
  else
    out << ce::sdkcheck::address_program(functions, headers, ce::sdkcheck::overloaded_names(text), except);
  out.close();
  if (!out) {
    std::cerr << "sdk-function-lister: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
