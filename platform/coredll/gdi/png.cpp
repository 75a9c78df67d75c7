#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "coredll/gdi/surface.h"

namespace ce::gdi {

bool write_png(const Surface& surface, const std::string& path, std::string* error) {
  auto refuse = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!surface.pixels || surface.width <= 0 || surface.height <= 0) return refuse("empty surface");
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return refuse(path + ": " + std::strerror(errno));

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return refuse("out of memory");
  }
  std::vector<png_byte> row(size_t(surface.width) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return refuse(path + ": write failed");
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, png_uint_32(surface.width), png_uint_32(surface.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Screen contents are mostly flat colour: one filter (the left neighbour) and the fastest
  // compression keep the file small at a fraction of the cost of trying every filter.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  for (int y = 0; y < surface.height; ++y) {
    const uint32_t* in = surface.pixels + ptrdiff_t(y) * surface.stride;
    for (int x = 0; x < surface.width; ++x) {
      row[3 * size_t(x)] = png_byte(in[x] >> 16);
      row[3 * size_t(x) + 1] = png_byte(in[x] >> 8);
      row[3 * size_t(x) + 2] = png_byte(in[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(file.get()) != 0) return refuse(path + ": " + std::strerror(errno));
  return true;
}

}  // namespace ce::gdi
