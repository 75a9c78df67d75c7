// Image lists: images of one size kept as pixels (image_list_model.h), read from bitmaps and
// icons and drawn through GDI. A handle is the list's address, valid until ImageList_Destroy;
// every call checks it against the lists this process holds.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "commctrl/image_list_model.h"

// What an HIMAGELIST points to. A background of CLR_NONE means that the transparent pixels are not
// filled when the list is drawn.
struct _IMAGELIST {
  ce::commctrl::ImageListModel model;
  COLORREF background = CLR_NONE;
};

namespace ce::commctrl {
namespace {

// One mutex guards both the map and the contents of the lists in it.
struct Lists {
  std::mutex mutex;
  std::unordered_map<HIMAGELIST, std::unique_ptr<_IMAGELIST>> all;
};

// Built on first use, so it is ready even for a call made while other static objects are being
// constructed.
Lists& lists() {
  static Lists l;
  return l;
}

// The list behind a handle, with the lists' lock held while it is used.
struct Held {
  std::unique_lock<std::mutex> lock;
  _IMAGELIST* list = nullptr;
  explicit operator bool() const { return list != nullptr; }
  _IMAGELIST* operator->() const { return list; }
};

// The lock lasts as long as the returned Held, also when the handle is unknown and `list` is null.
// The mutex is not recursive, so code that keeps a Held must not call another ImageList_* function
// or hold() again.
Held hold(HIMAGELIST himl) {
  Held h{std::unique_lock(lists().mutex)};
  auto it = lists().all.find(himl);
  if (it == lists().all.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return h;
  }
  h.list = it->second.get();
  return h;
}

// A COLORREF has red in its low byte, a DIB pixel has blue there: RGB(255, 128, 0) is 0x0080FF and
// becomes 0xFF8000.
uint32_t to_pixel(COLORREF c) { return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c); }

// A top-down 32-bit DIB section of w x h and its pixels (0x00RRGGBB), selected into a memory DC.
class Canvas {
 public:
  Canvas(int w, int h) : dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // A negative height puts the top row first. Rows of 32-bit pixels have no padding, so pixel
    // (x, y) is at y * w + x.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels_ = static_cast<uint32_t*>(bits);
    if (dc_ && bitmap_) old_ = SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    // The bitmap must leave the DC before it is deleted, as GDI does not delete one that is still
    // selected.
    if (old_) SelectObject(dc_, old_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
  }
  // A copy would release the same GDI handles a second time.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // old_ is set only when both the DC and the bitmap exist, so this covers every step of the
  // constructor.
  bool ok() const { return old_ != nullptr && pixels_ != nullptr; }
  HDC dc() const { return dc_; }
  uint32_t* pixels() const { return pixels_; }

