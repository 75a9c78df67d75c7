/*
 * Folds names to one case for comparison and checks which names may be stored. Folding maps one
 * UTF-16 unit to one unit, so a name keeps its length, and surrogates pass through unchanged. Path
 * splitting applies the key rule to each component, and the key rule builds on the value rule.
 */
#include "device/registry/names.h"

namespace ce::device::reg {

char16_t fold(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c;
  if (c < 0x100) {
    // 0xE9 becomes 0xC9. 0xF7 is the division sign, which has no case, and 0xFF has its upper case
    // outside Latin-1.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 0x20);
    return c == 0xFF ? char16_t(0x178) : c;
  }
  if (c < 0x180) {
    // Latin Extended-A pairs upper and lower case as neighbours; the parity of the upper-case
    // letter flips twice in the block.
    bool odd_upper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    // Leaves out 0x138, 0x149, 0x178 and 0x17F, which have no neighbour of the other case.
    bool paired = c <= 0x137 || odd_upper || (c >= 0x14A && c <= 0x177);
    if (!paired || c == 0x130 || c == 0x131) return c;
    // 0x101 is odd and folds to 0x100; in the flipped ranges 0x13A is even and folds to 0x139.
    bool is_lower = odd_upper ? (c % 2 == 0) : (c % 2 == 1);
    return is_lower ? char16_t(c - 1) : c;
  }
  // 0x3C2, the final sigma, is left as it is; its place less 0x20 holds no letter.
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return char16_t(c - 0x20);
  if (c >= 0x430 && c <= 0x44F) return char16_t(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return char16_t(c - 0x50);
  return c;
}

std::u16string folded(std::u16string_view name) {
  std::u16string out(name);
  for (char16_t& c : out) c = fold(c);
  return out;
}

bool same_name(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

bool valid_value_name(std::u16string_view name) {
  for (size_t i = 0; i < name.size(); ++i) {
    char16_t c = name[i];
    if (c == 0 || c == u'\r' || c == u'\n') return false;
    if (c >= 0xD800 && c <= 0xDBFF) {
      // A high surrogate needs a low one right after it; the pair is then stepped over together,
      // so the low half is not taken for a lone one.
      if (i + 1 >= name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

bool valid_key_name(std::u16string_view name) {
  return !name.empty() && name.size() <= kMaxKeyName && name.find(u'\\') == std::u16string_view::npos &&
         valid_value_name(name);
}

// The parts are views into `path` and last only as long as its text. After a false return they
// hold the components before the bad one.
bool split_path(std::u16string_view path, std::vector<std::u16string_view>& parts) {
  parts.clear();
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    std::u16string_view part = path.substr(start, end - start);
    if (!part.empty()) {
      if (!valid_key_name(part)) return false;
      parts.push_back(part);
    }
    // At the last component `end` is the size, so this passes it and ends the loop. "\A\\B\" gives
    // A and B.
    start = end + 1;
  }
  return true;
}

}  // namespace ce::device::reg
