// The wide C run-time's stream functions for the handset's 16-bit wchar_t: a binary stream of
// ours carries 16-bit units (little-endian), any other the Western code page's bytes. No
// <wchar.h> here: the C library declares these functions for its own wchar_t.
#include <stdarg.h>
#include <stdio.h>

#include <cstdint>
#include <vector>

#include "coredll/crt/format.h"
#include "coredll/files/streams.h"
#include "coredll/nls/code_pages.h"

namespace {

using wint = unsigned int;  // the C library's wint_t
constexpr wint kWeof = 0xFFFFFFFFu;

wint get_unit(FILE* f) {
  if (ce::files::is_binary_stream(f)) {
    int lo = fgetc(f);
    if (lo == EOF) return kWeof;
    int hi = fgetc(f);
    if (hi == EOF) return kWeof;  // half a unit is not a character
    return wint(lo | hi << 8);
  }
  int b = fgetc(f);
  return b == EOF ? kWeof : wint(ce::nls::to_char(ce::nls::CodePage::Western, static_cast<unsigned char>(b)));
}

bool put_unit(char16_t c, FILE* f) {
  if (ce::files::is_binary_stream(f)) return fputc(c & 0xFF, f) != EOF && fputc(c >> 8, f) != EOF;
  auto b = ce::nls::to_byte(ce::nls::CodePage::Western, c);
  return fputc(b ? *b : '?', f) != EOF;
}

// The whole text in one write, so that an unbuffered (text) stream writes it at once.
bool put_text(const char16_t* text, size_t n, FILE* f) {
  std::vector<unsigned char> bytes;
  bool binary = ce::files::is_binary_stream(f);
  bytes.reserve(binary ? 2 * n : n);
  for (size_t i = 0; i < n; ++i) {
    if (binary) {
      bytes.push_back(uint8_t(text[i]));
      bytes.push_back(uint8_t(text[i] >> 8));
    } else {
      auto b = ce::nls::to_byte(ce::nls::CodePage::Western, text[i]);
      bytes.push_back(b ? *b : '?');
    }
  }
  return fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
}

}  // namespace

extern "C" {

wint fgetwc(FILE* stream) { return stream ? get_unit(stream) : kWeof; }

wint getwc(FILE* stream) { return fgetwc(stream); }

wint fputwc(wchar_t c, FILE* stream) { return stream && put_unit(char16_t(c), stream) ? wint(char16_t(c)) : kWeof; }

wint putwc(wchar_t c, FILE* stream) { return fputwc(c, stream); }

wchar_t* fgetws(wchar_t* buffer, int count, FILE* stream) {
  if (!buffer || count <= 0 || !stream) return nullptr;
  int n = 0;
  while (n < count - 1) {
    wint c = get_unit(stream);
    if (c == kWeof) break;
    buffer[n++] = wchar_t(c);
    if (c == u'\n') break;
  }
  if (n == 0) return nullptr;
  buffer[n] = 0;
  return buffer;
}

int fputws(const wchar_t* text, FILE* stream) {
  if (!text || !stream) return EOF;
  const auto* t = reinterpret_cast<const char16_t*>(text);
  size_t n = 0;
  while (t[n]) ++n;
  return put_text(t, n, stream) ? 0 : EOF;
}

int vfwprintf(FILE* stream, const wchar_t* format, va_list args) {
  if (!stream || !format) return -1;
  const auto* f = reinterpret_cast<const char16_t*>(format);
  va_list measure;
  va_copy(measure, args);
  size_t length = ce::crt::format(nullptr, 0, f, measure);
  va_end(measure);
  std::vector<char16_t> out(length);
  ce::crt::format(out.data(), length, f, args);
  return put_text(out.data(), length, stream) ? int(length) : -1;
}

int fwprintf(FILE* stream, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  int n = vfwprintf(stream, format, args);
  va_end(args);
  return n;
}

int wprintf(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  int n = vfwprintf(stdout, format, args);
  va_end(args);
  return n;
}

}  // extern "C"