 private:
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint32_t* pixels_ = nullptr;
};

// Also serves as the check that a handle is a bitmap: GetObjectW fills a whole BITMAP only for
// one.
bool bitmap_size(HBITMAP bm, int& w, int& h) {
  BITMAP info{};
  if (!bm || GetObjectW(bm, sizeof info, &info) != int(sizeof info) || info.bmWidth <= 0 || info.bmHeight <= 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  w = int(info.bmWidth);
  h = int(info.bmHeight);
  return true;
}

// A bitmap's pixels as the screen shows them: a monochrome one black and white.
bool read_bitmap(HBITMAP bm, ImagePixels& out) {
  int w = 0, h = 0;
  if (!bitmap_size(bm, w, h)) return false;
  Canvas canvas(w, h);
  HDC src = CreateCompatibleDC(nullptr);
  // Selecting fails for a bitmap that is already selected into another DC; the read then fails
  // too.
  HGDIOBJ old = src ? SelectObject(src, bm) : nullptr;
  // The copy into a 32-bit canvas converts whatever colour depth the source has.
  bool ok = canvas.ok() && old && BitBlt(canvas.dc(), 0, 0, w, h, src, 0, 0, SRCCOPY);
  if (old) SelectObject(src, old);
  if (src) DeleteDC(src);
  if (!ok) return false;
  out.width = w;
  out.height = h;
  out.colour.assign(canvas.pixels(), canvas.pixels() + size_t(w) * size_t(h));
  // The top byte is cleared so that pixels compare equal to the values to_pixel gives.
  for (uint32_t& p : out.colour) p &= 0xFFFFFF;
  return true;
}

// An image and its mask bitmap (white marks transparent pixels); no mask, every pixel opaque.
bool read_masked(HBITMAP image, HBITMAP mask, ImagePixels& out) {
  if (!read_bitmap(image, out)) return false;
  if (!mask) return true;
  ImagePixels m;
  if (!read_bitmap(mask, m)) return false;
  // Starts out opaque, so the part of the image that a smaller mask does not cover stays opaque:
  // with a 32 x 16 image and a 16 x 16 mask, columns 16 to 31.
  out.transparent.assign(out.colour.size(), 0);
  for (int y = 0; y < std::min(out.height, m.height); ++y)
    for (int x = 0; x < std::min(out.width, m.width); ++x)
      out.transparent[size_t(y) * size_t(out.width) + size_t(x)] = m.colour[size_t(y) * size_t(m.width) + size_t(x)] != 0;
  return true;
}

// An icon drawn at the list's size over black and over white: where the two differ by more
// than half, the icon lets the background through.
bool read_icon(HICON icon, int cx, int cy, ImagePixels& out) {
  // Two canvases, since a single drawing cannot tell a black icon pixel from a see-through one
  // over black.
  Canvas black(cx, cy), white(cx, cy);
  if (!black.ok() || !white.ok()) return false;
  std::fill(white.pixels(), white.pixels() + size_t(cx) * size_t(cy), 0xFFFFFFu);
  std::fill(black.pixels(), black.pixels() + size_t(cx) * size_t(cy), 0u);
  if (!DrawIconEx(black.dc(), 0, 0, icon, cx, cy, 0, nullptr, DI_NORMAL) ||
      !DrawIconEx(white.dc(), 0, 0, icon, cx, cy, 0, nullptr, DI_NORMAL))
    return false;
  out.width = cx;
  out.height = cy;
  size_t n = size_t(cx) * size_t(cy);
  out.colour.resize(n);
  out.transparent.resize(n);
  for (size_t i = 0; i < n; ++i) {
    uint32_t b = black.pixels()[i] & 0xFFFFFF, w = white.pixels()[i] & 0xFFFFFF;
    int difference = 0;
    // Summed over three channels, the difference is 0 for an opaque pixel and 765 for a fully
    // clear one; above 381 the pixel counts as transparent. One that is 40% opaque differs by
    // about 459 and is therefore dropped.
    for (int shift = 0; shift <= 16; shift += 8) difference += int(w >> shift & 0xFF) - int(b >> shift & 0xFF);
    out.transparent[i] = difference > 3 * 127;
    // The drawing over black supplies the colour, so fully clear pixels are stored as 0.
    out.colour[i] = b;
  }
  return true;
}

// Puts rendered pixels down at (x, y): opaque ones copied, transparent ones left as they are
// (the mask ANDed in, then the image ORed over it).
bool put(HDC dst, int x, int y, const ImagePixels& img) {
  size_t n = size_t(img.width) * size_t(img.height);
  Canvas image(img.width, img.height);
  if (!image.ok()) return false;
  std::copy(img.colour.begin(), img.colour.end(), image.pixels());
  // Without a mask the image is a plain rectangle and one copy is enough.
  if (img.transparent.empty()) return BitBlt(dst, x, y, img.width, img.height, image.dc(), 0, 0, SRCCOPY);
  Canvas mask(img.width, img.height);
  if (!mask.ok()) return false;
  for (size_t i = 0; i < n; ++i) {
    mask.pixels()[i] = img.transparent[i] ? 0xFFFFFF : 0;
    // The colour must be 0 here, or the OR below would tint the background that shows through.
    if (img.transparent[i]) image.pixels()[i] = 0;
  }
  // The AND comes first: white in the mask keeps the target pixel, black clears it for the image.
  // If it fails, the OR is not tried.
  return BitBlt(dst, x, y, img.width, img.height, mask.dc(), 0, 0, SRCAND) &&
         BitBlt(dst, x, y, img.width, img.height, image.dc(), 0, 0, SRCPAINT);
}

}  // namespace
}  // namespace ce::commctrl

