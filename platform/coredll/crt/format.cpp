/*
 * Turns a UTF-16 printf-style format and its arguments into UTF-16 text, storing what the buffer
 * can hold while counting the full length. The loop in format() copies plain characters to an Out;
 * at a conversion it fills a fresh Spec through parse_flags, parse_width_precision and parse_size,
 * in that order, as each moves the shared format pointer past its own part. convert() then reads
 * the argument and passes it to the helper that prints it. One Args is passed by reference to
 * whatever reads arguments, so they are consumed in the order the format asks for them.
 */
#include "coredll/crt/format.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/utf.h"

namespace ce::crt {
namespace {

// Writes what fits and counts everything.
class Out {
 public:
  // A null buffer gets capacity 0, so put() only counts and never stores through it.
  Out(char16_t* buffer, size_t capacity) : buffer_(buffer), capacity_(buffer ? capacity : 0) {}

  void put(char16_t c) {
    if (length_ < capacity_) buffer_[length_] = c;
    ++length_;
  }
  void fill(char16_t c, size_t n) {
    for (size_t i = 0; i < n; ++i) put(c);
  }
  void text(const char16_t* s, size_t n) {
    for (size_t i = 0; i < n; ++i) put(s[i]);
  }
  size_t length() const { return length_; }

 private:
  char16_t* buffer_;
  size_t capacity_;
  size_t length_ = 0;
};

enum class Size { Default, Char, Short, Long, LongLong, Pointer, LongDouble };

struct Spec {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool zero = false;
  bool alt = false;
  size_t width = 0;
  long precision = -1;  // -1: none given
  Size size = Size::Default;
  bool narrow = false;  // h on %s / %c
  bool wide = false;    // l or w on %s / %c
};

// A va_list may be an array type, which decays when passed; in a struct it goes by reference, so
// every va_arg advances the same list.
struct Args {
  va_list ap;
};

// Cap for width and precision: it fits the int that floating() passes to snprintf, and ten times
// it plus 9 still fits 32 bits.
constexpr size_t kMaxNumber = 0x7FFFFFF;

// Consumes the whole run of digits even after capping. Without digits it returns 0 and f stays, so
// "%.d" means precision 0.
size_t read_number(const char16_t*& f) {
  size_t n = 0;
  while (*f >= u'0' && *f <= u'9') {
    n = n * 10 + static_cast<size_t>(*f++ - u'0');
    if (n > kMaxNumber) n = kMaxNumber;
  }
  return n;
}

// Pads `body_length` units of output, produced by emit(), to the spec's width.
template <class Emit>
void padded(Out& out, const Spec& s, size_t body_length, Emit emit) {
  size_t pad = s.width > body_length ? s.width - body_length : 0;
  if (!s.left) out.fill(s.zero ? u'0' : u' ', pad);
  emit();
  if (s.left) out.fill(u' ', pad);
}

void integer(Out& out, const Spec& s, uint64_t magnitude, bool negative, bool is_signed, unsigned base,
             bool upper) {
  // Room for the longest case, UINT64_MAX in octal with 22 digits. They are stored lowest first
  // and put out backwards.
  char16_t digits[24];
  size_t n = 0;
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  for (uint64_t v = magnitude; v != 0; v /= base) digits[n++] = static_cast<char16_t>(set[v % base]);
  // The loop yields no digit for zero; one is added unless the precision is 0, so "%.0d" of 0
  // prints nothing.
  if (magnitude == 0 && s.precision != 0) digits[n++] = u'0';

  char16_t prefix[2];
  size_t p = 0;
  if (is_signed && negative) {
    prefix[p++] = u'-';
  } else if (is_signed && s.plus) {
    prefix[p++] = u'+';
  } else if (is_signed && s.space) {
    prefix[p++] = u' ';
  }
  if (s.alt && base == 16 && magnitude != 0) {
    prefix[p++] = u'0';
    prefix[p++] = upper ? u'X' : u'x';
  }
  size_t zeros = s.precision > static_cast<long>(n) ? static_cast<size_t>(s.precision) - n : 0;
  // Octal's # needs a leading zero only if none is there yet: 8 has digits 10 and becomes 010,
  // while 0 stays 0.
  if (s.alt && base == 8 && zeros == 0 && (n == 0 || digits[n - 1] != u'0')) zeros = 1;

  size_t body = p + zeros + n;
  size_t pad = s.width > body ? s.width - body : 0;
  // A precision or left justification turns the 0 flag off. These zeros go after the sign: "%05d"
  // of -42 has body 3 and pad 2, giving -0042.
  bool zero_pad = s.zero && !s.left && s.precision < 0;
  if (!s.left && !zero_pad) out.fill(u' ', pad);
  out.text(prefix, p);
  if (zero_pad) out.fill(u'0', pad);
  out.fill(u'0', zeros);
  while (n > 0) out.put(digits[--n]);
  if (s.left) out.fill(u' ', pad);
}

void wide_text(Out& out, const Spec& s, const char16_t* text) {
  if (!text) text = u"(null)";
  size_t n = 0;
  // Never read past the precision: the text need not be terminated within it.
  while ((s.precision < 0 || n < static_cast<size_t>(s.precision)) && text[n]) ++n;
  padded(out, s, n, [&] { out.text(text, n); });
}

void narrow_text(Out& out, const Spec& s, const char* text) {
  if (!text) text = "(null)";
  size_t n = 0;
  while ((s.precision < 0 || n < static_cast<size_t>(s.precision)) && text[n]) ++n;
  // The precision counted bytes, but the width counts UTF-16 units after conversion: an e-acute is
  // two bytes and pads as one.
  std::u16string wide = ce::to_utf16(std::string_view(text, n));
  padded(out, s, wide.size(), [&] { out.text(wide.data(), wide.size()); });
}

void character(Out& out, const Spec& s, char16_t c) {
  padded(out, s, 1, [&] { out.put(c); });
}

// Rebuilds the conversion as a narrow format and leaves rounding and padding to snprintf. With all
// five flags and L it takes 12 characters including the terminator.
void floating(Out& out, const Spec& s, char conv, Args& a) {
  char format[16];
  size_t i = 0;
  format[i++] = '%';
  if (s.left) format[i++] = '-';
  if (s.plus) format[i++] = '+';
  if (s.space) format[i++] = ' ';
  if (s.zero) format[i++] = '0';
  if (s.alt) format[i++] = '#';
  format[i++] = '*';
  format[i++] = '.';
  format[i++] = '*';
  if (s.size == Size::LongDouble) format[i++] = 'L';
  format[i++] = conv;
  format[i] = '\0';
  int width = static_cast<int>(s.width);
  int precision = static_cast<int>(s.precision);
  std::string text;
  // Measures first, then writes; the extra character holds snprintf's terminator and is dropped
  // again.
  auto print = [&](auto value) {
    int n = std::snprintf(nullptr, 0, format, width, precision, value);
    if (n <= 0) return;
    text.resize(static_cast<size_t>(n) + 1);
    std::snprintf(text.data(), text.size(), format, width, precision, value);
    text.resize(static_cast<size_t>(n));
  };
  if (s.size == Size::LongDouble) {
    print(va_arg(a.ap, long double));
  } else {
    print(va_arg(a.ap, double));
  }
  for (char c : text) out.put(static_cast<char16_t>(static_cast<unsigned char>(c)));
}

// char and short arrive promoted to int, so they are read as int and then cut: 70000 with h gives
// 70000 - 65536 = 4464. Long falls to the default because l means 32 bits here.
int64_t signed_argument(Size size, Args& a) {
  switch (size) {
    case Size::Char: return static_cast<signed char>(va_arg(a.ap, int));
    case Size::Short: return static_cast<short>(va_arg(a.ap, int));
    case Size::LongLong: return va_arg(a.ap, long long);
    case Size::Pointer: return va_arg(a.ap, intptr_t);
    default: return va_arg(a.ap, int);
  }
}

uint64_t unsigned_argument(Size size, Args& a) {
  switch (size) {
    case Size::Char: return static_cast<unsigned char>(va_arg(a.ap, unsigned));
    case Size::Short: return static_cast<unsigned short>(va_arg(a.ap, unsigned));
    case Size::LongLong: return va_arg(a.ap, unsigned long long);
    case Size::Pointer: return va_arg(a.ap, uintptr_t);
    default: return va_arg(a.ap, unsigned);
  }
}

void parse_flags(const char16_t*& f, Spec& s) {
  for (;; ++f) {
    switch (*f) {
      case u'-': s.left = true; break;
      case u'+': s.plus = true; break;
      case u' ': s.space = true; break;
      case u'0': s.zero = true; break;
      case u'#': s.alt = true; break;
      default: return;
    }
  }
}

void parse_width_precision(const char16_t*& f, Spec& s, Args& a) {
  if (*f == u'*') {
    ++f;
    int w = va_arg(a.ap, int);
    if (w < 0) {
      s.left = true;
      // -w would overflow for INT32_MIN, so it takes the cap directly.
      s.width = w == INT32_MIN ? kMaxNumber : static_cast<size_t>(-w);
    } else {
      s.width = static_cast<size_t>(w);
    }
    if (s.width > kMaxNumber) s.width = kMaxNumber;
  } else {
    s.width = read_number(f);
  }
  if (*f != u'.') return;
  ++f;
  if (*f == u'*') {
    ++f;
    int p = va_arg(a.ap, int);
    s.precision = p < 0 ? -1 : static_cast<long>(p < static_cast<int>(kMaxNumber) ? p : kMaxNumber);
  } else {
    s.precision = static_cast<long>(read_number(f));
  }
}

// The letter is still unknown, so h and l record both an integer size and a text width; convert()
// uses the one that applies.
void parse_size(const char16_t*& f, Spec& s) {
  switch (*f) {
    case u'h':
      ++f;
      s.narrow = true;
      s.size = Size::Short;
      if (*f == u'h') {
        ++f;
        s.size = Size::Char;
      }
      break;
    case u'l':
      ++f;
      s.wide = true;
      s.size = Size::Long;
      if (*f == u'l') {
        ++f;
        s.size = Size::LongLong;
      }
      break;
    case u'w': ++f; s.wide = true; break;
    case u'L': ++f; s.size = Size::LongDouble; break;
    case u'j': ++f; s.size = Size::LongLong; break;
    case u'z':
    case u't': ++f; s.size = Size::Pointer; break;
    case u'I':
      if (f[1] == u'6' && f[2] == u'4') {
        f += 3;
        s.size = Size::LongLong;
      } else if (f[1] == u'3' && f[2] == u'2') {
        f += 3;
        s.size = Size::Long;
      } else {
        ++f;
        s.size = Size::Pointer;
      }
      break;
    default: break;
  }
}

// One conversion, with f just past its letter. False when the letter is not one we know.
bool convert(Out& out, Spec& s, char16_t conv, Args& a) {
  switch (conv) {
    case u'd':
    case u'i': {
      int64_t v = signed_argument(s.size, a);
      // Negating as unsigned keeps INT64_MIN right: its magnitude, 2^63, does not fit int64_t.
      uint64_t magnitude = v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
      integer(out, s, magnitude, v < 0, true, 10, false);
      return true;
    }
    case u'u': integer(out, s, unsigned_argument(s.size, a), false, false, 10, false); return true;
    case u'o': integer(out, s, unsigned_argument(s.size, a), false, false, 8, false); return true;
    case u'x': integer(out, s, unsigned_argument(s.size, a), false, false, 16, false); return true;
    case u'X': integer(out, s, unsigned_argument(s.size, a), false, false, 16, true); return true;
    case u'p': {
      Spec p = s;
      p.precision = static_cast<long>(2 * sizeof(void*));
      p.zero = false;
      integer(out, p, reinterpret_cast<uintptr_t>(va_arg(a.ap, void*)), false, false, 16, true);
      return true;
    }
    case u'c':
    case u'C': {
      int c = va_arg(a.ap, int);
      bool narrow = conv == u'C' ? !s.wide : s.narrow;
      // Going through unsigned char keeps a byte such as 0xE9 from being sign-extended to 0xFFE9.
      character(out, s, narrow ? static_cast<char16_t>(static_cast<unsigned char>(c)) : static_cast<char16_t>(c));
      return true;
    }
    case u's':
    case u'S': {
      // The upper-case letter is narrow unless l or w is given, the lower-case one wide unless h
      // is.
      bool narrow = conv == u'S' ? !s.wide : s.narrow;
      if (narrow) {
        narrow_text(out, s, va_arg(a.ap, const char*));
      } else {
        wide_text(out, s, va_arg(a.ap, const char16_t*));
      }
      return true;
    }
    case u'f':
    case u'F':
    case u'e':
    case u'E':
    case u'g':
    case u'G':
    case u'a':
    case u'A': floating(out, s, static_cast<char>(conv), a); return true;
    default: return false;
  }
}

}  // namespace

size_t format(char16_t* buffer, size_t capacity, const char16_t* f, va_list args) {
  Out out(buffer, capacity);
  if (!f) return 0;
  Args a;
  va_copy(a.ap, args);
  while (*f) {
    if (*f != u'%') {
      out.put(*f++);
      continue;
    }
    const char16_t* start = f++;
    if (*f == u'%') {
      out.put(u'%');
      ++f;
      continue;
    }
    Spec s;
    parse_flags(f, s);
    parse_width_precision(f, s, a);
    parse_size(f, s);
    if (*f == u'\0' || !convert(out, s, *f, a)) {
      // Unknown or cut short: shown as written, so the mistake is visible.
      const char16_t* end = *f ? f + 1 : f;
      // For "%5" f stands on the terminator, which end leaves out, and the loop finishes; for "%q"
      // end lies past the q.
      out.text(start, static_cast<size_t>(end - start));
      f = end;
      continue;
    }
    ++f;
  }
  va_end(a.ap);
  return out.length();
}

}  // namespace ce::crt
