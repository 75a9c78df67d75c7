/*
 * Stores icon images in the handle table and paints them on a canvas, walking the destination
 * pixels inside each clip rectangle and mapping every one back to a source pixel.
 */
#include "coredll/gdi/icon.h"

#include <memory>

#include "device/core/device.h"

namespace ce::gdi {

HICON make_icon(Image image, bool is_icon, POINT hotspot) {
  // draw_icon indexes the mask with the pixel's own index, so a mask of another size is replaced
  // whole.
  if (image.mask.size() != image.pixels.size()) image.mask.assign(image.pixels.size(), 0);
  auto icon = std::make_unique<Icon>(std::move(image));
  icon->is_icon = is_icon;
  icon->hotspot = hotspot;
  return static_cast<HICON>(insert(std::move(icon)));
}

void draw_icon(Canvas& c, const Icon& icon, int x, int y, int w, int h, UINT flags) {
  const Image& img = icon.image;
  if (w <= 0 || h <= 0 || img.width <= 0 || img.height <= 0) return;
  bool use_mask = flags & DI_MASK, use_image = flags & DI_IMAGE;
  RECT box{x, y, x + w, y + h};
  for (const RECT& clip : c.clip) {
    RECT a = rect_intersect(box, clip);
    for (int py = a.top; py < a.bottom; ++py) {
      // Samples at the pixel's centre: 32 rows drawn 16 high use source rows 1, 3, up to 31.
      size_t sy = size_t((2 * int64_t{py - y} + 1) * img.height / (2 * int64_t{h}));
      for (int px = a.left; px < a.right; ++px) {
        size_t sx = size_t((2 * int64_t{px - x} + 1) * img.width / (2 * int64_t{w}));
        size_t i = sy * size_t(img.width) + sx;
        uint32_t colour = img.pixels[i];
        uint32_t& d = c.at(px, py);
        if (use_mask && use_image && img.has_alpha) {
          d = blend(d, colour & 0xFFFFFF, colour >> 24);
        } else {
          uint32_t out = d;
          // Since the colour is XORed in afterwards, a masked black pixel leaves the destination
          // alone and a masked white one inverts it.
          if (use_mask) out &= img.mask[i] ? 0xFFFFFF : 0;
          if (use_image) out = use_mask ? out ^ (colour & 0xFFFFFF) : colour & 0xFFFFFF;
          d = out;
        }
      }
    }
  }
}

// Adding 48, half of 96, rounds to the nearest pixel: 131 DPI gives 44, not 43.
int system_icon_size() { return (32 * ce::device::current().screen().dpi + 48) / 96; }
int system_small_icon_size() { return (16 * ce::device::current().screen().dpi + 48) / 96; }

}  // namespace ce::gdi
