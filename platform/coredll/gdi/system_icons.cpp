/*
 * Serves icons from a resource file embedded in coredll. The first lookup indexes the embedded
 * bytes, and later ones reuse that index to turn a numeric type and name into a span of data.
 */
#include "coredll/gdi/system_icons.h"

#include "coredll/modules/resource_index.h"

extern "C" const uint8_t ce_system_resources[];
extern "C" const uint8_t ce_system_resources_end[];

namespace ce::gdi {
namespace {

const ce::modules::ResourceIndex* system_index() {
  // Built once; the file is part of coredll, so a failure is a build fault and is logged.
  static const ce::modules::ResourceIndex* index = [] {
    // The two symbols mark the start and end of the embedded file, so their distance is its size.
    std::span<const uint8_t> bytes(ce_system_resources, size_t(ce_system_resources_end - ce_system_resources));
    ce::modules::IndexBuild built = ce::modules::ResourceIndex::build(bytes);
    if (!built.index) {
      OutputDebugStringW(L"gdi: the platform's icons are damaged");
      return static_cast<const ce::modules::ResourceIndex*>(nullptr);
    }
    // The index moves to the heap and is never freed, so the pointer stays valid until the process
    // ends.
    return static_cast<const ce::modules::ResourceIndex*>(new ce::modules::ResourceIndex(std::move(*built.index)));
  }();
  return index;
}

}  // namespace

bool is_system_icon(LPCWSTR name) {
  return IS_INTRESOURCE(name) && (name == IDI_HAND || name == IDI_QUESTION || name == IDI_EXCLAMATION ||
                                  name == IDI_ASTERISK);
}

ResourceLookup system_resources() {
  return [](LPCWSTR type, LPCWSTR name) -> std::optional<std::span<const uint8_t>> {
    const ce::modules::ResourceIndex* index = system_index();
    // If the build failed, the null index is remembered, and each lookup ends here without a
    // retry.
    if (!index || !IS_INTRESOURCE(type) || !IS_INTRESOURCE(name)) return std::nullopt;
    ce::modules::ResName t, n;
    t.id = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(type));
    n.id = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name));
    const ce::modules::ResEntry* e = index->find(t, n);
    if (!e) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return std::nullopt;
    }
    // The offset counts from the start of the file, and the span points into the embedded bytes
    // without copying them.
    return std::span<const uint8_t>(ce_system_resources + e->data_offset, e->data_size);
  };
}

}  // namespace ce::gdi
