// What a handset library tells the loader about itself: its entry point (DllMain, when it has
// one) and the export table generated from its .def file. Every library built by
// ce_add_library or `ce-c++ -shared` carries one CeModuleEntry, the only symbol such a library
// must export; the loader finds it with dlsym and checks that it belongs to that library.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// One export. The layout is also written by tools/ce-c++/defgen (24 bytes, 8-aligned).
struct CeExport {
  uint32_t ordinal;
  uint32_t flags;    // CE_EXPORT_NONAME: found by ordinal only
  const char* name;  // the exported name; null for NONAME exports
  void* address;
};
#define CE_EXPORT_NONAME 1u

struct CeExportTable {
  uint32_t count;
  uint32_t reserved;
  const struct CeExport* entries;
};

typedef int (*CeDllMain)(void* module, uint32_t reason, void* reserved);

struct CeModuleEntry {
  uint32_t magic;    // CE_MODULE_MAGIC
  uint32_t version;  // CE_MODULE_VERSION
  CeDllMain dll_main;
  const struct CeExportTable* exports;  // null when the library has no .def
};
#define CE_MODULE_MAGIC 0x4D444F4Du  // "MODM"
#define CE_MODULE_VERSION 1u
#define CE_MODULE_ENTRY_SYMBOL "ce_module_entry"

#ifdef __cplusplus
}
#endif
