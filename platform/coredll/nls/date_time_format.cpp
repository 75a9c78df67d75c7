/*
 * Formats dates and times from picture strings such as "h:mm tt". tokens_of splits a picture into
 * runs of a known letter and literal text, and join puts the result together, asking a function of
 * the caller for the text of each run. format_date and format_time differ in the letters they know
 * and in that function. Between the two steps, format_time also removes the elements its flags
 * exclude. Day and month names are fixed English words.
 */
#include "coredll/nls/date_time_format.h"

#include <vector>

namespace ce::nls {
namespace {

// Indexed by day_of_week, so 0 is Sunday and the value must lie in 0 to 6; months are looked up
// with month - 1.
constexpr const char16_t* kDays[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
constexpr const char16_t* kMonths[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                       u"July",    u"August",   u"September", u"October", u"November", u"December"};

struct Token {
  char16_t letter = 0;  // 0: literal text
  size_t count = 0;     // repeats of the letter
  std::u16string text;  // the literal text
};

std::vector<Token> tokens_of(std::u16string_view picture, std::u16string_view letters) {
  std::vector<Token> out;
  // Adds to the literal before it if there is one, so two literal tokens never stand side by side.
  // format_time relies on this when it removes a separator as one token.
  auto literal = [&](char16_t c) {
    if (out.empty() || out.back().letter) out.push_back(Token{});
    out.back().text += c;
  };
  for (size_t i = 0; i < picture.size();) {
    char16_t c = picture[i];
    if (c == u'\'') {
      ++i;
      if (i < picture.size() && picture[i] == u'\'') {  // '' outside quotes: a quote
        literal(u'\'');
        ++i;
        continue;
      }
      // Inside quotes letters lose their meaning and a doubled quote gives one quote. A quote that
      // is never closed runs to the end of the picture.
      while (i < picture.size()) {
        if (picture[i] == u'\'') {
          if (i + 1 < picture.size() && picture[i + 1] == u'\'') {
            literal(u'\'');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        literal(picture[i++]);
      }
      continue;
    }
    if (letters.find(c) == std::u16string_view::npos) {
      literal(c);
      ++i;
      continue;
    }
    size_t n = 0;
    while (i < picture.size() && picture[i] == c) ++i, ++n;
    out.push_back(Token{c, n, {}});
  }
  return out;
}

// Pads with zeros but never cuts: 5 at width 2 gives "05", 12 at width 1 stays "12". The loop runs
// at least once, so 0 gives "0".
std::u16string number(int v, size_t width) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), char16_t(u'0' + v % 10));
    v /= 10;
  } while (v);
  while (digits.size() < width) digits.insert(digits.begin(), u'0');
  return digits;
}

std::u16string join(const std::vector<Token>& tokens, const auto& element) {
  std::u16string out;
  for (const Token& t : tokens) out += t.letter ? element(t) : t.text;
  return out;
}

}  // namespace

std::u16string format_date(std::u16string_view picture, const DateTimeFields& t) {
  return join(tokens_of(picture, u"dMyg"), [&](const Token& k) -> std::u16string {
    switch (k.letter) {
      case u'd':
        if (k.count <= 2) return number(t.day, k.count);
        return k.count == 3 ? std::u16string(kDays[t.day_of_week]).substr(0, 3) : kDays[t.day_of_week];
      case u'M':
        if (k.count <= 2) return number(t.month, k.count);
        return k.count == 3 ? std::u16string(kMonths[t.month - 1]).substr(0, 3) : kMonths[t.month - 1];
      case u'y':
        if (k.count <= 2) return number(t.year % 100, k.count);
        return number(t.year, 1);
      default:  // g: the era
        return u"A.D.";
    }
  });
}

std::u16string format_time(std::u16string_view picture, const DateTimeFields& t, unsigned flags) {
  std::vector<Token> tokens = tokens_of(picture, u"hHmst");
  auto dropped = [&](const Token& k) {
    return (k.letter == u't' && (flags & 0x4)) || (k.letter == u's' && (flags & 0x3)) ||
           (k.letter == u'm' && (flags & 0x1));
  };
  // Each element left out goes with the separator before it, or after it when it leads.
  for (size_t i = 0; i < tokens.size();) {
    if (!tokens[i].letter || !dropped(tokens[i])) {
      ++i;
      continue;
    }
    size_t first = i, last = i + 1;
    // With 0x2, "h:mm:ss tt" loses ":ss" and becomes "h:mm tt". A literal that opens the picture
    // is no separator, hence i > 1; then the literal after the element goes instead, so "tt h:mm"
    // with 0x4 becomes "h:mm".
    if (i > 0 && !tokens[i - 1].letter && i > 1) {
      first = i - 1;
    } else if (i == 0 || (i == 1 && !tokens[0].letter)) {
      if (last < tokens.size() && !tokens[last].letter) ++last;
    }
    tokens.erase(tokens.begin() + long(first), tokens.begin() + long(last));
    // Another token has moved into this place and must be examined too.
    i = first;
  }
  const bool force24 = flags & 0x8;
  return join(tokens, [&](const Token& k) -> std::u16string {
    switch (k.letter) {
      case u'h':
        // Hours 0 and 12 both show as 12, and 13 as 1. With 0x8 set, h falls through and behaves
        // like H.
        if (!force24) return number(t.hour % 12 == 0 ? 12 : t.hour % 12, k.count >= 2 ? 2 : 1);
        [[fallthrough]];
      case u'H':
        return number(t.hour, k.count >= 2 ? 2 : 1);
      case u'm':
        return number(t.minute, k.count >= 2 ? 2 : 1);
      case u's':
        return number(t.second, k.count >= 2 ? 2 : 1);
      default: {  // t
        std::u16string marker = t.hour < 12 ? u"AM" : u"PM";
        return k.count == 1 ? marker.substr(0, 1) : marker;
      }
    }
  });
}

}  // namespace ce::nls
