// The entry glue of every handset library: the one record the loader looks for
// (ce_module_entry), pointing at the library's DllMain and at the export table generated from
// its .def file. Both are weak references with hidden visibility: each library sees only its
// own, and a library without them gets null.
#include <windows.h>

#include "startup/module_entry.h"

extern "C" {

// DllMain is declared by <windows.h>; here it becomes a weak, hidden reference.
#pragma weak DllMain
__asm__(".hidden DllMain");

extern const CeExportTable ce_def_exports __attribute__((weak, visibility("hidden")));

__attribute__((visibility("default"))) extern const CeModuleEntry ce_module_entry;
const CeModuleEntry ce_module_entry = {CE_MODULE_MAGIC, CE_MODULE_VERSION, &DllMain, &ce_def_exports};

}  // extern "C"
