// BitBlt, StretchBlt, PatBlt, and TransparentImage (a stretched copy that leaves the pixels of
// one source colour out).
//
// Stretching picks, for each destination pixel, the source pixel under its centre (nearest
// pixel, no blending), so a copy of equal sizes is exact. A negative width or height counts
// from the given corner backwards (x + w + 1 .. x), and opposite signs of source and destination
// mirror the image. Source pixels outside the source bitmap do not exist: the destination
// pixels they would cover are left as they are.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "coredll/gdi/dc.h"
#include "coredll/gdi/errors.h"
#include "coredll/gdi/raster.h"
#include "coredll/gdi/rop.h"

using namespace ce::gdi;

namespace {

// The first pixel and the length of an extent given as a start and a signed size.
struct Extent {
  int first;
  int length;
};
Extent extent(int start, int size) { return size >= 0 ? Extent{start, size} : Extent{start + size + 1, -size}; }

// Index into the source extent for destination index i.
int map_index(int64_t i, int dst_len, int src_len, bool mirror) {
  int j = int(((2 * i + 1) * src_len) / (2 * int64_t{dst_len}));
  return mirror ? src_len - 1 - j : j;
}

struct SourceColours {
  bool to_colour = false;  // a monochrome source on a colour target
  bool to_mono = false;    // a colour source on a monochrome target
  uint32_t text = 0, bk = 0, src_bk = 0;

