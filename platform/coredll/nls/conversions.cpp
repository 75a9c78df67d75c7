// MultiByteToWideChar and WideCharToMultiByte for the handset's code pages.
#include <windows.h>

#include <cstring>
#include <string>
#include <string_view>

#include "coredll/nls/code_pages.h"
#include "base/utf.h"

namespace {

using ce::nls::CodePage;

int fail(DWORD error) {
  SetLastError(error);
  return 0;
}

// Copies `units` to the caller's buffer, or reports the size when it has none.
template <typename Unit, typename Text>
int deliver(const Text& units, Unit* out, int capacity) {
  // Sizes count units of the output, and no NUL is added: "abc" passed with length -1 gives 4
  // units, with length 3 only 3 and no terminator.
  if (capacity == 0) return static_cast<int>(units.size());
  // Checked before the copy, so a buffer that is too small is left as it was.
  if (units.size() > static_cast<size_t>(capacity)) return fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(out, units.data(), units.size() * sizeof(Unit));
  return static_cast<int>(units.size());
}

// The ranges exclude their ends, so buffers that merely touch do not overlap: for bytes 0 to 4 and
// 4 to 8 the second test is 4 < 4, which is false.
bool overlaps(const void* a, size_t a_bytes, const void* b, size_t b_bytes) {
  auto pa = static_cast<const char*>(a);
  auto pb = static_cast<const char*>(b);
  return pa < pb + b_bytes && pb < pa + a_bytes;
}

}  // namespace

// Converts into a temporary string first and delivers it last, so a size query and the real call
// go through the same steps and a failed call writes no output.
extern "C" int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                                          LPWSTR lpWideCharStr, int cchWideChar) {
  // The parameter CodePage hides the enum of that name, so the type is spelled in full; before ::
  // the lookup passes over variables and still finds the enum.
  std::optional<ce::nls::CodePage> page = ce::nls::code_page_of(CodePage);
  if (!page || !lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (!lpWideCharStr && cchWideChar != 0))
    return fail(ERROR_INVALID_PARAMETER);
  // For the single-byte pages MB_ERR_INVALID_CHARS is accepted but changes nothing, since to_char
  // gives a character for every byte.
  const DWORD allowed = *page == CodePage::Utf8 ? MB_ERR_INVALID_CHARS
                                                : MB_PRECOMPOSED | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
  if (dwFlags & ~allowed) return fail(ERROR_INVALID_FLAGS);  // composite (decomposed) forms are not made

  // -1: up to and including the terminating NUL.
  const size_t n = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
  if (cchWideChar && overlaps(lpMultiByteStr, n, lpWideCharStr, size_t(cchWideChar) * sizeof(WCHAR)))
    return fail(ERROR_INVALID_PARAMETER);
  std::string_view bytes(lpMultiByteStr, n);

  std::u16string text;
  if (*page == CodePage::Utf8) {
    bool ill_formed = false;
    text = ce::to_utf16(bytes, &ill_formed);
    // Without the flag, ill-formed input is no error and the text made by to_utf16 is delivered.
    if (ill_formed && (dwFlags & MB_ERR_INVALID_CHARS)) return fail(ERROR_NO_UNICODE_TRANSLATION);
  } else {
    text.reserve(n);
    for (char b : bytes) text += ce::nls::to_char(*page, static_cast<unsigned char>(b), dwFlags & MB_USEGLYPHCHARS);
  }
  return deliver(text, reinterpret_cast<char16_t*>(lpWideCharStr), cchWideChar);
}

extern "C" int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                                          LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                                          LPBOOL lpUsedDefaultChar) {
  std::optional<ce::nls::CodePage> page = ce::nls::code_page_of(CodePage);
  if (!page || !lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
      (!lpMultiByteStr && cbMultiByte != 0))
    return fail(ERROR_INVALID_PARAMETER);
  const bool utf8 = *page == CodePage::Utf8;
  // UTF-8 can say every character: it has no default character to report.
  if (utf8 && (lpDefaultChar || lpUsedDefaultChar)) return fail(ERROR_INVALID_PARAMETER);
  const DWORD allowed = utf8 ? WC_ERR_INVALID_CHARS
                             : WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_NO_BEST_FIT_CHARS;
  if (dwFlags & ~allowed) return fail(ERROR_INVALID_FLAGS);

  auto wide = reinterpret_cast<const char16_t*>(lpWideCharStr);
  const size_t n = cchWideChar == -1 ? ce::view16(wide).size() + 1 : static_cast<size_t>(cchWideChar);
  if (cbMultiByte && overlaps(wide, n * sizeof(WCHAR), lpMultiByteStr, size_t(cbMultiByte)))
    return fail(ERROR_INVALID_PARAMETER);
  std::u16string_view text(wide, n);

  std::string bytes;
  if (utf8) {
    if (dwFlags & WC_ERR_INVALID_CHARS) {
      // Looks for surrogates without a partner before converting. D83D DE00 is a pair and is
      // stepped over as one; DE00 alone, or D83D as the last unit, fails the call.
      for (size_t i = 0; i < n; ++i) {
        char16_t c = text[i];
        bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
          ++i;
        } else if (high || low) {
          return fail(ERROR_NO_UNICODE_TRANSLATION);
        }
      }
    }
    bytes = ce::to_utf8(text);
  } else {
    const char fallback = lpDefaultChar ? *lpDefaultChar : '?';
    bool used_default = false;
    bytes.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      char16_t c = text[i];
      // A surrogate pair is one character, which no single-byte page has.
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
      // After a pair, c is still its high half, which has no byte, so D83D DE00 becomes one
      // default character and not two.
      std::optional<unsigned char> b = ce::nls::to_byte(*page, c);
      if (!b) used_default = true;
      bytes += b ? static_cast<char>(*b) : fallback;
    }
    // Set before the delivery, so the caller learns it from a size query too, and even when the
    // buffer proves too small.
    if (lpUsedDefaultChar) *lpUsedDefaultChar = used_default;
  }
  return deliver(bytes, lpMultiByteStr, cbMultiByte);
}
