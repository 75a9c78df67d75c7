// The DIB and icon group parsers, bitmap resources of every depth, and refused resources.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "coredll/gdi/dib.h"
#include "coredll/gdi/loaders.h"
#include "coredll/modules/resources.h"
#include "device/core/device.h"
#include "device/kernel/log.h"
#include "gdi_test.h"

using namespace ce::gdi;

namespace {

// Checks how resource bytes become images: bitmaps go through parse_dib, icon directories through
// parse_icon_group and the images they name through parse_icon_image, with load_bitmap and
// load_icon tested on top of them. Most tests fetch a good resource, patch or cut a copy at a
// known byte offset, and expect either an empty value with an error text or a null handle with a
// last error and a log line. Each fetch returns a fresh copy, so damage done in one test does not
// reach another. A resource that is not found fails the test and yields an empty vector.
std::vector<uint8_t> resource(LPCWSTR type, int id) {
  auto bytes = ce::modules::find_resource(nullptr, type, MAKEINTRESOURCEW(id));
  EXPECT_TRUE(bytes) << "resource " << id;
  return bytes ? std::vector<uint8_t>(bytes->begin(), bytes->end()) : std::vector<uint8_t>{};
}

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }
void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); }

// The last device log line, to check that refusals say what and where.
std::string last_log_line() {
  // An empty log gives an empty string, so a caller's find() fails as an expectation instead of
  // back() being called on an empty container.
  auto lines = ce::device::current().log().since(0);
  return lines.empty() ? "" : lines.back().text;
}