  uint32_t operator()(uint32_t s) const {
    if (to_colour) return s == kWhite ? bk : text;
    if (to_mono) return (s & 0xFFFFFF) == src_bk ? kWhite : kBlack;
    return s;
  }
};

// With `transparent`, source pixels of that colour (a pixel value) leave the destination as it is.
BOOL blit(HDC hdst, int xd, int yd, int wd, int hd, HDC hsrc, int xs, int ys, int ws, int hs, DWORD rop,
          const uint32_t* transparent = nullptr) {
  Dc* dst = find_as<Dc>(hdst);
  if (!dst) return FALSE;
  uint8_t index = rop_index(rop);
  bool uses_source = rop_uses_source(index);
  Dc* src = nullptr;
  if (uses_source) {
    src = find_as<Dc>(hsrc);
    if (!src) return FALSE;
  }
  if (wd == 0 || hd == 0) return TRUE;
  if (uses_source && (ws == 0 || hs == 0)) {
    fail_quietly(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Extent dx = extent(xd, wd), dy = extent(yd, hd);
  Extent sx = extent(xs, uses_source ? ws : wd), sy = extent(ys, uses_source ? hs : hd);
  bool mirror_x = (wd < 0) != (ws < 0), mirror_y = (hd < 0) != (hs < 0);
  if (!uses_source) mirror_x = mirror_y = false;

  Canvas out = dst->canvas();
  Paint pattern = rop_uses_pattern(index) ? paint_of(find_as<Brush>(dst->state.brush)) : Paint{};

  Canvas in;
  SourceColours colours;
  std::vector<uint32_t> snapshot;
  PixelView source;
  if (uses_source) {
    in = src->source();
    colours.to_colour = in.mono && !out.mono;
    colours.to_mono = !in.mono && out.mono;
    colours.text = to_pixel(dst->state.text_color);
    colours.bk = to_pixel(dst->state.bk_color);
    colours.src_bk = to_pixel(src->state.bk_color);
    source = in.view;
    if (source.pixels == out.view.pixels) {
      // Source and destination share their pixels: read from a copy so that overlapping
      // areas come out as they were before the operation.
      snapshot.resize(size_t(source.width) * size_t(source.height));
      for (int y = 0; y < source.height; ++y)
        std::memcpy(&snapshot[size_t(y) * size_t(source.width)], source.row(y), size_t(source.width) * 4);
      source = PixelView{snapshot.data(), source.width, source.height, source.width};
    }
  }
  bool exact = uses_source && !mirror_x && !mirror_y && sx.length == dx.length && sy.length == dy.length;

  RECT area{dx.first, dy.first, dx.first + dx.length, dy.first + dy.length};
  std::vector<int> columns;
  for (const RECT& clip : out.clip) {
    RECT a = ce::rect_intersect(area, clip);
    if (ce::rect_empty(a)) continue;
    if (uses_source) {
      columns.resize(size_t(a.right - a.left));
      for (int x = a.left; x < a.right; ++x) {
        int j = exact ? x - dx.first : map_index(x - dx.first, dx.length, sx.length, mirror_x);
        columns[size_t(x - a.left)] = sx.first + j + in.dx;
      }
    }
    for (int y = a.top; y < a.bottom; ++y) {
      uint32_t* row = &out.at(a.left, y);
      const uint32_t* src_row = nullptr;
      if (uses_source) {
        int j = exact ? y - dy.first : map_index(y - dy.first, dy.length, sy.length, mirror_y);
        int view_y = sy.first + j + in.dy;
        if (view_y < 0 || view_y >= source.height) continue;
        src_row = source.row(view_y);
      }
      for (int x = a.left; x < a.right; ++x) {
        uint32_t s = 0;
        if (src_row) {
          int view_x = columns[size_t(x - a.left)];
          if (view_x < 0 || view_x >= source.width) continue;
          if (transparent && (src_row[view_x] & 0xFFFFFF) == (*transparent & 0xFFFFFF)) continue;
          s = colours(src_row[view_x]);
        }
        uint32_t p = pattern.none ? 0 : pattern.at(x, y);
        uint32_t& d = row[x - a.left];
        d = apply_rop(index, p, s, d);
      }
    }
  }
  return TRUE;
}

}  // namespace

extern "C" {

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop) {
  auto guard = lock();
  return blit(hdc, x, y, cx, cy, src, x1, y1, cx, cy, rop);
}

BOOL WINAPI StretchBlt(HDC hdc, int xd, int yd, int wd, int hd, HDC src, int xs, int ys, int ws, int hs, DWORD rop) {
  auto guard = lock();
  return blit(hdc, xd, yd, wd, hd, src, xs, ys, ws, hs, rop);
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  auto guard = lock();
  if (rop_uses_source(rop_index(rop))) {
    fail_quietly(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A rectangle given from its other corner covers the same pixels as FillRect would.
  if (w < 0) x += w, w = -w;
  if (h < 0) y += h, h = -h;
  return blit(hdc, x, y, w, h, nullptr, 0, 0, 0, 0, rop);
}

// The source is a device context or a bitmap; sizes must be positive.
BOOL WINAPI TransparentImage(HDC hdcDest, LONG DstX, LONG DstY, LONG DstCx, LONG DstCy, HANDLE hSrc, LONG SrcX,
                             LONG SrcY, LONG SrcCx, LONG SrcCy, COLORREF TransparentColor) {
  auto guard = lock();
  if (DstCx < 0 || DstCy < 0 || SrcCx <= 0 || SrcCy <= 0) {
    fail_quietly(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  uint32_t key = to_pixel(TransparentColor);
  Object* source = find(hSrc);
  if (!source) return FALSE;
  if (source->kind() != Kind::Bitmap)
    return blit(hdcDest, DstX, DstY, DstCx, DstCy, static_cast<HDC>(hSrc), SrcX, SrcY, SrcCx, SrcCy, SRCCOPY, &key);
  HDC memory = CreateCompatibleDC(hdcDest);
  if (!memory) return FALSE;
  HGDIOBJ old = SelectObject(memory, hSrc);
  BOOL ok = old && blit(hdcDest, DstX, DstY, DstCx, DstCy, memory, SrcX, SrcY, SrcCx, SrcCy, SRCCOPY, &key);
  if (old) SelectObject(memory, old);
  DeleteDC(memory);
  return ok;
}

}  // extern "C"
