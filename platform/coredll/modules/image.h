// The ELF images the dynamic linker has mapped into the process (the program, the runtime
// libraries, loaded handset libraries). A module's handle is the address of its ELF header in
// memory, which is where its first loadable segment starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ce::modules {

struct ImageSegment {
  uintptr_t start = 0;  // image addresses, before the load bias is added
  uintptr_t end = 0;      // end of the bytes that come from the file
  uintptr_t mem_end = 0;  // end of the segment in memory (with its zero-filled part)
};

struct LoadedImage {
  uintptr_t header = 0;  // address of the ELF header: the module handle
  uintptr_t bias = 0;    // added to the image's addresses
  std::string path;      // host path of the file
  std::vector<ImageSegment> segments;
  bool is_program = false;

  // True when [address, address + size) of the image is backed by file contents in memory.
  bool maps(uint64_t address, uint64_t size) const;
};

std::optional<LoadedImage> program_image();
std::optional<LoadedImage> image_with_bias(uintptr_t bias);
std::optional<LoadedImage> image_with_header(uintptr_t header);
std::optional<LoadedImage> image_containing(const void* address);
std::vector<LoadedImage> all_images();

}  // namespace ce::modules
