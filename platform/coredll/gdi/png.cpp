/*
 * Saves a surface as a PNG by passing its pixels and layout to ce::write_png.
 */
#include "base/png.h"

#include "coredll/gdi/surface.h"

namespace ce::gdi {

bool write_png(const Surface& surface, const std::string& path, std::string* error) {
  return ce::write_png(surface.pixels, surface.width, surface.height, surface.stride, path, error);
}

}  // namespace ce::gdi
