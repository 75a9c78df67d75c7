/*
 * Turns a handset path into a list of checked parts and compares names as the handset does.
 * parse_file_path cuts the text at the separators, then takes the parts in order, dropping the
 * last one kept for ".." and passing the others through check_part. Whenever it reports an error
 * the list is empty, so half a path never comes with it. Equality, folded names and wildcard
 * matching all go through fold and so agree on case. No state is kept between calls.
 */
#include "device/files/file_path.h"

#include "winerror.h"
#include "windef.h"

namespace ce::device {
namespace {

constexpr size_t kMaxPart = 255;

// Letters of ASCII and of Latin-1 fold to lower case; the rest compare as they are.
char16_t fold(char16_t c) {
  if (c >= u'A' && c <= u'Z') return char16_t(c + 32);
  // The capitals sit 32 below their small letters, as 0xC0 and 0xE0 do. 0xD7 is the multiplication
  // sign, and adding 32 would make it equal to the division sign.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char16_t(c + 32);
  return c;
}

bool is_reserved_device_name(std::u16string_view part) {
  // The stem ends at the first dot, so "nul.tar.gz" is reserved too; without a dot it is the whole
  // part.
  std::u16string_view stem = part.substr(0, part.find(u'.'));
  std::u16string s;
  for (char16_t c : stem) s += fold(c);
  if (s == u"con" || s == u"prn" || s == u"aux" || s == u"nul") return true;
  return s.size() == 4 && (s.starts_with(u"com") || s.starts_with(u"lpt")) && s[3] >= u'1' && s[3] <= u'9';
}

uint32_t check_part(std::u16string_view part, bool wildcards) {
  for (char16_t c : part) {
    if (c < 0x20) return ERROR_INVALID_NAME;
    switch (c) {
      case u':':
      case u'<':
      case u'>':
      case u'|':
      case u'"':
        return ERROR_INVALID_NAME;
      case u'*':
      case u'?':
        if (!wildcards) return ERROR_INVALID_NAME;
        break;
      default:
        break;
    }
  }
  // back() needs a part that is not empty; parse_file_path has dropped the empty ones before.
  if (part.back() == u'.' || part.back() == u' ') return ERROR_INVALID_NAME;
  if (is_reserved_device_name(part)) return ERROR_INVALID_NAME;
  if (part.size() > kMaxPart) return ERROR_FILENAME_EXCED_RANGE;
  return 0;
}

}  // namespace

FilePath parse_file_path(std::u16string_view path, Wildcards wildcards) {
  FilePath out;
  if (path.empty()) {
    out.error = ERROR_PATH_NOT_FOUND;
    return out;
  }
  // The text is measured as given, before ".." can shorten it, and a length of exactly MAX_PATH is
  // refused too.
  if (path.size() >= MAX_PATH) {
    out.error = ERROR_FILENAME_EXCED_RANGE;
    return out;
  }
  std::vector<std::u16string_view> raw;
  size_t start = 0;
  // start may equal the size, as after the slash of "a\"; that last round yields an empty part,
  // which is dropped, and moves start past the end.
  while (start <= path.size()) {
    size_t end = path.find_first_of(u"\\/", start);
    if (end == std::u16string_view::npos) end = path.size();
    std::u16string_view part = path.substr(start, end - start);
    if (!part.empty() && part != u".") raw.push_back(part);
    start = end + 1;
  }
  for (size_t i = 0; i < raw.size(); ++i) {
    std::u16string_view part = raw[i];
    // This comes before check_part, which would refuse ".." for its final dot.
    if (part == u"..") {
      if (out.parts.empty()) {
        out.error = ERROR_INVALID_NAME;
        out.parts.clear();
        return out;
      }
      out.parts.pop_back();
      continue;
    }
    bool last = i + 1 == raw.size();
    if (uint32_t e = check_part(part, last && wildcards == Wildcards::InLastPart)) {
      out.error = e;
      out.parts.clear();
      return out;
    }
    out.parts.emplace_back(part);
  }
  return out;
}

std::u16string join_file_path(const std::vector<std::u16string>& parts) {
  if (parts.empty()) return u"\\";
  std::u16string out;
  for (const auto& p : parts) out += u"\\" + p;
  return out;
}

bool same_file_name(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

std::u16string folded_file_name(std::u16string_view name) {
  std::u16string out;
  for (char16_t c : name) out += fold(c);
  return out;
}

bool file_name_matches(std::u16string_view pattern, std::u16string_view name) {
  if (pattern == u"*.*" || pattern == u"*") return true;
  // Iterative matching with one backtrack point for the last '*'.
  size_t p = 0, n = 0, star = std::u16string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || fold(pattern[p]) == fold(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      mark = n;
    } else if (star != std::u16string_view::npos) {
      // The last '*' takes one more character and matching resumes behind it: for "a*bc" and
      // "abbc" the first b fails at c, so the '*' takes it and "bc" fits the rest.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  // "name.*" also matches "name", as the platform's searches do.
  if (p + 2 == pattern.size() && pattern[p] == u'.' && pattern[p + 1] == u'*') return true;
  return p == pattern.size();
}

}  // namespace ce::device
