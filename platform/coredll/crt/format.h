// The one formatter behind every wide printf-style function of the run-time (swprintf,
// _snwprintf, wsprintfW, NKDbgPrintfW, ...).
//
// Conversions: %d %i %u %x %X %o %c %C %s %S %p %f %e %g %a (and upper-case forms) %%. In
// these wide functions %s and %c take wide text, %S, %C, %hs and %hc narrow (UTF-8) text; %ls,
// %ws, %lc, %wc are wide. Flags - + space 0 #, a width and a precision (either may be '*'),
// and the size prefixes h, hh, l (32 bits, as on the handset), ll, I64, I32, I, z, t, j, L. A
// malformed or unknown conversion is copied to the output as written, without taking an
// argument; %n is refused that way too.
//
// This header must stay free of the C library's wide-character header: the units that define
// the standard wide functions include it.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace ce::crt {

// Formats into out, writing at most `capacity` units and no terminator; returns the length of
// the whole result, written or not. `args` itself is not advanced.
size_t format(char16_t* out, size_t capacity, const char16_t* format, va_list args);

}  // namespace ce::crt
