// The .reg text format of the hive file and of import and export:
//
//   REGEDIT4
//
//   [HKEY_LOCAL_MACHINE\Software\Example]
//   @="default value"
//   "Name"="text with \\ and \" escaped"
//   "Count"=dword:0000003c
//   "Blob"=hex:01,02,ff,03
//   "Other"=hex(7):41,00,00,00,00,00
//   "Gone"=-
//   [-HKEY_LOCAL_MACHINE\Software\Obsolete]
//
// Text is UTF-8. Lines starting with ';' are comments; a line ending in a backslash continues on
// the next one (long hex lists are wrapped that way). REG_SZ data is written as a quoted string
// only when it is a clean string (whole UTF-16 units, one terminating NUL, no line breaks);
// otherwise as hex(1), so that every byte survives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "device/registry/tree.h"

namespace ce::device::reg {

// One [section] of a .reg text with the value lines that follow it.
struct Section {
  size_t line = 0;
  KeyId root = 0;
  std::vector<std::u16string> path;
  bool remove = false;  // [-...]: delete the key with its subkeys
  struct Entry {
    Value value;
    bool remove = false;  // "name"=-
  };
  std::vector<Entry> entries;
};

// Parses the whole text. On a malformed line returns false with "line N: what is wrong".
bool parse_reg(std::string_view text, std::vector<Section>& sections, std::string& error);

// Applies parsed sections; cannot fail, every name was checked while parsing.
void apply_reg(Tree& tree, const std::vector<Section>& sections);

// The "REGEDIT4" header and one section per key of the subtree below `top` (itself included).
// A root gets a section only when it holds values, since it always exists.
std::string write_reg(const Node& top);
// Every root with its subtree: the hive file's content.
std::string write_hive(const Tree& tree);

}  // namespace ce::device::reg
