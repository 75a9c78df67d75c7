// An image list's images as pixels: a row of equally sized images, each with its colours and,
// in a masked list, which of its pixels are transparent. Pure: the drawing calls read bitmaps
// into it and blit what it renders.
#pragma once

#include <cstdint>
#include <vector>

namespace ce::commctrl {

// Pixels are 0x00RRGGBB, row by row from the top.
struct ImagePixels {
  int width = 0, height = 0;
  std::vector<uint32_t> colour;
  std::vector<uint8_t> transparent;  // one per pixel; empty when every pixel is opaque
};

class ImageListModel {
 public:
  ImageListModel(int cx, int cy, bool masked) : cx_(cx), cy_(cy), masked_(masked) {}

  int cx() const { return cx_; }
  int cy() const { return cy_; }
  bool masked() const { return masked_; }
  int count() const { return int(images_.size()); }

  // Cuts `strip` into images of the list's width from the left (a narrower remainder is left
  // out) and appends them; rows below the list's height are left out, missing rows are
  // transparent in a masked list and black otherwise. Returns the index of the first new image,
  // or -1 when the strip holds no whole image.
  int add(const ImagePixels& strip);
  // Replaces image i with the first image of `strip`; false when i or the strip is out of range.
  bool replace(int i, const ImagePixels& strip);
  // Removes image i (the later ones move down), or all of them for -1; false when i is out of
  // range.
  bool remove(int i);
  // New size: the images are dropped.
  void resize(int cx, int cy);
  // Swaps images a and b in place.
  bool swap(int a, int b);

  const ImagePixels* image(int i) const;

  // What drawing image i puts down, cropped to w x h (0 for the whole width or height):
  // `background` (0x00RRGGBB, or -1 for none) fills transparent pixels and then they are
  // opaque; `blend_percent` of `blend` mixes into the opaque ones (selected or focused
  // images); `mask_only` gives the mask itself (black opaque, white transparent).
  struct Render {
    int w = 0, h = 0;
    int64_t background = -1;
    int blend_percent = 0;
    uint32_t blend = 0;
    bool mask_only = false;
  };
  ImagePixels render(int i, const Render& how) const;

 private:
  ImagePixels cut(const ImagePixels& strip, int left) const;

  int cx_, cy_;
  bool masked_;
  std::vector<ImagePixels> images_;
};

}  // namespace ce::commctrl
