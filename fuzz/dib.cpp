// The packed DIB and icon image readers. An image they return has the size it claims, one
// pixel (and one mask entry) per position and a colour table that its depth can index; scaling
// it gives exactly the size asked for.
#include <cstdint>
#include <span>

#include "check.h"
#include "coredll/gdi/dib.h"

using namespace ce::gdi;

namespace {

void check_image(const Image& img, bool icon) {
  FUZZ_CHECK(img.width > 0 && img.height > 0, "size %dx%d", img.width, img.height);
  const size_t area = size_t(img.width) * size_t(img.height);
  FUZZ_CHECK(img.pixels.size() == area, "%zu pixels for %dx%d", img.pixels.size(), img.width, img.height);
  FUZZ_CHECK(img.mask.empty() || img.mask.size() == area, "%zu mask entries", img.mask.size());
  FUZZ_CHECK(!icon || img.mask.size() == area, "icon without its mask");
  if (img.bit_count <= 8) FUZZ_CHECK(img.palette.size() <= (1u << img.bit_count), "%zu colours", img.palette.size());
}

}  // namespace

// The first byte chooses the reader and the size to scale to; the rest is the image.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool icon = data[0] & 1;
  const int side = 1 + (data[0] >> 1) % 48;
  std::span<const uint8_t> bytes(data + 1, size - 1);
  Parsed<Image> parsed = icon ? parse_icon_image(bytes) : parse_dib(bytes);
  if (!parsed.value) {
    FUZZ_CHECK(!parsed.error.empty(), "refused without a reason");
    return 0;
  }
  check_image(*parsed.value, icon);
  Image scaled = scale_image(*parsed.value, side, side + 1);
  FUZZ_CHECK(scaled.width == side && scaled.height == side + 1, "scaled to %dx%d", scaled.width, scaled.height);
  check_image(scaled, icon);
  return 0;
}
