/*
 * Walks the images the dynamic linker has mapped, turns each into a LoadedImage and stops at the
 * first that satisfies a predicate. The public look-ups differ only in that predicate; all_images
 * passes one that declines every image, so its walk collects them. Nothing is cached: each call
 * sees the linker's current list, and results are copies.
 */
#include "coredll/modules/image.h"

#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <functional>

namespace ce::modules {
namespace {

std::string program_path() {
  std::string path(4096, '\0');
  // readlink adds no terminator, so its count sets the length; a failure gives an empty path.
  ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  path.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return path;
}

LoadedImage describe(const dl_phdr_info& info, bool first) {
  LoadedImage image;
  image.bias = info.dlpi_addr;
  image.is_program = first;
  image.path = first ? program_path() : (info.dlpi_name ? info.dlpi_name : "");
  bool have_header = false;
  for (int i = 0; i < info.dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info.dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    // With p_vaddr 0x1000, p_filesz 0x200 and p_memsz 0x500 this stores 0x1000, 0x1200 and 0x1500.
    image.segments.push_back({ph.p_vaddr, ph.p_vaddr + ph.p_filesz, ph.p_vaddr + ph.p_memsz});
    if (ph.p_offset == 0 && !have_header) {
      image.header = info.dlpi_addr + ph.p_vaddr;
      have_header = true;
    }
  }
  return image;
}

// Visits the images in the dynamic linker's order (the program first); returns the first match.
std::optional<LoadedImage> find_image(const std::function<bool(const LoadedImage&)>& match) {
  struct Search {
    const std::function<bool(const LoadedImage&)>* match;
    std::optional<LoadedImage> found;
    bool first = true;
  } search{&match, std::nullopt};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        LoadedImage image = describe(*info, s->first);
        s->first = false;
        // A non-zero return ends the walk; images without a header address cannot have a handle
        // and are passed over.
        if (image.header == 0 || !(*s->match)(image)) return 0;
        s->found = std::move(image);
        return 1;
      },
      &search);
  return search.found;
}

}  // namespace

bool LoadedImage::maps(uint64_t address, uint64_t size) const {
  for (const ImageSegment& s : segments) {
    // Subtracting instead of adding keeps a huge size from wrapping round. In a segment 0x1000 to
    // 0x1200, address 0x11F0 fits size 0x10 but not 0x11.
    if (address >= s.start && address <= s.end && size <= s.end - address) return true;
  }
  return false;
}

std::optional<LoadedImage> program_image() {
  return find_image([](const LoadedImage& i) { return i.is_program; });
}

std::optional<LoadedImage> image_with_bias(uintptr_t bias) {
  return find_image([bias](const LoadedImage& i) { return !i.is_program && i.bias == bias; });
}

std::optional<LoadedImage> image_with_header(uintptr_t header) {
  return find_image([header](const LoadedImage& i) { return i.header == header; });
}

std::optional<LoadedImage> image_containing(const void* address) {
  const auto a = reinterpret_cast<uintptr_t>(address);
  return find_image([a](const LoadedImage& i) {
    for (const ImageSegment& s : i.segments) {
      // Unlike maps(), this counts the zero-filled part, so addresses of zero-initialised
      // variables are found too.
      if (a >= i.bias + s.start && a < i.bias + s.mem_end) return true;
    }
    return false;
  });
}

std::vector<LoadedImage> all_images() {
  std::vector<LoadedImage> images;
  find_image([&images](const LoadedImage& i) {
    images.push_back(i);
    return false;
  });
  return images;
}

}  // namespace ce::modules
