// The image list's pixels: cutting strips into images, removing and replacing them, and what
// drawing puts down for each way of drawing.
#include "commctrl/image_list_model.h"

#include <gtest/gtest.h>

namespace ce::commctrl {
namespace {

// Colours are 0x00RRGGBB, and K is black.
constexpr uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, K = 0;

// A strip of 2 x 1 images; `clear` marks transparent pixels.
ImagePixels strip(std::vector<uint32_t> colour, std::vector<uint8_t> clear = {}) {
  ImagePixels p;
  p.width = int(colour.size());
  p.height = 1;
  p.colour = std::move(colour);
  p.transparent = std::move(clear);
  return p;
}

TEST(ImageListModel, AddCutsWholeImagesAndReportsTheFirstIndex) {
  ImageListModel list(2, 1, true);
  EXPECT_EQ(list.add(strip({R, R, G, G, B})), 0);  // the fifth column is no whole image
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(list.add(strip({B, B})), 2);
  // One column is less than an image two wide, so nothing is added and the count stays at 3.
  EXPECT_EQ(list.add(strip({R})), -1);
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.image(1)->colour, (std::vector<uint32_t>{G, G}));
  EXPECT_EQ(list.image(3), nullptr);
  EXPECT_EQ(list.image(-1), nullptr);
}

TEST(ImageListModel, ShortStripsAndMasks) {
  // A strip shorter than the list: the missing row is transparent (masked) or black.
  for (bool masked : {true, false}) {
    ImageListModel list(2, 2, masked);
    // The list's images are two rows high but the strip has one, so the last two pixels of each
    // expected vector are the row that had to be filled in.
    ASSERT_EQ(list.add(strip({R, G}, {0, 1})), 0);
    const ImagePixels& img = *list.image(0);
    if (masked) {
      EXPECT_EQ(img.transparent, (std::vector<uint8_t>{0, 1, 1, 1}));
      EXPECT_EQ(img.colour, (std::vector<uint32_t>{R, K, K, K})) << "transparent pixels keep no colour";
    } else {
      EXPECT_TRUE(img.transparent.empty());
      EXPECT_EQ(img.colour, (std::vector<uint32_t>{R, G, K, K})) << "an unmasked list ignores the mask";
    }
  }
}

TEST(ImageListModel, RemoveReplaceSwapAndResize) {
  ImageListModel list(1, 1, false);
  list.add(strip({R, G, B}));
  EXPECT_FALSE(list.remove(3));
  EXPECT_FALSE(list.remove(-2));
  // From here the list goes from R, G, B to G, B, then B, G after the swap and B, R after the
  // replacement.
  EXPECT_TRUE(list.remove(0));
  EXPECT_EQ(list.image(0)->colour[0], G);
  EXPECT_TRUE(list.swap(0, 1));
  EXPECT_EQ(list.image(0)->colour[0], B);
  EXPECT_FALSE(list.swap(0, 2));
  EXPECT_TRUE(list.replace(1, strip({R, B})));  // the first image of the strip
  EXPECT_EQ(list.image(1)->colour[0], R);
  EXPECT_FALSE(list.replace(2, strip({R})));
  // -1 empties the whole list, while -2 above is refused like any index out of range.
  EXPECT_TRUE(list.remove(-1));
  EXPECT_EQ(list.count(), 0);
  list.add(strip({R}));
  // Resizing drops the images already held, since they were cut to the old size.
  list.resize(2, 2);
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.cx(), 2);
}

TEST(ImageListModel, RenderEachWay) {
  ImageListModel list(2, 1, true);
  list.add(strip({0x204060, 0x102030}, {0, 1}));
  using Render = ImageListModel::Render;
  struct Case {
    const char* what;
    Render how;
    std::vector<uint32_t> colour;
    std::vector<uint8_t> transparent;
  };
  // Blending works on each channel and rounds to nearest. At 50 percent, blue 0x60 with 0xFF is
  // 175.5 and becomes 0xB0; at 25 percent, red 0x20 with 0xFF is 24 + 63.75 and becomes 0x58. The
  // transparent pixel is never blended: it stays clear or takes the plain background. With a
  // background or mask_only every pixel is opaque, so the transparency vector comes back empty.
  const Case cases[] = {
      {"transparent", Render{}, {0x204060, K}, {0, 1}},
      {"on a background", Render{.background = 0xFFFFFF}, {0x204060, 0xFFFFFF}, {}},
      {"the mask", Render{.mask_only = true}, {K, 0xFFFFFF}, {}},
      {"cropped", Render{.w = 1}, {0x204060}, {0}},
      {"half blended", Render{.blend_percent = 50, .blend = 0x0000FF}, {0x1020B0, K}, {0, 1}},
      {"quarter blended on a background",
       Render{.background = 0x000000, .blend_percent = 25, .blend = 0xFFFFFF},
       {0x587088, K},
       {}},
  };
  for (const Case& c : cases) {
    ImagePixels out = list.render(0, c.how);
    EXPECT_EQ(out.colour, c.colour) << c.what;
    EXPECT_EQ(out.transparent, c.transparent) << c.what;
    EXPECT_EQ(out.width, int(c.colour.size())) << c.what;
  }
  // An index past the end gives an empty picture.
  EXPECT_TRUE(list.render(1, {}).colour.empty());
}

}  // namespace
}  // namespace ce::commctrl
