// Invariants: what must hold for the code around it to be right, as opposed to errors, which
// bad input or a failing host may cause and which are reported. CE_INVARIANT(condition, what) is
// checked in the sanitizer build (CE_CHECK_INVARIANTS), where a broken invariant ends the process
// at once, naming the file, the line, the condition and what it means; elsewhere the condition
// is compiled but never evaluated.
#pragma once

namespace ce {

[[noreturn]] void invariant_broken(const char* condition, const char* what, const char* file, int line);

}  // namespace ce

#ifdef CE_CHECK_INVARIANTS
#define CE_INVARIANT(condition, what) \
  ((condition) ? void(0) : ::ce::invariant_broken(#condition, what, __FILE__, __LINE__))
#else
#define CE_INVARIANT(condition, what) ((void)sizeof(!(condition)))
#endif
