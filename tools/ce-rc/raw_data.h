// Raw-data blocks of a preprocessed resource script with their expressions evaluated.
//
// Resource scripts written by the usual tools put expressions among the numbers of RCDATA and
// user-defined resources, menu bars above all:
//
//   IDM_MENU RCDATA
//   BEGIN
//     IDM_MENU, 1,
//     I_IMAGENONE, IDM_OK, TBSTATE_ENABLED, TBSTYLE_BUTTON | TBSTYLE_AUTOSIZE, IDS_OK, 0, NOMENU,
//   END
//
// After preprocessing these are expressions such as (-2) or 0x0000 | 0x0010, which llvm-rc
// refuses in raw data. rewrite_raw_data replaces each such item by its value: a WORD (written
// 0 to 65535), or a DWORD with the L suffix when one of its numbers has it, as the resource
// compiler stores them. Numbers and strings stay as they are, and so does the rest of the
// script. Operators: unary - + ~ !, * / %, + -, << >>, &, ^, |, and parentheses.
#pragma once

#include <string>
#include <string_view>

namespace ce::rc {

struct RewriteResult {
  std::string text;   // the script with the raw data's expressions evaluated
  std::string error;  // "file:line: what", empty when the script is well formed
  bool ok() const { return error.empty(); }
};

// text is preprocessed (line markers `# N "file"` name the original places); file_name names
// it until the first marker.
RewriteResult rewrite_raw_data(std::string_view text, std::string_view file_name);

}  // namespace ce::rc
