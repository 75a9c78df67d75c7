/*
 * Turns resource bytes into bitmap and icon handles. The lookup is passed in as a function, so
 * module and system resources take the same path. An icon goes from its group to the best entry,
 * then to that entry's image, which is parsed, scaled if needed and added to the handle table.
 * Failures are reported under the calling function's name and return null.
 */
#include "coredll/gdi/loaders.h"

#include "coredll/gdi/bitmap.h"
#include "coredll/gdi/dib.h"
#include "coredll/gdi/errors.h"
#include "coredll/gdi/icon.h"
#include "coredll/modules/resources.h"

namespace ce::gdi {
namespace {

// Reports a failed lookup, keeping the lookup's own error code.
void missing(const char* who, const char* what, LPCWSTR name) {
  // Callers clear the last error before the lookup, so zero here means the lookup gave no reason
  // and the general code is used.
  DWORD code = GetLastError();
  fail(code ? code : ERROR_RESOURCE_NAME_NOT_FOUND, std::string(who) + ": no " + what + " " + resource_name(name));
}

}  // namespace

ResourceLookup module_resources(HMODULE module) {
  return [module](LPCWSTR type, LPCWSTR name) { return ce::modules::find_resource(module, type, name); };
}

HBITMAP load_bitmap(const ResourceLookup& lookup, LPCWSTR name, int cx, int cy, UINT flags, const char* who) {
  SetLastError(0);
  auto bytes = lookup(RT_BITMAP, name);
  if (!bytes) {
    missing(who, "bitmap", name);
    return nullptr;
  }
  Parsed<Image> parsed = parse_dib(*bytes);
  if (!parsed.value) {
    fail(ERROR_BAD_FORMAT, std::string(who) + ": bitmap " + resource_name(name) + ": " + parsed.error);
    return nullptr;
  }
  Image& img = *parsed.value;
  // A zero dimension keeps the image's own: a 64 x 32 bitmap loaded with cx 32 and cy 0 becomes 32
  // x 32.
  if ((cx && cx != img.width) || (cy && cy != img.height)) img = scale_image(img, cx ? cx : img.width, cy ? cy : img.height);
  bool mono = flags & LR_MONOCHROME;
  // A 1-bit image becomes a monochrome bitmap only if its palette is exactly black and white, in
  // either order; other two-colour palettes would lose their colours.
  if (img.bit_count == 1 && img.palette.size() == 2 &&
      ((img.palette[0] == kBlack && img.palette[1] == kWhite) || (img.palette[0] == kWhite && img.palette[1] == kBlack)))
    mono = true;
  return static_cast<HBITMAP>(insert(bitmap_from_pixels(img.width, img.height, img.pixels.data(), mono)));
}

HICON load_icon(const ResourceLookup& lookup, LPCWSTR name, UINT type, int cx, int cy, UINT flags, const char* who) {
  bool cursor = type == IMAGE_CURSOR;
  const char* kind = cursor ? "cursor group" : "icon group";
  SetLastError(0);
  auto group_bytes = lookup(cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON, name);
  if (!group_bytes) {
    missing(who, kind, name);
    return nullptr;
  }
  auto group = parse_icon_group(*group_bytes, cursor);
  if (!group.value) {
    fail(ERROR_BAD_FORMAT, std::string(who) + ": " + kind + " " + resource_name(name) + ": " + group.error);
    return nullptr;
  }
  // These sizes choose the group entry; the final size is settled after parsing, when the image's
  // own size is known.
  int want_x = cx, want_y = cy;
  if (!want_x || !want_y) {
    int system = system_icon_size();
    if (!want_x) want_x = system;
    if (!want_y) want_y = system;
  }
  const IconEntry& entry = (*group.value)[choose_icon(*group.value, want_x, want_y, kScreenBitsPerPixel)];
  LPCWSTR image_name = MAKEINTRESOURCEW(entry.id);
  SetLastError(0);
  auto image_bytes = lookup(cursor ? RT_CURSOR : RT_ICON, image_name);
  if (!image_bytes) {
    fail(ERROR_RESOURCE_NAME_NOT_FOUND, std::string(who) + ": " + kind + " " + resource_name(name) + " names image " +
                                            resource_name(image_name) + ", which is missing");
    return nullptr;
  }
  std::span<const uint8_t> data = *image_bytes;
  POINT hotspot{0, 0};
  if (cursor) {
    // A cursor image starts with its hot spot.
    if (data.size() < 4) {
      fail(ERROR_BAD_FORMAT, std::string(who) + ": cursor image " + resource_name(image_name) + " is cut off");
      return nullptr;
    }
    // Two little-endian 16-bit values: bytes 5, 0, 10, 0 give the point (5, 10).
    hotspot = POINT{LONG(data[0] | data[1] << 8), LONG(data[2] | data[3] << 8)};
    data = data.subspan(4);
  }
  Parsed<Image> parsed = parse_icon_image(data);
  if (!parsed.value) {
    fail(ERROR_BAD_FORMAT, std::string(who) + ": image " + resource_name(image_name) + " of " + kind + " " +
                               resource_name(name) + ": " + parsed.error);
    return nullptr;
  }
  Image& img = *parsed.value;
  // With both sizes zero, a 48-pixel image chosen for a 32-pixel system size stays at 48, but
  // LR_DEFAULTSIZE scales it to 32. If just one size is given, the other follows the same choice.
  bool own_size = (!cx || !cy) && !(flags & LR_DEFAULTSIZE);
  int w = cx ? cx : own_size ? img.width : want_x;
  int h = cy ? cy : own_size ? img.height : want_y;
  if (w != img.width || h != img.height) {
    // Must come before the scaling, which replaces the old width and height. A hot spot at 8 in a
    // 32-pixel image moves to 12 at 48 pixels.
    hotspot = POINT{LONG(hotspot.x * w / img.width), LONG(hotspot.y * h / img.height)};
    img = scale_image(img, w, h);
  }
  if (flags & LR_MONOCHROME) {
    // Black and white through the mask: a half-transparent pixel or clearer shows what is behind.
    for (size_t i = 0; i < img.pixels.size(); ++i) {
      uint32_t p = img.pixels[i];
      if (img.has_alpha && (p >> 24) < 128) img.mask[i] = 1;
      // Masked pixels must be black, since drawing XORs the colour over the kept destination and
      // any other value would change it.
      img.pixels[i] = img.mask[i] ? kBlack : to_mono(p & 0xFFFFFF);
    }
    // Makes draw_icon use the mask just updated instead of blending by alpha.
    img.has_alpha = false;
  }
  // Uses the final size, so the centre is right after scaling too.
  if (!cursor) hotspot = POINT{w / 2, h / 2};
  return make_icon(std::move(img), !cursor, hotspot);
}

}  // namespace ce::gdi
