// The descriptor holder closes what it holds exactly once, and the PNG writer replaces a file
// whole or not at all.
#include <fcntl.h>
#include <sys/stat.h>
#include <png.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "base/fd.h"
#include "base/png.h"

namespace ce {
namespace {

bool is_open(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(Fd, ClosesWhatItHoldsOnceWhereverItWent) {
  int raw = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(raw, 0);
  {
    Fd a(raw);
    Fd b(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(b.get(), raw);
    Fd c;
    c = std::move(b);
    EXPECT_TRUE(is_open(raw));
  }
  EXPECT_FALSE(is_open(raw));

  Fd d(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  int held = d.get();
  EXPECT_TRUE(d.close());
  EXPECT_FALSE(is_open(held));
  EXPECT_TRUE(d.close());  // nothing held: nothing to fail
  EXPECT_EQ(Fd(d.release()).get(), -1);
}

TEST(Png, WritesThePixelsAndReplacesTheFileWhole) {
  const std::string path = testing::TempDir() + "/base_png_test.png";
  // Two rows of two pixels, three pixels apart: the third pixel of each row is not written.
  const std::vector<uint32_t> pixels = {0x102030, 0xAABBCC, 0xFFFFFF, 0x010203, 0x040506, 0xFFFFFF};
  std::string error;
  ASSERT_TRUE(write_png(pixels.data(), 2, 2, 3, path, &error)) << error;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  EXPECT_EQ(rgb, (std::vector<uint8_t>{0x10, 0x20, 0x30, 0xAA, 0xBB, 0xCC, 1, 2, 3, 4, 5, 6}));

  // A write that fails leaves the old file as it was and no temporary behind.
  EXPECT_FALSE(write_png(pixels.data(), 0, 2, 3, path, &error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  const std::string blocked = testing::TempDir() + "/base_png_blocked";
  ::mkdir(blocked.c_str(), 0700);
  ::mkdir((blocked + "/x.png").c_str(), 0700);  // the target is a folder: the rename fails
  EXPECT_FALSE(write_png(pixels.data(), 2, 2, 3, blocked + "/x.png", &error));
  EXPECT_NE(error.find(blocked + "/x.png"), std::string::npos) << error;
  EXPECT_NE(::access((blocked + "/x.png.part").c_str(), F_OK), 0);
  ::rmdir((blocked + "/x.png").c_str());
  ::rmdir(blocked.c_str());
  EXPECT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  png_image_free(&image);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace ce
