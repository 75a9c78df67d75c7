// LoadBitmapW, LoadIconW, LoadImageW and the icon functions.
#include <algorithm>
#include <map>
#include <new>
#include <memory>
#include <tuple>

#include "coredll/gdi/bitmap.h"
#include "base/ascii.h"
#include "coredll/gdi/dc.h"
#include "coredll/gdi/errors.h"
#include "coredll/gdi/icon.h"
#include "coredll/gdi/loaders.h"
#include "coredll/gdi/raster.h"
#include "coredll/gdi/syscolors.h"
#include "coredll/gdi/system_icons.h"
#include "base/utf.h"

using namespace ce::gdi;

namespace {

// The platform's application icon: a small window with a dark title bar, on a clear background.
HICON application_icon(int size) {
  Image img;
  img.width = img.height = size;
  img.pixels.assign(size_t(size) * size_t(size), 0);
  // Everything starts masked and black, which draws as nothing; the loop clears the mask only
  // inside the margin.
  img.mask.assign(img.pixels.size(), 1);
  // At size 32 the margin is 2 and the bar 8, so the window covers rows 2 to 29 and the title bar
  // ends at row 9. The minimum of 2 leaves a coloured row under the top edge at tiny sizes.
  int margin = size / 16, bar = std::max(2, size / 4);
  for (int y = margin; y < size - margin; ++y)
    for (int x = margin; x < size - margin; ++x) {
      bool edge = x == margin || y == margin || x == size - margin - 1 || y == size - margin - 1;
      uint32_t p = edge ? 0x000000 : y < margin + bar ? 0x00009C : 0xFFFFFF;
      img.pixels[size_t(y) * size_t(size) + size_t(x)] = p;
      img.mask[size_t(y) * size_t(size) + size_t(x)] = 0;
    }
  return make_icon(std::move(img), true, POINT{size / 2, size / 2});
}

// Icons loaded with LR_SHARED, by module, name, kind and size.
using SharedKey = std::tuple<HINSTANCE, std::u16string, UINT, int, int>;
// The map holds handles, not objects, so an entry has to be looked up in the handle table before
// it is used.
std::map<SharedKey, HICON>& shared_icons() {
  // Never destroyed: the program's static destructors may still draw shared icons.
  using Map = std::map<SharedKey, HICON>;
  alignas(Map) static unsigned char storage[sizeof(Map)];
  static Map* map = ::new (storage) Map;
  return *map;
}

// Builds one text key for both forms of name: the integer id 101 becomes "#101", and string names
// are upper-cased so that spellings differing only in ASCII case share an entry.
std::u16string name_key(LPCWSTR name) {
  if (IS_INTRESOURCE(name)) return u"#" + ce::to_utf16(std::to_string(reinterpret_cast<uintptr_t>(name)));
  return ce::ascii_uppered(ce::view16(name));
}

// Chooses where an icon or cursor comes from: the shared cache, the drawn application icon, the
// system resources or the module's own. The caller must hold the lock.
HICON load_icon_image(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags, const char* who) {
  if (flags & LR_LOADFROMFILE) {
    fail(ERROR_NOT_SUPPORTED, std::string(who) + ": images are loaded from resources, not files");
    return nullptr;
  }
  if (flags & LR_SHARED) {
    auto& cache = shared_icons();
    // The size is keyed as requested, so 0 and the explicit size it resolves to are separate
    // entries.
    SharedKey key{instance, name_key(name), type, cx, cy};
    auto it = cache.find(key);
    // The cached handle counts only while it still names a live icon; otherwise the icon is loaded
    // again and the entry replaced.
    if (it != cache.end() && find_as<Icon>(it->second)) return it->second;
    // Clearing LR_SHARED makes the inner call do the real loading, so the recursion is one level
    // deep. A failed load is not cached and will be tried again.
    HICON h = load_icon_image(instance, name, type, cx, cy, flags & ~LR_SHARED, who);
    if (h) {
      // This mark is what makes DestroyIcon leave the icon in the table, keeping the cached handle
      // usable.
      find_as<Icon>(h)->shared = true;
      cache[key] = h;
    }
    return h;
  }
  // This icon is square: cx alone sets its size and cy is ignored.
  if (!instance && type == IMAGE_ICON && IS_INTRESOURCE(name) && name == IDI_APPLICATION)
    return application_icon(cx ? cx : system_icon_size());
  if (!instance && type == IMAGE_ICON && is_system_icon(name))
    return load_icon(system_resources(), name, type, cx, cy, flags, who);
  return load_icon(module_resources(instance), name, type, cx, cy, flags, who);
}

// Makes a new bitmap from one half of an icon: the mask as black and white, or the colours.
// Without alpha the top byte is cleared.
HBITMAP bitmap_of_icon(const Image& img, bool mask) {
  std::vector<uint32_t> pixels(img.pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = mask ? (img.mask[i] ? kWhite : kBlack) : img.pixels[i] & 0xFFFFFF;
  if (mask || !img.has_alpha)
    return static_cast<HBITMAP>(insert(bitmap_from_pixels(img.width, img.height, pixels.data(), mask)));
  // Alpha survives in a 32-bit DIB section.
  BITMAPINFO bmi{};
  // The negative height asks for a top-down DIB, the row order of the image's pixels.
  bmi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), img.width, -img.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::string error;
  std::unique_ptr<Bitmap> b = Bitmap::dib_section(bmi, &error);
  if (!b) return nullptr;
  PixelView v = b->pixels();
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) v.at(x, y) = img.pixels[size_t(y) * size_t(img.width) + size_t(x)];
  return static_cast<HBITMAP>(insert(std::move(b)));
}

}  // namespace

