/*
 * Turns a filter string into FileType entries and tests file names against their patterns.
 * parse_filter refuses a pair without usable patterns, so matches_type has at least one to try for
 * the types it returns. matches_pattern settles "*.*", "*" and names without a dot itself and
 * leaves the rest to glob.
 */
#include "commdlg/file_filter.h"
#include "commdlg/wide.h"

#include "base/ascii.h"

namespace ce::commdlg {
namespace {

std::u16string_view trimmed(std::u16string_view s) {
  while (!s.empty() && s.front() == u' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == u' ') s.remove_suffix(1);
  return s;
}

std::vector<std::u16string> split_patterns(std::u16string_view list) {
  std::vector<std::u16string> out;
  while (true) {
    size_t semi = list.find(u';');
    std::u16string_view one = trimmed(list.substr(0, semi));
    // Blank pieces are dropped: "*.txt;;*.doc" gives two patterns and ";" gives none, which
    // parse_filter refuses.
    if (!one.empty()) out.emplace_back(one);
    if (semi == std::u16string_view::npos) break;
    list.remove_prefix(semi + 1);
  }
  return out;
}

bool glob(std::u16string_view name, std::u16string_view pattern) {
  // Iterative matching with one backtrack point: the last `*` seen.
  size_t n = 0, p = 0, star = std::u16string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || ascii_lower(pattern[p]) == ascii_lower(name[n]))) {
      ++n, ++p;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      // The star first takes nothing; star_n remembers where its run began.
      star = p++, star_n = n;
    } else if (star != std::u16string_view::npos) {
      // On a mismatch the last star takes one more character and matching resumes after it. For
      // "*.txt" on "a.b.txt", the first dot fails at "b", and the star grows until it holds "a.b".
      // Earlier stars need no retry, since the last one can absorb whatever they would.
      p = star + 1, n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

}  // namespace

std::optional<std::vector<FileType>> parse_filter(const wchar_t* filter, std::u16string* error) {
  std::vector<FileType> types;
  if (!filter) {
    types.push_back({u"All files", {u"*.*"}});
    return types;
  }
  const char16_t* at = reinterpret_cast<const char16_t*>(filter);
  while (*at) {
    std::u16string_view description(at);
    // Steps over the description's NUL to the pattern string.
    at += description.size() + 1;
    std::u16string_view patterns(at);
    size_t pair = types.size() + 1;
    // An empty string here is the filter's end coming where patterns were due, as in "Text\0\0".
    if (patterns.empty()) {
      if (error) *error = u"filter pair " + number(pair) + u" (\"" + std::u16string(description) + u"\") has no patterns";
      return std::nullopt;
    }
    FileType t{std::u16string(description), split_patterns(patterns)};
    if (t.patterns.empty()) {
      if (error) *error = u"filter pair " + number(pair) + u" (\"" + t.description + u"\") has only blank patterns";
      return std::nullopt;
    }
    types.push_back(std::move(t));
    // Lands on the next description, or on the final NUL that ends the loop.
    at += patterns.size() + 1;
  }
  if (types.empty()) {
    if (error) *error = u"the filter has no pairs";
    return std::nullopt;
  }
  return types;
}

bool matches_pattern(std::u16string_view name, std::u16string_view pattern) {
  if (pattern == u"*.*" || pattern == u"*") return true;
  // "name.*" also takes "name" alone, as the handset's file system matches it.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*" && name.find(u'.') == std::u16string_view::npos)
    return glob(name, pattern.substr(0, pattern.size() - 2));
  return glob(name, pattern);
}

bool matches_type(std::u16string_view name, const FileType& type) {
  for (const auto& p : type.patterns)
    if (matches_pattern(name, p)) return true;
  return false;
}

size_t start_type(unsigned long filter_index, size_t count) {
  // With 3 types, index 2 gives 1, while 0 and 4 both give 0.
  if (filter_index == 0 || filter_index > count) return 0;
  return filter_index - 1;
}

}  // namespace ce::commdlg
