// Ternary raster operations: the result of a pattern P, a source S and a destination D, bit by
// bit, as the operation's truth table (bits 16-23 of the ROP code) says.
#pragma once

#include <windows.h>

#include <cstdint>

namespace ce::gdi {

constexpr uint8_t rop_index(DWORD rop) { return uint8_t(rop >> 16); }
constexpr bool rop_uses_source(uint8_t i) { return ((i >> 2) & 0x33) != (i & 0x33); }
constexpr bool rop_uses_pattern(uint8_t i) { return ((i >> 4) & 0x0F) != (i & 0x0F); }

inline uint32_t apply_rop(uint8_t index, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r;
  switch (index) {
    case 0x00: r = 0; break;
    case 0xFF: r = ~0u; break;
    case 0xCC: r = s; break;
    case 0x33: r = ~s; break;
    case 0x88: r = s & d; break;
    case 0xEE: r = s | d; break;
    case 0x66: r = s ^ d; break;
    case 0x44: r = s & ~d; break;
    case 0x11: r = ~(s | d); break;
    case 0xC0: r = p & s; break;
    case 0xBB: r = ~s | d; break;
    case 0xF0: r = p; break;
    case 0xFB: r = p | ~s | d; break;
    case 0x5A: r = p ^ d; break;
    case 0x55: r = ~d; break;
    case 0xAA: r = d; break;
    default:
      r = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (index >> bit & 1) r |= ((bit & 4) ? p : ~p) & ((bit & 2) ? s : ~s) & ((bit & 1) ? d : ~d);
  }
  return r & 0xFFFFFF;
}

}  // namespace ce::gdi