extern "C" {

HBITMAP WINAPI LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
  auto guard = lock();
  return load_bitmap(module_resources(instance), name, 0, 0, 0, "LoadBitmapW");
}

HICON WINAPI LoadIconW(HINSTANCE instance, LPCWSTR name) {
  auto guard = lock();
  int size = system_icon_size();
  // Repeated calls return the same handle, because the request is shared and always at the system
  // size.
  return load_icon_image(instance, name, IMAGE_ICON, size, size, LR_SHARED, "LoadIconW");
}

HANDLE WINAPI LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  auto guard = lock();
  switch (type) {
    case IMAGE_BITMAP:
      if (flags & LR_LOADFROMFILE) {
        fail(ERROR_NOT_SUPPORTED, "LoadImageW: images are loaded from resources, not files");
        return nullptr;
      }
      return load_bitmap(module_resources(instance), name, cx, cy, flags, "LoadImageW");
    case IMAGE_ICON:
    case IMAGE_CURSOR:
      return load_icon_image(instance, name, type, cx, cy, flags, "LoadImageW");
    default:
      fail(ERROR_INVALID_PARAMETER, "LoadImageW: unknown image type " + std::to_string(type));
      return nullptr;
  }
}

BOOL WINAPI DrawIconEx(HDC hdc, int x, int y, HICON hicon, int cx, int cy, UINT, HBRUSH flicker_free, UINT flags) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc) return FALSE;
  Icon* icon = find_as<Icon>(hicon);
  if (!icon) {
    fail_quietly(ERROR_INVALID_ICON_HANDLE);
    return FALSE;
  }
  // DI_NORMAL is DI_MASK and DI_IMAGE together, so either one alone passes this test.
  if (!(flags & DI_NORMAL)) {
    fail_quietly(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Each zero dimension is settled separately: a 48 x 48 icon with cx 0 and cy 16 is drawn 48 x 16
  // unless DI_DEFAULTSIZE is set.
  int w = cx ? cx : (flags & DI_DEFAULTSIZE) ? system_icon_size() : icon->image.width;
  int h = cy ? cy : (flags & DI_DEFAULTSIZE) ? system_icon_size() : icon->image.height;
  Canvas c = dc->canvas();
  if (flicker_free) {
    // Drawn over the brush, as if composed off screen first.
    Brush* brush = user_brush(flicker_free);
    // The brush is checked before any drawing, so a refused one leaves the destination untouched.
    if (!brush) return FALSE;
    fill_rect(c, RECT{x, y, x + w, y + h}, paint_of(brush));
  }
  draw_icon(c, *icon, x, y, w, h, flags);
  return TRUE;
}

BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON hicon) {
  return DrawIconEx(hdc, x, y, hicon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

BOOL WINAPI DestroyIcon(HICON hicon) {
  auto guard = lock();
  Icon* icon = find_as<Icon>(hicon);
  if (!icon) {
    fail_quietly(ERROR_INVALID_ICON_HANDLE);
    return FALSE;
  }
  // Dropping the returned pointer destroys the icon. A shared icon is kept, yet the call still
  // succeeds.
  if (!icon->shared) remove(hicon);
  return TRUE;
}

// Copies the pixels out of the caller's bitmaps, which stay in the table and remain the caller's
// to delete.
HICON WINAPI CreateIconIndirect(PICONINFO info) {
  auto guard = lock();
  if (!info) {
    fail_quietly(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Bitmap* mask = find_as<Bitmap>(info->hbmMask);
  Bitmap* colour = info->hbmColor ? find_as<Bitmap>(info->hbmColor) : nullptr;
  if (!mask || (info->hbmColor && !colour)) return nullptr;
  int w = colour ? colour->width() : mask->width();
  // Without a colour bitmap the mask holds two images, the AND mask above the XOR image: a 32 x 64
  // mask makes a 32 x 32 icon.
  int h = colour ? colour->height() : mask->height() / 2;
  // The loops below read the mask up to row h - 1, or 2h - 1 without a colour bitmap, so it must
  // reach that far. A larger mask is accepted and its excess ignored.
  if (w <= 0 || h <= 0 || mask->width() < w || mask->height() < (colour ? h : 2 * h)) {
    fail(ERROR_INVALID_PARAMETER, "CreateIconIndirect: the mask bitmap does not cover the image");
    return nullptr;
  }
  Image img;
  img.width = w, img.height = h, img.bit_count = colour ? colour->bits_per_pixel() : 1;
  img.pixels.resize(size_t(w) * size_t(h));
  img.mask.resize(img.pixels.size());
  PixelView m = mask->pixels();
  PixelView c = colour ? colour->pixels() : m;
  bool alpha = false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t i = size_t(y) * size_t(w) + size_t(x);
      img.mask[i] = (m.at(x, y) & 0xFFFFFF) != 0;
      uint32_t p = colour ? c.at(x, y) : (m.at(x, y + h) & 0xFFFFFF);
      // Alpha counts only when some pixel has a non-zero top byte. A 32-bit bitmap that leaves
      // that byte at zero throughout would otherwise blend to nothing.
      if (colour && colour->is_dib() && colour->bits_per_pixel() == 32) alpha |= (p >> 24) != 0;
      img.pixels[i] = p;
    }
  img.has_alpha = alpha;
  if (!alpha)
    for (uint32_t& p : img.pixels) p &= 0xFFFFFF;
  // Icons get their centre as hot spot, whatever the caller passed; only cursors use the given
  // values.
  POINT hotspot = info->fIcon ? POINT{w / 2, h / 2} : POINT{LONG(info->xHotspot), LONG(info->yHotspot)};
  return make_icon(std::move(img), info->fIcon != 0, hotspot);
}

BOOL WINAPI GetIconInfo(HICON hicon, PICONINFO info) {
  auto guard = lock();
  Icon* icon = find_as<Icon>(hicon);
  if (!icon) {
    fail_quietly(ERROR_INVALID_ICON_HANDLE);
    return FALSE;
  }
  if (!info) {
    fail_quietly(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->fIcon = icon->is_icon;
  info->xHotspot = DWORD(icon->hotspot.x);
  info->yHotspot = DWORD(icon->hotspot.y);
  // Both bitmaps are new on each call and belong to the caller. The mask is always single height,
  // even for an icon created from a double-height mask, whose XOR half comes back as the colour
  // bitmap.
  info->hbmMask = bitmap_of_icon(icon->image, true);
  info->hbmColor = bitmap_of_icon(icon->image, false);
  return info->hbmMask && info->hbmColor;
}

}  // extern "C"
