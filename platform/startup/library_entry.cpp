// The entry glue of every handset library: the one record the loader looks for
// (ce_module_entry), pointing at the library's entry function and at the export table
// generated from its .def file. The table and each usual spelling of DllMain are weak
// references with hidden visibility: each library sees only its own, and gets null for what it
// lacks.
#include <windows.h>

#include "coredll/modules/module_entry.h"

extern "C" {

// DllMain in C, or extern "C" in C++, whatever its parameters are called.
BOOL WINAPI DllMain(HANDLE hModule, DWORD dwReason, LPVOID lpReserved) __attribute__((weak, visibility("hidden")));
// DllMain in C++: BOOL WINAPI DllMain(HINSTANCE or HMODULE, DWORD, LPVOID), and with HANDLE.
// The build checks that a library defines no other C++ DllMain (tools/ce-c++/check-dll-entry).
BOOL WINAPI ce_dll_main_hinstance(HINSTANCE, DWORD, LPVOID) __asm__("_Z7DllMainP11HINSTANCE__jPv")
    __attribute__((weak, visibility("hidden")));
BOOL WINAPI ce_dll_main_handle(HANDLE, DWORD, LPVOID) __asm__("_Z7DllMainPvjS_")
    __attribute__((weak, visibility("hidden")));

extern const CeExportTable ce_def_exports __attribute__((weak, visibility("hidden")));

// Calls the library's DllMain in the spelling it has; a library without one accepts every call.
static int call_dll_main(void* module, uint32_t reason, void* reserved) {
  if (DllMain) return DllMain(module, reason, reserved);
  if (ce_dll_main_hinstance) return ce_dll_main_hinstance(static_cast<HINSTANCE>(module), reason, reserved);
  if (ce_dll_main_handle) return ce_dll_main_handle(module, reason, reserved);
  return TRUE;
}

__attribute__((visibility("default"))) extern const CeModuleEntry ce_module_entry;
const CeModuleEntry ce_module_entry = {CE_MODULE_MAGIC, CE_MODULE_VERSION, &call_dll_main, &ce_def_exports};

}  // extern "C"
