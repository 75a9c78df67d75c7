/*
 * Cuts strips of pixels into images of one size and renders a stored image back into pixels, with
 * its mask, a background or a blend applied. Adding and replacing both go through the same cut, so
 * each stored image has the full size and, in a masked list, one transparency entry per pixel.
 * Rendering relies on that when it indexes an image by the list's width. Locking is left to the
 * caller.
 */
#include "commctrl/image_list_model.h"

#include <algorithm>

namespace ce::commctrl {

// The caller makes sure that left + cx_ fits in the strip's width. Rows that a lower strip lacks
// stay black, and transparent in a masked list: for 16-high images a strip of 12 leaves rows 12 to
// 15 so.
ImagePixels ImageListModel::cut(const ImagePixels& strip, int left) const {
  ImagePixels out;
  out.width = cx_;
  out.height = cy_;
  out.colour.assign(size_t(cx_) * size_t(cy_), 0);
  if (masked_) out.transparent.assign(out.colour.size(), 1);
  int rows = std::min(cy_, strip.height);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cx_; ++x) {
      size_t from = size_t(y) * size_t(strip.width) + size_t(left + x), to = size_t(y) * size_t(cx_) + size_t(x);
      bool clear = !strip.transparent.empty() && strip.transparent[from];
      if (masked_) out.transparent[to] = clear;
      // A transparent pixel keeps no colour, so that a list drawn without its mask shows black
      // there, as a masked bitmap's image part does.
      out.colour[to] = masked_ && clear ? 0 : strip.colour[from];
    }
  return out;
}

int ImageListModel::add(const ImagePixels& strip) {
  // Only whole images count: a strip 50 wide at cx_ 16 gives three, cut at 0, 16 and 32, and its
  // last two columns are dropped.
  int n = strip.width / cx_;
  if (n <= 0 || strip.height <= 0) return -1;
  int first = count();
  for (int k = 0; k < n; ++k) images_.push_back(cut(strip, k * cx_));
  return first;
}

bool ImageListModel::replace(int i, const ImagePixels& strip) {
  if (i < 0 || i >= count() || strip.width < cx_ || strip.height <= 0) return false;
  images_[size_t(i)] = cut(strip, 0);
  return true;
}

bool ImageListModel::remove(int i) {
  // Index -1 empties the list.
  if (i == -1) {
    images_.clear();
    return true;
  }
  if (i < 0 || i >= count()) return false;
  images_.erase(images_.begin() + i);
  return true;
}

void ImageListModel::resize(int cx, int cy) {
  cx_ = cx;
  cy_ = cy;
  // The stored images have the old size and would be indexed wrongly with the new width.
  images_.clear();
}

bool ImageListModel::swap(int a, int b) {
  if (a < 0 || b < 0 || a >= count() || b >= count()) return false;
  std::swap(images_[size_t(a)], images_[size_t(b)]);
  return true;
}

const ImagePixels* ImageListModel::image(int i) const {
  return i >= 0 && i < count() ? &images_[size_t(i)] : nullptr;
}

namespace {

uint32_t mix(uint32_t a, uint32_t b, int percent_b) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int ca = int(a >> shift & 0xFF), cb = int(b >> shift & 0xFF);
    // Adding 50 rounds to nearest: 0 and 255 mixed at 50 percent give 128.
    out |= uint32_t((ca * (100 - percent_b) + cb * percent_b + 50) / 100) << shift;
  }
  return out;
}

}  // namespace

ImagePixels ImageListModel::render(int i, const Render& how) const {
  ImagePixels out;
  const ImagePixels* img = image(i);
  if (!img) return out;
  // A smaller size crops from the top left and does not scale; a larger one is held to the image's
  // size.
  out.width = how.w > 0 ? std::min(how.w, cx_) : cx_;
  out.height = how.h > 0 ? std::min(how.h, cy_) : cy_;
  size_t n = size_t(out.width) * size_t(out.height);
  out.colour.resize(n);
  // The result needs a mask only if transparent pixels are still undecided, neither filled with a
  // background nor drawn as the mask itself.
  bool keeps_mask = masked_ && how.background < 0 && !how.mask_only;
  if (keeps_mask) out.transparent.resize(n);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      size_t from = size_t(y) * size_t(cx_) + size_t(x), to = size_t(y) * size_t(out.width) + size_t(x);
      bool clear = masked_ && img->transparent[from];
      uint32_t c;
      if (how.mask_only) {
        c = clear ? 0xFFFFFF : 0;
      } else if (clear && how.background >= 0) {
        c = uint32_t(how.background);
      } else {
        c = img->colour[from];
        // Only opaque pixels are blended, so the highlight follows the image's shape.
        if (!clear && how.blend_percent > 0) c = mix(c, how.blend, how.blend_percent);
      }
      out.colour[to] = c;
      if (keeps_mask) out.transparent[to] = clear;
    }
  return out;
}

}  // namespace ce::commctrl
