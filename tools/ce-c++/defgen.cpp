// ce-defgen DEF ASM MAP: writes the export table (assembly) and the version script of a
// handset library from its .def file.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "def_file.h"

namespace {

bool write(const char* path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) std::cerr << "ce-defgen: cannot write " << path << "\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: ce-defgen FILE.def EXPORTS.S EXPORTS.map\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "ce-defgen: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  ce::tools::DefFile def = ce::tools::parse_def(text.str(), argv[1]);
  if (!def.ok()) {
    std::cerr << def.error << "\n";
    return 1;
  }
  return write(argv[2], ce::tools::export_table_assembly(def)) && write(argv[3], ce::tools::version_script()) ? 0 : 1;
}
