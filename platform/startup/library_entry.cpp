// The entry glue of every handset library: the one record the loader looks for
// (ce_module_entry), pointing at the library's DllMain and at the export table generated from
// its .def file. Both are weak references with hidden visibility: each library sees only its
// own, and a library without them gets null.
#include <windows.h>

#include "startup/module_entry.h"

extern "C" {

#pragma weak DllMain
__attribute__((visibility("hidden"))) BOOL WINAPI DllMain(HANDLE hModule, DWORD dwReason, LPVOID lpReserved);

extern const CeExportTable ce_def_exports __attribute__((weak, visibility("hidden")));

__attribute__((visibility("default"), used)) const CeModuleEntry ce_module_entry = {
    CE_MODULE_MAGIC, CE_MODULE_VERSION, &DllMain, &ce_def_exports};

}  // extern "C"
