// The wide formatter behind swprintf, _snwprintf and wsprintfW. Whatever the format, the
// length it reports does not depend on the room it is given, what it writes is the start of
// the full result, and the bounded entry points never write past their buffers.
//
// Arguments: a conversion may take any argument, so every integer-class argument is a pointer
// to a short string (valid as narrow and as wide text) in two pages mapped where the low 32 bits
// of the address run from -4096 to 4095: as an int (a '*' width, %d, %c) each is a small number.
// Floating-point arguments come from the input.
#include <sys/mman.h>

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <vector>

#include "check.h"
#include "coredll/crt/format.h"

extern "C" int wvsprintfW(wchar_t* buffer, const wchar_t* format, va_list args);
extern "C" int _vsnwprintf(wchar_t* buffer, size_t count, const wchar_t* format, va_list args);

namespace {

constexpr size_t kPages = 0x2000;
constexpr size_t kIntArgs = 128;
constexpr size_t kMaxConversions = 24;  // each takes at most 5 argument slots
constexpr size_t kPreamble = 1 + 8 * 8 + 16 * 2;

uintptr_t argument_pages() {
  static uintptr_t base = [] {
    void* want = reinterpret_cast<void*>(uintptr_t{0x1001FFFFF000});
    void* p = mmap(want, kPages, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (p == MAP_FAILED) p = mmap(nullptr, kPages, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    FUZZ_CHECK(p != MAP_FAILED, "no argument pages");
    // Every 32 bytes: 30 bytes of mixed text (ASCII, UTF-8, invalid UTF-8, a lone surrogate)
    // and a 16-bit NUL.
    static const uint8_t kText[30] = {'A', 'b', 0xC3, 0xA9, ' ', 'z', 0xE2, 0x82, 0xAC, '%', 0xFF, 0x80, 'q', 0x01, '9',
                                      0xD8, 0xF0, 0x9F, 0x98, 0x80, '-', '+', 0x7F, 'x', 0xC0, 0xAF, 'Z', 'y', '#', '0'};
    auto* bytes = static_cast<uint8_t*>(p);
    for (size_t i = 0; i < kPages; i += 32) {
      std::memcpy(bytes + i, kText, sizeof kText);
      bytes[i + 30] = bytes[i + 31] = 0;
    }
    mprotect(p, kPages, PROT_READ);
    return reinterpret_cast<uintptr_t>(p);
  }();
  return base;
}

bool same(const char16_t* a, const char16_t* b, size_t n) { return n == 0 || std::memcmp(a, b, 2 * n) == 0; }

#define ARGS4(i) g[(i)], g[(i) + 1], g[(i) + 2], g[(i) + 3]
#define ARGS16(i) ARGS4(i), ARGS4((i) + 4), ARGS4((i) + 8), ARGS4((i) + 12)
#define ARGS64(i) ARGS16(i), ARGS16((i) + 16), ARGS16((i) + 32), ARGS16((i) + 48)

void check_all(const char16_t* f, size_t cap, ...) {
  va_list args;
  va_start(args, cap);

  size_t full = ce::crt::format(nullptr, 0, f, args);
  std::vector<char16_t> text(full);
  FUZZ_CHECK(ce::crt::format(text.data(), text.size(), f, args) == full, "length depends on the buffer");

  std::vector<char16_t> small(cap);
  FUZZ_CHECK(ce::crt::format(small.data(), cap, f, args) == full, "length depends on the room");
  FUZZ_CHECK(same(small.data(), text.data(), std::min(cap, full)), "a bounded result differs");

  auto* wf = reinterpret_cast<const wchar_t*>(f);
  std::vector<char16_t> ws(1024);
  va_list copy;
  va_copy(copy, args);
  int n = wvsprintfW(reinterpret_cast<wchar_t*>(ws.data()), wf, copy);
  va_end(copy);
  size_t expect = std::min<size_t>(full, 1023);
  FUZZ_CHECK(n == int(expect) && ws[expect] == 0, "wsprintfW gave %d for %zu", n, full);
  FUZZ_CHECK(same(ws.data(), text.data(), expect), "wsprintfW text differs");

  std::vector<char16_t> sn(cap);
  va_copy(copy, args);
  n = _vsnwprintf(cap ? reinterpret_cast<wchar_t*>(sn.data()) : nullptr, cap, wf, copy);
  va_end(copy);
  FUZZ_CHECK(n == (full > cap ? -1 : int(full)), "_vsnwprintf gave %d for %zu in %zu", n, full, cap);
  if (full < cap) FUZZ_CHECK(sn[full] == 0, "_vsnwprintf left no terminator");
  va_end(args);
}

}  // namespace

// Input: the room of the bounded calls (1 byte), eight doubles, sixteen argument offsets
// (16 bits each, reused in turn), then the format as UTF-16.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kPreamble) return 0;
  const size_t cap = data[0];
  double d[8];
  std::memcpy(d, data + 1, sizeof d);
  uintptr_t base = argument_pages();
  uintptr_t g[kIntArgs];
  for (size_t i = 0; i < kIntArgs; ++i) {
    uint16_t off;
    std::memcpy(&off, data + 1 + sizeof d + 2 * (i % 16), 2);
    g[i] = base + (off & (kPages - 2));
  }
  std::vector<char16_t> f((size - kPreamble) / 2 + 1, u'\0');
  std::memcpy(f.data(), data + kPreamble, 2 * (f.size() - 1));

  // Keep each run short and inside the arguments supplied: few conversions, and no literal
  // width or precision above 9999 (a '*' gives at most 4096).
  size_t percents = 0, digits = 0;
  for (char16_t c : f) {
    percents += c == u'%';
    digits = (c >= u'0' && c <= u'9') ? digits + 1 : 0;
    if (digits > 4 || percents > kMaxConversions) return -1;
  }
  check_all(f.data(), cap, d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], ARGS64(0), ARGS64(64));
  return 0;
}
