// Writing 0x00RRGGBB pixels as an 8-bit RGB PNG file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ce {

// Writes `height` rows of `width` pixels, each row `stride` pixels after the one before. The
// file is written under a temporary name and renamed into place, so `path` holds either the
// old file or the whole new one; a path that names no file or folder (a device, a pipe) is
// written to directly. False with the reason (naming the file) in `error`, a full disk too.
bool write_png(const uint32_t* pixels, int width, int height, ptrdiff_t stride, const std::string& path,
               std::string* error);

}  // namespace ce
