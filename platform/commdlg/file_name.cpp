#include "commdlg/file_name.h"

namespace ce::commdlg {

std::wstring name_problem(std::wstring_view name) {
  if (name.empty()) return L"Enter a file name.";
  if (name.find_first_not_of(L". ") == std::wstring_view::npos) return L"\"" + std::wstring(name) + L"\" is not a valid file name.";
  for (wchar_t c : name)
    if (c < 0x20 || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos)
      return L"\"" + std::wstring(name) + L"\" is not a valid file name. A name cannot hold \\ / : * ? \" < > |.";
  return {};
}

std::wstring with_default_extension(std::wstring_view name, const wchar_t* default_ext) {
  std::wstring out(name);
  if (!default_ext) return out;
  std::wstring_view ext(default_ext);
  while (!ext.empty() && ext.front() == L'.') ext.remove_prefix(1);
  if (ext.empty() || name.find(L'.') != std::wstring_view::npos) return out;
  out += L'.';
  out += ext;
  return out;
}

PathOffsets path_offsets(std::wstring_view path) {
  PathOffsets o;
  size_t slash = path.find_last_of(L'\\');
  o.name = slash == std::wstring_view::npos ? 0 : slash + 1;
  size_t dot = path.find_last_of(L'.');
  o.extension = dot == std::wstring_view::npos || dot < o.name ? path.size() : dot + 1;
  return o;
}

}  // namespace ce::commdlg