using namespace ce::commctrl;

extern "C" {

// Of the flags only ILC_MASK has an effect. cInitial and cGrow are checked but reserve nothing,
// because the model grows as images are added.
HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow) {
  if (cx <= 0 || cy <= 0 || cInitial < 0 || cGrow < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto list = std::make_unique<_IMAGELIST>(_IMAGELIST{ImageListModel(cx, cy, (flags & ILC_MASK) != 0)});
  // Taken before the move; moving the unique_ptr does not move the list, so the address stays its
  // handle.
  HIMAGELIST handle = list.get();
  std::lock_guard lock(lists().mutex);
  lists().all.emplace(handle, std::move(list));
  return handle;
}

BOOL WINAPI ImageList_Destroy(HIMAGELIST himl) {
  std::unique_ptr<_IMAGELIST> gone;  // freed after the lock is let go
  std::lock_guard lock(lists().mutex);
  auto it = lists().all.find(himl);
  if (it == lists().all.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  gone = std::move(it->second);
  lists().all.erase(it);
  return TRUE;
}

int WINAPI ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask) {
  ImagePixels strip;
  // The bitmap is read before the lock is taken, so other threads do not wait on GDI work.
  if (!read_masked(hbmImage, hbmMask, strip)) return -1;
  Held list = hold(himl);
  if (!list) return -1;
  int first = list->model.add(strip);
  if (first < 0) SetLastError(ERROR_INVALID_PARAMETER);
  return first;
}

int WINAPI ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask) {
  ImagePixels strip;
  if (!read_bitmap(hbmImage, strip)) return -1;
  // With CLR_NONE there is no key colour, `transparent` stays empty and every pixel counts as
  // opaque.
  if (crMask != CLR_NONE) {
    uint32_t key = to_pixel(crMask);
    strip.transparent.resize(strip.colour.size());
    for (size_t i = 0; i < strip.colour.size(); ++i) strip.transparent[i] = strip.colour[i] == key;
  }
  Held list = hold(himl);
  if (!list) return -1;
  int first = list->model.add(strip);
  if (first < 0) SetLastError(ERROR_INVALID_PARAMETER);
  return first;
}

BOOL WINAPI ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask) {
  ImagePixels strip;
  if (!read_masked(hbmImage, hbmMask, strip)) return FALSE;
  Held list = hold(himl);
  if (!list) return FALSE;
  if (list->model.replace(i, strip)) return TRUE;
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

int WINAPI ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon) {
  int cx = 0, cy = 0;
  // The size is needed to draw the icon. This call lets go of the lock before returning, so the
  // drawing runs without it and hold() below can take it again.
  if (!ImageList_GetIconSize(himl, &cx, &cy)) return -1;
  ImagePixels image;
  if (!hicon || !read_icon(hicon, cx, cy, image)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  Held list = hold(himl);
  if (!list) return -1;
  // Index -1 appends the icon and returns its new index; any other index must name an existing
  // image.
  if (i == -1) return list->model.add(image);
  if (list->model.replace(i, image)) return i;
  SetLastError(ERROR_INVALID_PARAMETER);
  return -1;
}

BOOL WINAPI ImageList_Remove(HIMAGELIST himl, int i) {
  Held list = hold(himl);
  if (!list) return FALSE;
  if (list->model.remove(i)) return TRUE;
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

int WINAPI ImageList_GetImageCount(HIMAGELIST himl) {
  Held list = hold(himl);
  // An unknown handle gives 0, the same as an empty list; only the last error tells them apart.
  return list ? list->model.count() : 0;
}

BOOL WINAPI ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
  Held list = hold(himl);
  if (!list) return FALSE;
  if (!cx || !cy) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *cx = list->model.cx();
  *cy = list->model.cy();
  return TRUE;
}

// Changing the size empties the list, even when the new size equals the old one.
BOOL WINAPI ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy) {
  Held list = hold(himl);
  if (!list) return FALSE;
  if (cx <= 0 || cy <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  list->model.resize(cx, cy);
  return TRUE;
}

// Returns the previous colour. CLR_NONE may mean either that none was set or that the handle is
// unknown.
COLORREF WINAPI ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk) {
  Held list = hold(himl);
  if (!list) return CLR_NONE;
  COLORREF old = list->background;
  list->background = clrBk;
  return old;
}