TEST(GdiDib, EveryDepthDecodes) {
  struct Case {
    int id, width, height, bits;
    std::vector<uint32_t> pixels;  // top-down
  } cases[] = {
      {2, 8, 2, 1, {0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0, 0, 0, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
      {3, 5, 1, 4, {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF}},
      {4, 3, 2, 24, {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203}},
      {5, 2, 2, 32, {0x102030, 0x405060, 0x708090, 0xA0B0C0}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = resource(RT_BITMAP, c.id);
    Parsed<Image> img = parse_dib(bytes);
    // ASSERT rather than EXPECT, because the lines below dereference the value.
    ASSERT_TRUE(img.value) << c.id << ": " << img.error;
    EXPECT_EQ(img.value->width, c.width);
    EXPECT_EQ(img.value->height, c.height);
    EXPECT_EQ(img.value->bit_count, c.bits);
    EXPECT_EQ(img.value->pixels, c.pixels) << c.id;
    // Holds for the 32-bit case too: a plain 32-bit bitmap does not count as having alpha.
    EXPECT_FALSE(img.value->has_alpha);
  }
}

// 32-bit pixels with bit-field masks of any width, 25 bits among them, scale to 8 bits a channel.
TEST(GdiDib, BitFieldMasksOfAnyWidthScaleToEightBits) {
  // Worked example: mask 0xFFFFFF80 has 25 bits, and pixel 0x80000070 sets only its top one. That
  // is 0x1000000 of 0x1FFFFFF, just over half, so red becomes 0x80; green has all 3 bits set and
  // becomes 0xFF; blue is 0. A 25-bit value times 255 needs 33 bits, so these cases also catch
  // scaling done in 32-bit arithmetic.
  struct Case {
    uint32_t masks[3], pixel, want;
  } cases[] = {
      {{0x00FF0000, 0x0000FF00, 0x000000FF}, 0x00123456, 0x123456},
      {{0xFFFFFF80, 0x00000070, 0x0000000F}, 0xFFFFFF8F, 0xFF00FF},
      {{0xFFFFFF80, 0x00000070, 0x0000000F}, 0x80000070, 0x80FF00},
      {{0x000003FF, 0x000FFC00, 0x3FF00000}, 0x3FF003FF, 0xFF00FF},
  };
  for (const Case& c : cases) {
    // A 1 x 1 bitmap built by hand: a 40-byte header, three 4-byte masks and one 4-byte pixel.
    std::vector<uint8_t> b(40 + 12 + 4, 0);
    put32(b, 0, 40), put32(b, 4, 1), put32(b, 8, 1);
    // Compression 3 is BI_BITFIELDS, which makes the parser take the masks from behind the header.
    put16(b, 12, 1), put16(b, 14, 32), put32(b, 16, 3);
    // The masks land at bytes 40, 44 and 48, which puts the pixel at 52.
    for (int i = 0; i < 3; ++i) put32(b, 40 + 4 * size_t(i), c.masks[i]);
    put32(b, 52, c.pixel);
    Parsed<Image> img = parse_dib(b);
    ASSERT_TRUE(img.value) << img.error;
    EXPECT_EQ(img.value->pixels, std::vector<uint32_t>{c.want}) << std::hex << c.masks[0] << " " << c.pixel;
  }
}

TEST(GdiDib, LoadBitmapOfEveryDepthDrawsItsPixels) {
  for (int id : {1, 2, 3, 4, 5}) {
    HBITMAP b = LoadBitmapW(nullptr, MAKEINTRESOURCEW(id));
    ASSERT_NE(b, nullptr) << id;
    // The parser's result, checked against fixed values in EveryDepthDecodes for ids 2 to 5,
    // serves as the reference for what the loaded bitmap draws.
    Parsed<Image> img = parse_dib(resource(RT_BITMAP, id));
    ASSERT_TRUE(img.value);
    HDC mem = CreateCompatibleDC(nullptr);
    SelectObject(mem, b);
    for (int y = 0; y < img.value->height; ++y)
      for (int x = 0; x < img.value->width; ++x)
        EXPECT_EQ(gdi_test::rgb(GetPixel(mem, x, y)), img.value->pixels[size_t(y * img.value->width + x)])
            << id << " at " << x << "," << y;
    BITMAP bm{};
    GetObjectW(b, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, id == 2 ? 1 : 32) << id;  // a black-and-white DIB stays monochrome
    // The context goes first, because the bitmap is still selected into it.
    DeleteDC(mem);
    DeleteObject(b);
  }
}

TEST(GdiDib, MalformedBitmapsAreRefusedWithTheReason) {
  const std::vector<uint8_t> good = resource(RT_BITMAP, 1);  // 20 x 3, 8 bits, 3 colours
  // The damage functions write into the header by offset without a bounds check, so a shorter
  // resource must stop the test here.
  ASSERT_GT(good.size(), 40u);
  // Each case breaks one thing and names a fragment the error must contain. Sizes are reported as
  // width x height, so "size 0x3" means width 0 and height 3, not a hex number. Cutting to 48
  // bytes leaves 8 behind the header, room for two of the three 4-byte colours.
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* says;
  } cases[] = {
      {"empty", [](auto& b) { b.clear(); }, "truncated header"},
      {"short header", [](auto& b) { b.resize(20); }, "cut off"},
      {"header size", [](auto& b) { put32(b, 0, 41); }, "header size 41"},
      {"planes", [](auto& b) { put16(b, 12, 2); }, "2 planes"},
      {"bit count", [](auto& b) { put16(b, 14, 7); }, "7 bits"},
      {"rle", [](auto& b) { put32(b, 16, 1); }, "RLE"},
      {"unknown compression", [](auto& b) { put32(b, 16, 9); }, "compression 9"},
      {"palette too big", [](auto& b) { put32(b, 32, 257); }, "257 colours"},
      {"palette cut off", [](auto& b) { b.resize(48); }, "colour table"},
      {"pixels cut off", [](auto& b) { b.resize(b.size() - 1); }, "pixel data cut off"},
      {"zero width", [](auto& b) { put32(b, 4, 0); }, "size 0x3"},
      {"huge", [](auto& b) { put32(b, 4, 0x7FFFFFFF); }, "size"},
      {"negative width", [](auto& b) { put32(b, 4, uint32_t(-5)); }, "size -5x3"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    Parsed<Image> img = parse_dib(bytes);
    EXPECT_FALSE(img.value) << c.name;
    EXPECT_NE(img.error.find(c.says), std::string::npos) << c.name << ": " << img.error;
  }
  // A pixel index past the colour table shows black rather than reading past it.
  std::vector<uint8_t> bytes = good;
  // The pixels start at byte 52, after the 40-byte header and three 4-byte colours. Rows are
  // stored bottom-up, so this byte is the first pixel of row 2, index 40 in the top-down result.
  bytes[40 + 3 * 4] = 200;
  Parsed<Image> img = parse_dib(bytes);
  ASSERT_TRUE(img.value);
  EXPECT_EQ(img.value->pixels[size_t(2 * 20)], 0u);  // bottom row, first pixel
}

TEST(GdiDib, LoadBitmapRefusesBadResourcesAndLogs) {
  std::vector<uint8_t> broken = resource(RT_BITMAP, 1);
  // Bytes 14 and 15 hold the bit count; the log line is expected to name both the value 3 and this
  // offset.
  put16(broken, 14, 3);
  ResourceLookup lookup = [&](LPCWSTR type, LPCWSTR name) -> std::optional<std::span<const uint8_t>> {
    // Integer resource names are numbers stored in pointers, so == compares the ids. The span
    // refers to `broken`, which has to outlive the lookup.
    if (type == RT_BITMAP && name == MAKEINTRESOURCEW(520)) return std::span<const uint8_t>(broken);
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return std::nullopt;
  };
  // Cleared first, so that the code checked below must come from this call.
  SetLastError(0);
  EXPECT_EQ(load_bitmap(lookup, MAKEINTRESOURCEW(520), 0, 0, 0, "LoadBitmapW"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_FORMAT));
  EXPECT_NE(last_log_line().find("LoadBitmapW: bitmap #520: 3 bits per pixel (byte 14)"), std::string::npos)
      << last_log_line();
  EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(999)), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_NE(last_log_line().find("no bitmap #999"), std::string::npos) << last_log_line();
}

TEST(GdiIconGroup, ParsesTheDirectoryAndRefusesBadOnes) {
  std::vector<uint8_t> group = resource(RT_GROUP_ICON, 10);
  auto parsed = parse_icon_group(group, false);
  ASSERT_TRUE(parsed.value) << parsed.error;
  ASSERT_EQ(parsed.value->size(), 4u);
  // Listed in directory order. The two 32-pixel images differ only in depth, and other tests rely
  // on these positions, for example [2] being the 32-bit one.
  const int sizes[] = {16, 32, 32, 48}, depths[] = {8, 4, 32, 24};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ((*parsed.value)[i].width, sizes[i]);
    EXPECT_EQ((*parsed.value)[i].depth, depths[i]);
    EXPECT_NE((*parsed.value)[i].id, 0);
  }
  // 20 bytes hold the 6-byte directory header and one 14-byte entry, while the header still
  // announces four.
  std::vector<uint8_t> cut(group.begin(), group.begin() + 20);
  EXPECT_NE(parse_icon_group(cut, false).error.find("cut off"), std::string::npos);
  EXPECT_NE(parse_icon_group(group, true).error.find("not an cursor group"), std::string::npos);
  std::vector<uint8_t> none = group;
  // The image count sits at byte 4; a group with no images is refused, as is empty input.
  put16(none, 4, 0);
  EXPECT_FALSE(parse_icon_group(none, false).value);
  EXPECT_FALSE(parse_icon_group({}, false).value);
}

TEST(GdiIconGroup, BestImageChoice) {
  // Ids 1 to 4 follow the order of the entries, so the last column of a case tells which entry has
  // to win.
  std::vector<IconEntry> e = {{16, 16, 8, 0, 1}, {32, 32, 4, 0, 2}, {32, 32, 32, 0, 3}, {48, 48, 24, 0, 4}};
  // Size is decided before depth. At 24 both 16 and 32 are 8 pixels away and the larger wins; of
  // the two 32-pixel entries the 32-bit one is then taken, giving id 3.
  struct Case {
    int cx, cy, bits;
    uint16_t id;
  } cases[] = {
      {16, 16, 32, 1},  // exact
      {32, 32, 32, 3},  // exact, deepest the screen shows
      {32, 32, 16, 2},  // exact, 32 bits is more than the screen shows
      {32, 32, 1, 2},   // all too deep: the shallowest
      {24, 24, 32, 3},  // nearest larger
      {40, 40, 32, 4},  // nearest larger
      {64, 64, 32, 4},  // none larger: the largest smaller
      {8, 8, 32, 1},
  };
  // choose_icon returns a position in the list, not an id, hence the lookup through e[].
  for (const Case& c : cases) EXPECT_EQ(e[choose_icon(e, c.cx, c.cy, c.bits)].id, c.id) << c.cx << "@" << c.bits;
}

TEST(GdiIconImage, MaskAndAlphaAreRead) {
  auto group = parse_icon_group(resource(RT_GROUP_ICON, 10), false);
  ASSERT_TRUE(group.value);
  // The 16-pixel image: a 2-pixel transparent ring (mask set) around an opaque square.
  Parsed<Image> small = parse_icon_image(resource(RT_ICON, (*group.value)[0].id));
  ASSERT_TRUE(small.value) << small.error;
  EXPECT_EQ(small.value->height, 16);
  EXPECT_EQ(small.value->mask[0], 1);
  // Row 8, column 8 of a 16-pixel-wide image: inside the opaque square.
  EXPECT_EQ(small.value->mask[size_t(8 * 16 + 8)], 0);
  EXPECT_EQ(small.value->pixels[size_t(8 * 16 + 8)], 0x0000FFu);
  EXPECT_FALSE(small.value->has_alpha);
  // The 32-bit image: left half 50 % red, right half opaque green.
  Parsed<Image> alpha = parse_icon_image(resource(RT_ICON, (*group.value)[2].id));
  ASSERT_TRUE(alpha.value) << alpha.error;
  EXPECT_TRUE(alpha.value->has_alpha);
  // With alpha the top byte carries it: 0x80 is about 50 %. Red stays at 0xFF, so the colour is
  // not premultiplied.
  EXPECT_EQ(alpha.value->pixels[0], 0x80FF0000u);
  EXPECT_EQ(alpha.value->pixels[31], 0xFF00FF00u);
  // An odd doubled height and a mask cut off are refused.
  std::vector<uint8_t> bytes = resource(RT_ICON, (*group.value)[0].id);
  std::vector<uint8_t> odd = bytes;
  // The height field at byte 8 counts the colour rows plus the equally many mask rows, 32 for this
  // image, so an odd value cannot be halved.
  put32(odd, 8, 31);
  EXPECT_NE(parse_icon_image(odd).error.find("odd height"), std::string::npos);
  // The mask comes last and its rows are padded to 4 bytes, so this removes exactly one row of it.
  bytes.resize(bytes.size() - 4);
  EXPECT_NE(parse_icon_image(bytes).error.find("AND mask cut off"), std::string::npos);
}

TEST(GdiIconImage, GroupNamingAMissingImageIsRefused) {
  std::vector<uint8_t> group = resource(RT_GROUP_ICON, 10);
  // A 6-byte header, three entries of 14 bytes, then byte 12 of the fourth entry, where its image
  // id is.
  put16(group, 6 + 3 * 14 + 12, 4242);  // the 48-pixel entry names a missing image
  std::map<uintptr_t, std::vector<uint8_t>> icons;
  auto entries = parse_icon_group(resource(RT_GROUP_ICON, 10), false);
  // The ids come from the undamaged group, so 4242 never gets into the map. The map owns the bytes
  // that the lookup hands out as spans.
  for (const IconEntry& e : *entries.value) icons[e.id] = resource(RT_ICON, e.id);
  ResourceLookup lookup = [&](LPCWSTR type, LPCWSTR name) -> std::optional<std::span<const uint8_t>> {
    auto id = reinterpret_cast<uintptr_t>(name);
    if (type == RT_GROUP_ICON && id == 106) return std::span<const uint8_t>(group);
    // count() comes first because icons[id] would insert an empty vector for an unknown id and
    // make a missing image look present.
    if (type == RT_ICON && icons.count(id)) return std::span<const uint8_t>(icons[id]);
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return std::nullopt;
  };
  // The 32-pixel images are still there...
  HICON ok = load_icon(lookup, MAKEINTRESOURCEW(106), IMAGE_ICON, 32, 32, 0, "LoadImageW");
  EXPECT_NE(ok, nullptr);
  DestroyIcon(ok);
  // ...the 48-pixel one is not.
  SetLastError(0);
  EXPECT_EQ(load_icon(lookup, MAKEINTRESOURCEW(106), IMAGE_ICON, 48, 48, 0, "LoadImageW"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_NE(last_log_line().find("icon group #106 names image #4242, which is missing"), std::string::npos)
      << last_log_line();
  EXPECT_EQ(load_icon(lookup, MAKEINTRESOURCEW(7), IMAGE_ICON, 16, 16, 0, "LoadImageW"), nullptr);
  EXPECT_NE(last_log_line().find("no icon group #7"), std::string::npos) << last_log_line();
}

}  // namespace

namespace {

// Every truncation and every value of each header byte either parses or is refused; under the
// sanitizers this also shows that nothing is read outside the input.
TEST(GdiDib, ParsersSurviveTruncationAndHeaderDamage) {
  auto group = resource(RT_GROUP_ICON, 10);
  auto entries = parse_icon_group(group, false);
  ASSERT_TRUE(entries.value);
  // The order matters: the parse lambda picks the parser by position, 2 for the icon image and 3
  // for the group.
  std::vector<std::vector<uint8_t>> inputs = {resource(RT_BITMAP, 1), resource(RT_BITMAP, 2),
                                              resource(RT_ICON, (*entries.value)[0].id), group};
  for (size_t k = 0; k < inputs.size(); ++k) {
    const std::vector<uint8_t>& good = inputs[k];
    auto parse = [&](std::span<const uint8_t> b) {
      if (k == 3) return parse_icon_group(b, false).value.has_value();
      Parsed<Image> img = k == 2 ? parse_icon_image(b) : parse_dib(b);
      if (img.value) {
        // Whatever damage is accepted, the pixel vector has to match the reported size, since
        // callers index it by y * width + x.
        EXPECT_EQ(img.value->pixels.size(), size_t(img.value->width) * size_t(img.value->height));
      }
      return img.value.has_value();
    };
    for (size_t n = 0; n < good.size(); ++n) {
      std::vector<uint8_t> cut(good.begin(), good.begin() + ptrdiff_t(n));  // exact size: ASan sees overreads
      parse(cut);
    }
    // 60 bytes cover the 40-byte bitmap header and what follows it, or nearly all of the group's
    // 62 bytes (6 + 4 * 14). The values include both sides of the sign bit, so fields turn huge or
    // negative.
    for (size_t at = 0; at < std::min<size_t>(good.size(), 60); ++at)
      for (int v : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
        // A fresh copy each time, so exactly one byte is replaced per parse.
        std::vector<uint8_t> bad = good;
        bad[at] = uint8_t(v);
        parse(bad);
      }
  }
}

}  // namespace
