// Icons and cursors: a colour image with an AND mask, or with alpha values.
#pragma once

#include <windows.h>

#include "coredll/gdi/dc.h"
#include "coredll/gdi/dib.h"
#include "coredll/gdi/handles.h"

namespace ce::gdi {

class Icon : public Object {
 public:
  static constexpr Kind kKind = Kind::Icon;
  explicit Icon(Image img) : Object(kKind), image(std::move(img)) {}

  Image image;  // mask has one entry per pixel
  bool is_icon = true;
  POINT hotspot{0, 0};
  bool shared = false;  // loaded with LR_SHARED: lives as long as the process
};

// Adds an icon made from `image` (a missing mask means every pixel is drawn).
HICON make_icon(Image image, bool is_icon, POINT hotspot);

// Draws the icon scaled (nearest pixel) to w x h at (x, y). DI_NORMAL: alpha images are blended
// by their alpha, the others keep the destination where the mask is set and combine it with the
// colour (XOR) elsewhere; DI_MASK alone applies the mask, DI_IMAGE alone copies the colour.
void draw_icon(Canvas& c, const Icon& icon, int x, int y, int w, int h, UINT flags);

// The icon size of the screen (32 pixels at 96 DPI) and the small icon size.
int system_icon_size();
int system_small_icon_size();

}  // namespace ce::gdi