COLORREF WINAPI ImageList_GetBkColor(HIMAGELIST himl) {
  Held list = hold(himl);
  return list ? list->background : CLR_NONE;
}

BOOL WINAPI ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle) {
  // A width and height of 0 draw the whole image; CLR_DEFAULT selects the list's own background
  // and the system highlight as blend colour.
  return ImageList_DrawEx(himl, i, hdcDst, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, fStyle);
}

BOOL WINAPI ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy, COLORREF rgbBk,
                             COLORREF rgbFg, UINT fStyle) {
  // Rendered into a local copy inside the block, so that the lock is free again before put() draws
  // on the caller's DC.
  ImagePixels pixels;
  {
    Held list = hold(himl);
    if (!list) return FALSE;
    if (!list->model.image(i)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    ImageListModel::Render how;
    how.w = dx;
    how.h = dy;
    // On a list with a white background, CLR_DEFAULT fills transparent pixels with white.
    // ILD_TRANSPARENT turns that into CLR_NONE, and the target shows through instead. ILD_IMAGE is
    // tested first and wins over both.
    COLORREF bk = rgbBk == CLR_DEFAULT ? list->background : rgbBk;
    if (fStyle & ILD_IMAGE) bk = RGB(0, 0, 0);  // the image part alone: no mask
    else if (fStyle & ILD_TRANSPARENT) bk = CLR_NONE;
    if (bk != CLR_NONE) how.background = to_pixel(bk);
    how.mask_only = (fStyle & ILD_MASK) != 0;
    // With both blend flags given, 50 percent wins.
    how.blend_percent = (fStyle & ILD_BLEND50) ? 50 : (fStyle & ILD_BLEND25) ? 25 : 0;
    how.blend = to_pixel(rgbFg == CLR_DEFAULT || rgbFg == CLR_NONE ? GetSysColor(COLOR_HIGHLIGHT) : rgbFg);
    pixels = list->model.render(i, how);
  }
  return put(hdcDst, x, y, pixels);
}

HIMAGELIST WINAPI ImageList_LoadImageW(HINSTANCE hi, LPCWSTR lpbmp, int cx, int cGrow, COLORREF crMask, UINT uType,
                                       UINT uFlags) {
  if (uType != IMAGE_BITMAP) {
    SetLastError(ERROR_NOT_SUPPORTED);  // image lists are loaded from bitmaps
    return nullptr;
  }
  auto bitmap = static_cast<HBITMAP>(LoadImageW(hi, lpbmp, IMAGE_BITMAP, 0, 0, uFlags));
  if (!bitmap) return nullptr;
  int w = 0, h = 0;
  HIMAGELIST list = nullptr;
  if (bitmap_size(bitmap, w, h) && cx > 0 && cx <= w) {
    // The bitmap's height becomes the image height, and its width is split into whole images: 100
    // pixels at cx 16 give 6.
    list = ImageList_Create(cx, h, ILC_COLOR | (crMask != CLR_NONE ? ILC_MASK : 0), w / cx, cGrow);
    if (list && ImageList_AddMasked(list, bitmap, crMask) < 0) {
      // A list whose images could not be added is destroyed, so the caller gets either a filled
      // list or null.
      ImageList_Destroy(list);
      list = nullptr;
    }
  } else if (cx <= 0 || cx > w) {
    SetLastError(ERROR_INVALID_PARAMETER);
  }
  // The list holds copies of the pixels, so the bitmap is no longer needed whether or not loading
  // worked.
  DeleteObject(bitmap);
  return list;
}

}  // extern "C"
