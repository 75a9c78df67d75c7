// Module-definition (.def) files: the EXPORTS of a handset library, and the assembly of the
// export table and the linker version script generated from them.
//
//   LIBRARY todayplug
//   EXPORTS
//     InitializeCustomItem @240 NONAME   ; by ordinal only
//     Describe @ 3                       ; by ordinal 3 and by name
//     Run = RunInternal                  ; exported name = function of the library
//
// LIBRARY, NAME, DESCRIPTION, VERSION, HEAPSIZE and STACKSIZE are accepted and ignored; PRIVATE
// and DATA are accepted on an export. Exports without an ordinal get the lowest free ones.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ce::tools {

struct DefExport {
  std::string name;      // exported name
  std::string internal;  // symbol of the library
  uint32_t ordinal = 0;
  bool noname = false;
};

struct DefFile {
  std::vector<DefExport> exports;
  std::string error;  // "file:line: what", empty when the file is well formed
  bool ok() const { return error.empty(); }
};

DefFile parse_def(std::string_view text, std::string_view file_name);

// The export table (symbol ce_def_exports, laid out as CeExport/CeExportTable of
// coredll/modules/module_entry.h) as GNU assembly.
std::string export_table_assembly(const DefFile& def);

// The version script: only the loader's entry record stays visible.
std::string version_script();

}  // namespace ce::tools
