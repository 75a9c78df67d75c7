// The icon and cursor group reader and the choice of an image from a group. An accepted group
// has the entries it counts, each of a positive size; the chosen entry is one of them, of the
// exact size asked for when the group has that size.
#include <cstdint>
#include <span>

#include "check.h"
#include "coredll/gdi/dib.h"

using namespace ce::gdi;

// The first byte says icon or cursor and gives the size and screen depth to choose for.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool cursor = data[0] & 1;
  const int side = 8 << ((data[0] >> 1) & 3);                 // 8, 16, 32, 64
  const int screen_bits = (data[0] & 0x80) ? 16 : 32;
  std::span<const uint8_t> bytes(data + 1, size - 1);
  auto group = parse_icon_group(bytes, cursor);
  if (!group.value) {
    FUZZ_CHECK(!group.error.empty(), "refused without a reason");
    return 0;
  }
  const auto& entries = *group.value;
  FUZZ_CHECK(!entries.empty(), "an accepted group without entries");
  FUZZ_CHECK(bytes.size() >= 6 + entries.size() * 14, "%zu entries in %zu bytes", entries.size(), bytes.size());
  bool has_size = false;
  for (const IconEntry& e : entries) {
    if (!cursor) FUZZ_CHECK(e.width > 0 && e.height > 0, "entry of %dx%d", e.width, e.height);
    has_size |= e.width == side && e.height == side;
  }
  size_t chosen = choose_icon(entries, side, side, screen_bits);
  FUZZ_CHECK(chosen < entries.size(), "chose %zu of %zu", chosen, entries.size());
  if (has_size) FUZZ_CHECK(entries[chosen].width == side && entries[chosen].height == side, "missed the exact size");
  return 0;
}
