// ASCII case folding: names the platform compares without regard to case (device names, verbs,
// module names, resource names) fold A-Z only, whatever the text's other characters are.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace ce {

template <class Char>
constexpr Char ascii_lower(Char c) {
  return c >= Char('A') && c <= Char('Z') ? Char(c - Char('A') + Char('a')) : c;
}

template <class Char>
constexpr Char ascii_upper(Char c) {
  return c >= Char('a') && c <= Char('z') ? Char(c - Char('a') + Char('A')) : c;
}

template <class Char>
std::basic_string<Char> ascii_lowered(std::basic_string_view<Char> text) {
  std::basic_string<Char> out(text);
  for (Char& c : out) c = ascii_lower(c);
  return out;
}

template <class Char>
std::basic_string<Char> ascii_uppered(std::basic_string_view<Char> text) {
  std::basic_string<Char> out(text);
  for (Char& c : out) c = ascii_upper(c);
  return out;
}

// Whether `a` and `b` are the same text once A-Z are folded.
template <class Char>
constexpr bool ascii_iequal(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](Char x, Char y) { return ascii_lower(x) == ascii_lower(y); });
}

}  // namespace ce
