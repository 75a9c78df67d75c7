#include "commdlg/file_filter.h"

#include "base/ascii.h"

namespace ce::commdlg {
namespace {

std::wstring_view trimmed(std::wstring_view s) {
  while (!s.empty() && s.front() == L' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == L' ') s.remove_suffix(1);
  return s;
}

std::vector<std::wstring> split_patterns(std::wstring_view list) {
  std::vector<std::wstring> out;
  while (true) {
    size_t semi = list.find(L';');
    std::wstring_view one = trimmed(list.substr(0, semi));
    if (!one.empty()) out.emplace_back(one);
    if (semi == std::wstring_view::npos) break;
    list.remove_prefix(semi + 1);
  }
  return out;
}

bool glob(std::wstring_view name, std::wstring_view pattern) {
  // Iterative matching with one backtrack point: the last `*` seen.
  size_t n = 0, p = 0, star = std::wstring_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == L'?' || ascii_lower(pattern[p]) == ascii_lower(name[n]))) {
      ++n, ++p;
    } else if (p < pattern.size() && pattern[p] == L'*') {
      star = p++, star_n = n;
    } else if (star != std::wstring_view::npos) {
      p = star + 1, n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

}  // namespace

std::optional<std::vector<FileType>> parse_filter(const wchar_t* filter, std::wstring* error) {
  std::vector<FileType> types;
  if (!filter) {
    types.push_back({L"All files", {L"*.*"}});
    return types;
  }
  const wchar_t* at = filter;
  while (*at) {
    std::wstring_view description(at);
    at += description.size() + 1;
    std::wstring_view patterns(at);
    size_t pair = types.size() + 1;
    if (patterns.empty()) {
      if (error) *error = L"filter pair " + std::to_wstring(pair) + L" (\"" + std::wstring(description) + L"\") has no patterns";
      return std::nullopt;
    }
    FileType t{std::wstring(description), split_patterns(patterns)};
    if (t.patterns.empty()) {
      if (error) *error = L"filter pair " + std::to_wstring(pair) + L" (\"" + t.description + L"\") has only blank patterns";
      return std::nullopt;
    }
    types.push_back(std::move(t));
    at += patterns.size() + 1;
  }
  if (types.empty()) {
    if (error) *error = L"the filter has no pairs";
    return std::nullopt;
  }
  return types;
}

bool matches_pattern(std::wstring_view name, std::wstring_view pattern) {
  if (pattern == L"*.*" || pattern == L"*") return true;
  // "name.*" also takes "name" alone, as the handset's file system matches it.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == L".*" && name.find(L'.') == std::wstring_view::npos)
    return glob(name, pattern.substr(0, pattern.size() - 2));
  return glob(name, pattern);
}

bool matches_type(std::wstring_view name, const FileType& type) {
  for (const auto& p : type.patterns)
    if (matches_pattern(name, p)) return true;
  return false;
}

size_t start_type(unsigned long filter_index, size_t count) {
  if (filter_index == 0 || filter_index > count) return 0;
  return filter_index - 1;
}

}  // namespace ce::commdlg
