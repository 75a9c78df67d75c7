// The standard wide-string number parsers for the handset's 16-bit wchar_t (no <wchar.h> here,
// see strings.cpp).
#include <cerrno>
#include <climits>
#include <cstdint>

namespace {

bool is_space(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

int digit_value(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  return 99;
}

// Parses an optionally signed number; `limit` is the largest magnitude the result type holds
// for a positive (or, for an unsigned type, any) value, `negative_limit` for a negative one.
// On overflow the magnitude saturates and ERANGE is set.
struct Parsed {
  uint64_t magnitude = 0;
  bool negative = false;
  bool overflow = false;
};

Parsed parse(const wchar_t* text, wchar_t** end, int base, uint64_t limit) {
  Parsed r;
  auto s = reinterpret_cast<const char16_t*>(text);
  if (end) *end = const_cast<wchar_t*>(text);
  if (base < 0 || base == 1 || base > 36) {
    errno = EINVAL;
    return r;
  }
  while (is_space(*s)) ++s;
  if (*s == u'+' || *s == u'-') r.negative = *s++ == u'-';
  bool hex_prefix = s[0] == u'0' && (s[1] == u'x' || s[1] == u'X') && digit_value(s[2]) < 16;
  if ((base == 0 || base == 16) && hex_prefix) {
    s += 2;
    base = 16;
  } else if (base == 0) {
    base = s[0] == u'0' ? 8 : 10;
  }
  const char16_t* first = s;
  for (int d; (d = digit_value(*s)) < base; ++s) {
    if (r.overflow) continue;
    if (r.magnitude > (limit - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) {
      r.overflow = true;
      r.magnitude = limit;
    } else {
      r.magnitude = r.magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
  }
  if (s == first) {
    r = {};
    return r;  // no digits: nothing was converted, end stays at the start
  }
  if (end) *end = reinterpret_cast<wchar_t*>(const_cast<char16_t*>(s));
  return r;
}

template <class T>
T to_signed(const wchar_t* text, wchar_t** end, int base, T min, T max) {
  // Room for the magnitude of min, one more than max.
  Parsed r = parse(text, end, base, static_cast<uint64_t>(max) + 1);
  if (!r.negative && r.magnitude > static_cast<uint64_t>(max)) {
    r.overflow = true;
  }
  if (r.overflow) {
    errno = ERANGE;
    return r.negative ? min : max;
  }
  return r.negative ? static_cast<T>(-static_cast<int64_t>(r.magnitude - 1) - 1) : static_cast<T>(r.magnitude);
}

template <class T>
T to_unsigned(const wchar_t* text, wchar_t** end, int base, T max) {
  Parsed r = parse(text, end, base, max);
  if (r.overflow) {
    errno = ERANGE;
    return max;
  }
  // As in the standard, a minus sign negates the value in the unsigned type.
  return r.negative ? static_cast<T>(T{0} - static_cast<T>(r.magnitude)) : static_cast<T>(r.magnitude);
}

}  // namespace

extern "C" {

long wcstol(const wchar_t* s, wchar_t** end, int base) noexcept {
  return to_signed<long>(s, end, base, LONG_MIN, LONG_MAX);
}

unsigned long wcstoul(const wchar_t* s, wchar_t** end, int base) noexcept {
  return to_unsigned<unsigned long>(s, end, base, ULONG_MAX);
}

long long wcstoll(const wchar_t* s, wchar_t** end, int base) noexcept {
  return to_signed<long long>(s, end, base, LLONG_MIN, LLONG_MAX);
}

unsigned long long wcstoull(const wchar_t* s, wchar_t** end, int base) noexcept {
  return to_unsigned<unsigned long long>(s, end, base, ULLONG_MAX);
}

}  // extern "C"
