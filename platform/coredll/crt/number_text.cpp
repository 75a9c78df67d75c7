// Numbers as text: _itow, _ltow and _ultow of the platform's run-time.
#include <tchar.h>

#include <algorithm>
#include <cstdint>

namespace {

// Writes magnitude in radix with a leading minus when negative; an unusable radix (outside 2 to
// 36) gives an empty string, as the buffer must still hold a string afterwards.
wchar_t* write_number(uint64_t magnitude, bool negative, wchar_t* buffer, int radix) {
  if (!buffer) return buffer;
  if (radix < 2 || radix > 36) {
    buffer[0] = 0;
    return buffer;
  }
  wchar_t digits[65];
  size_t n = 0;
  do {
    unsigned d = static_cast<unsigned>(magnitude % static_cast<unsigned>(radix));
    digits[n++] = static_cast<wchar_t>(d < 10 ? L'0' + d : L'a' + d - 10);
    magnitude /= static_cast<unsigned>(radix);
  } while (magnitude);
  wchar_t* out = buffer;
  if (negative) *out++ = L'-';
  std::reverse_copy(digits, digits + n, out);
  out[n] = 0;
  return buffer;
}

// Only base 10 shows a sign; other bases show the value's bits, as unsigned of its own width.
template <typename Signed, typename Unsigned>
wchar_t* signed_text(Signed value, wchar_t* buffer, int radix) {
  if (radix == 10 && value < 0) return write_number(0 - static_cast<uint64_t>(value), true, buffer, radix);
  return write_number(static_cast<Unsigned>(value), false, buffer, radix);
}

}  // namespace

extern "C" wchar_t* _itow(int value, wchar_t* buffer, int radix) {
  return signed_text<int, unsigned>(value, buffer, radix);
}

// long is 32 bits on the handset: other bases show the low 32 bits.
extern "C" wchar_t* _ltow(long value, wchar_t* buffer, int radix) {
  return signed_text<int32_t, uint32_t>(static_cast<int32_t>(value), buffer, radix);
}

extern "C" wchar_t* _ultow(unsigned long value, wchar_t* buffer, int radix) {
  return write_number(static_cast<uint32_t>(value), false, buffer, radix);
}
