#include "base/png.h"

#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace ce {

bool write_png(const uint32_t* pixels, int width, int height, ptrdiff_t stride, const std::string& path,
               std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  if (!pixels || width <= 0 || height <= 0) return fail("the image is empty");
  // A file is written beside its place and renamed into it, so that a reader never sees half a
  // picture; anything else that is there already (a device, a pipe) is written to as it is, not
  // replaced.
  struct stat existing {};
  const bool in_place = ::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode);
  std::string temporary = in_place ? path : path + ".part";
  auto discard = [&] {
    if (!in_place) std::remove(temporary.c_str());
  };
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(temporary.c_str(), "wb"), std::fclose);
  if (!file) return fail(std::strerror(errno));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    file.reset();
    discard();
    return fail("out of memory");
  }
  std::vector<png_byte> row(size_t(width) * 3);
  if (setjmp(png_jmpbuf(png))) {
    // A write the file refused says why (a full disk); anything else is the encoder's.
    const int e = errno;
    const bool io = std::ferror(file.get());
    png_destroy_write_struct(&png, &info);
    file.reset();
    discard();
    return fail(io ? std::strerror(e) : "cannot write the image");
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Screen contents are mostly flat colour: one filter (the left neighbour) and the fastest
  // compression keep the file small at a fraction of the cost of trying every filter.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const uint32_t* in = pixels + ptrdiff_t(y) * stride;
    for (int x = 0; x < width; ++x) {
      row[3 * size_t(x)] = png_byte(in[x] >> 16);
      row[3 * size_t(x) + 1] = png_byte(in[x] >> 8);
      row[3 * size_t(x) + 2] = png_byte(in[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Whatever the buffer still held is written now: a full disk shows here.
  if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
    int e = errno;
    file.reset();
    discard();
    return fail(std::strerror(e));
  }
  if (std::fclose(file.release()) != 0) {
    int e = errno;
    discard();
    return fail(std::strerror(e));
  }
  if (in_place) return true;
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    int e = errno;
    std::remove(temporary.c_str());
    return fail(std::strerror(e));
  }
  return true;
}

}  // namespace ce
