/*
 * Checks a typed name, completes it with the default extension, and finds where name and extension
 * start in a full path. These are pure string functions that never look at the disk.
 */
#include "commdlg/file_name.h"
#include "commdlg/wide.h"

namespace ce::commdlg {

std::u16string name_problem(std::u16string_view name) {
  if (name.empty()) return u"Enter a file name.";
  // Catches "." and "..", which name folders rather than files.
  if (name.find_first_not_of(u". ") == std::u16string_view::npos) return u"\"" + std::u16string(name) + u"\" is not a valid file name.";
  for (char16_t c : name)
    if (c < 0x20 || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos)
      return u"\"" + std::u16string(name) + u"\" is not a valid file name. A name cannot hold \\ / : * ? \" < > |.";
  return {};
}

std::u16string with_default_extension(std::u16string_view name, const wchar_t* default_ext) {
  std::u16string out(name);
  if (!default_ext) return out;
  std::u16string_view ext = text(default_ext);
  while (!ext.empty() && ext.front() == u'.') ext.remove_prefix(1);
  // Any dot counts as an extension, so "a.b" and even "draft." stay as they are.
  if (ext.empty() || name.find(u'.') != std::u16string_view::npos) return out;
  out += u'.';
  out += ext;
  return out;
}

PathOffsets path_offsets(std::u16string_view path) {
  PathOffsets o;
  size_t slash = path.find_last_of(u'\\');
  o.name = slash == std::u16string_view::npos ? 0 : slash + 1;
  size_t dot = path.find_last_of(u'.');
  // A dot before the name belongs to a folder: "\a.b\c" gives name 5 and extension 6, the path's
  // length.
  o.extension = dot == std::u16string_view::npos || dot < o.name ? path.size() : dot + 1;
  return o;
}

}  // namespace ce::commdlg
