#include "coredll/nls/char_case.h"

namespace ce::nls {
namespace {

// A range of capitals whose small letters lie `offset` above them.
struct Shift {
  char16_t first, last;
  int offset;
};
constexpr Shift kShifts[] = {
    {0x0041, 0x005A, 32},  {0x00C0, 0x00D6, 32},  {0x00D8, 0x00DE, 32},   {0x0386, 0x0386, 38},
    {0x0388, 0x038A, 37},  {0x038C, 0x038C, 64},  {0x038E, 0x038F, 63},   {0x0391, 0x03A1, 32},
    {0x03A3, 0x03AB, 32},  {0x0400, 0x040F, 80},  {0x0410, 0x042F, 32},   {0x0531, 0x0556, 48},
    {0xFF21, 0xFF3A, 32},
};

// A range of alternating pairs: capital at `first` (and every other one), small letter next.
struct Pairs {
  char16_t first, last;
};
constexpr Pairs kPairs[] = {
    {0x0100, 0x012F}, {0x0132, 0x0137}, {0x0139, 0x0148}, {0x014A, 0x0177}, {0x0179, 0x017E},
    {0x01A0, 0x01A5}, {0x01CD, 0x01DC}, {0x01DE, 0x01EF}, {0x01F8, 0x021F}, {0x03D8, 0x03EF},
    {0x0460, 0x0481}, {0x048A, 0x04BF}, {0x04C1, 0x04CE}, {0x04D0, 0x052F}, {0x1E00, 0x1E95},
    {0x1EA0, 0x1EFF},
};

// Characters whose case mapping is none of the above.
struct Single {
  char16_t upper, lower;
};
constexpr Single kSingles[] = {{0x0178, 0x00FF}, {0x03A3, 0x03C2}, {0x04C0, 0x04CF}};

// Letters without a case of their own.
struct Range {
  char16_t first, last;
};
constexpr Range kCaselessLetters[] = {
    {0x00AA, 0x00AA}, {0x00B5, 0x00B5}, {0x00BA, 0x00BA}, {0x00DF, 0x00DF}, {0x0138, 0x0138},
    {0x0180, 0x024F}, {0x0250, 0x02AF}, {0x03D0, 0x03FF}, {0x05D0, 0x05EA}, {0x0620, 0x064A},
    {0x0E01, 0x0E30}, {0x3041, 0x3096}, {0x30A1, 0x30FA}, {0x4E00, 0x9FFF}, {0xAC00, 0xD7A3},
};

}  // namespace

char16_t to_upper(char16_t c) {
  for (const Shift& s : kShifts)
    if (c >= s.first + s.offset && c <= s.last + s.offset) return static_cast<char16_t>(c - s.offset);
  for (const Pairs& p : kPairs)
    if (c > p.first && c <= p.last && (c - p.first) % 2 == 1) return static_cast<char16_t>(c - 1);
  for (const Single& s : kSingles)
    if (c == s.lower) return s.upper;
  return c;
}

char16_t to_lower(char16_t c) {
  for (const Shift& s : kShifts)
    if (c >= s.first && c <= s.last) return static_cast<char16_t>(c + s.offset);
  for (const Pairs& p : kPairs)
    if (c >= p.first && c < p.last && (c - p.first) % 2 == 0) return static_cast<char16_t>(c + 1);
  for (const Single& s : kSingles)
    if (c == s.upper) return s.lower;
  return c;
}

bool is_upper(char16_t c) { return to_lower(c) != c; }

bool is_lower(char16_t c) {
  if (to_upper(c) != c) return true;
  return c == 0x00DF || c == 0x0138;  // sharp s and kra: small letters with no capital
}

bool is_alpha(char16_t c) {
  if (is_upper(c) || is_lower(c)) return true;
  for (const Range& r : kCaselessLetters)
    if (c >= r.first && c <= r.last) return true;
  return false;
}

bool is_digit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= 0xFF10 && c <= 0xFF19); }

}  // namespace ce::nls
