// LoadLibraryW, LoadLibraryExW, FreeLibrary, GetModuleHandleW, GetModuleFileNameW and
// GetProcAddressW over the module table.
#include <atomic>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

#include "coredll/modules/device_module_path.h"
#include "coredll/modules/module_names.h"
#include "coredll/modules/module_table.h"
#include "device/core/device.h"
#include "base/utf.h"

namespace ce::modules {
namespace {

std::string utf8(LPCWSTR text) { return ce::to_utf8(ce::view16(text)); }

// The module entry of a library built by our tools, checked to be the library's own.
const CeModuleEntry* module_entry(void* dl, HMODULE handle) {
  // dlsym also searches the library's dependencies, so a library without an entry could yield
  // another one's. The base address from dladdr has to equal this library's handle to rule that
  // out.
  void* sym = dlsym(dl, CE_MODULE_ENTRY_SYMBOL);
  Dl_info info{};
  if (!sym || !dladdr(sym, &info) || info.dli_fbase != handle) return nullptr;
  auto* entry = static_cast<const CeModuleEntry*>(sym);
  if (entry->magic != CE_MODULE_MAGIC || entry->version != CE_MODULE_VERSION) return nullptr;
  return entry;
}

std::optional<LoadedImage> image_of(void* dl) {
  link_map* map = nullptr;
  // l_addr is the load bias, not the address of the ELF header, so the image is looked up by bias
  // to get from it to the handle.
  if (dlinfo(dl, RTLD_DI_LINKMAP, &map) != 0 || !map) return std::nullopt;
  return image_with_bias(map->l_addr);
}

// At exit, each load registered one call of this; each detaches the latest library still
// attached. A library's static objects are registered for destruction while it loads, before
// this call, so its DllMain sees DLL_PROCESS_DETACH before they are destroyed.
// Set by the first exit-time detach: from then on FreeLibrary only counts references down, so
// that a library freeing itself from its own DLL_PROCESS_DETACH is not unloaded under its feet.
std::atomic<bool> g_exiting{false};

void detach_at_exit() {
  g_exiting = true;
  ModuleTable& t = table();
  std::lock_guard lock(t.lock());
  Module* m = t.latest_attached();
  if (!m) return;
  // Cleared before the call, so that the next registered call moves on to an older library. With A
  // loaded before B, the first call detaches B and the second A.
  m->attached = false;
  m->entry->dll_main(m->handle, DLL_PROCESS_DETACH, reinterpret_cast<void*>(1));  // non-null: process exit
}

HMODULE fail(DWORD error, const std::string& line) {
  report(line);
  // Set after the log line, so that nothing done while logging can replace the error the caller
  // reads.
  SetLastError(error);
  return nullptr;
}

HMODULE load_code(const std::string& path, bool run_entry) {
  // The device is made before the exit-time detach is registered, so that it outlives it.
  ce::device::current();
  ModuleTable& t = table();
  std::lock_guard lock(t.lock());
  // RTLD_NOLOAD succeeds only for a library that is already mapped, but still takes a reference.
  // The dlclose below gives it back, as the table counts repeated loads in refs and holds a single
  // dlopen reference for them.
  if (void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
    std::optional<LoadedImage> image = image_of(dl);
    dlclose(dl);
    if (Module* m = image ? t.find(reinterpret_cast<HMODULE>(image->header)) : nullptr) {
      // A repeated load only counts up and does not run DllMain again. Program and linked modules
      // are not counted, which matches FreeLibrary leaving their refs alone.
      if (m->kind == ModuleKind::library) ++m->refs;
      return m->handle;
    }
  }
  // The file is checked before it is mapped, so that nothing of a damaged library runs.
  std::string error;
  std::optional<FileMap> file = FileMap::open(path, error);
  if (!file) return fail(ERROR_MOD_NOT_FOUND, "LoadLibraryW: cannot open " + path + ": " + error);
  ResourceSection rs = read_resource_section(file->bytes());
  if (!rs.ok()) return fail(ERROR_BAD_FORMAT, "LoadLibraryW: " + path + " refused: " + rs.error);
  // RTLD_NOW makes an unresolved function fail here, where it can be reported, and not at its
  // first call. The library's static constructors run inside this call, before its DllMain.
  void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) return fail(ERROR_MOD_NOT_FOUND, std::string("LoadLibraryW: cannot load ") + path + ": " + dlerror());
  std::optional<LoadedImage> image = image_of(dl);
  if (!image) {
    dlclose(dl);
    return fail(ERROR_BAD_FORMAT, "LoadLibraryW: " + path + " has no image the loader can find");
  }

  auto owned = std::make_unique<Module>();
  owned->handle = reinterpret_cast<HMODULE>(image->header);
  owned->kind = ModuleKind::library;
  owned->path = path;
  owned->dl = dl;
  owned->run_entry = run_entry;
  owned->entry = module_entry(dl, owned->handle);
  // Done before the module enters the table, so a refused library only has to be closed again and
  // no look-up can have returned it.
  if (std::string damage = attach_resources(*owned, std::move(rs), file->bytes(), &*image); !damage.empty()) {
    dlclose(dl);
    return fail(ERROR_BAD_FORMAT, "LoadLibraryW: " + path + " refused: " + damage);
  }
  Module* m = t.add(std::move(owned));
  // Modules that leave here are never marked attached, so neither FreeLibrary nor the exit-time
  // detach calls into them.
  if (!run_entry || !m->entry || !m->entry->dll_main) return m->handle;

  // Copied out because the refusal path destroys the Module in t.remove and m must not be used
  // after that.
  HMODULE handle = m->handle;
  m->attached = true;
  if (!m->entry->dll_main(handle, DLL_PROCESS_ATTACH, nullptr)) {
    m->entry->dll_main(handle, DLL_PROCESS_DETACH, nullptr);
    t.remove(handle);
    dlclose(dl);
    return fail(ERROR_DLL_INIT_FAILED, "LoadLibraryW: DllMain of " + path + " refused to attach");
  }
  // Registered only after a successful attach. A library freed before exit leaves a surplus call
  // behind: after loading A and B and freeing A, the first call detaches B and the second finds
  // nothing and returns.
  std::atexit(detach_at_exit);
  return handle;
}

HMODULE load_data(const std::string& path) {
  ModuleTable& t = table();
  std::lock_guard lock(t.lock());
  // A library loaded as code is preferred, so its existing module serves the resources too. The
  // caller then gets that module's handle, without the data file mark, and holds one of its
  // references.
  for (ModuleKind kind : {ModuleKind::library, ModuleKind::datafile}) {
    if (Module* m = t.find_loaded(path, kind)) {
      ++m->refs;
      return m->handle;
    }
  }
  std::string error;
  std::optional<FileMap> file = FileMap::open(path, error);
  if (!file) return fail(ERROR_MOD_NOT_FOUND, "LoadLibraryExW: cannot open " + path + ": " + error);
  ResourceSection rs = read_resource_section(file->bytes());
  if (!rs.ok()) return fail(ERROR_BAD_FORMAT, "LoadLibraryExW: " + path + " refused: " + rs.error);
  auto owned = std::make_unique<Module>();
  // The low bit marks a data file's handle; the address is that of its mapping.
  owned->handle = reinterpret_cast<HMODULE>(reinterpret_cast<uintptr_t>(file->bytes().data()) | 1);
  owned->kind = ModuleKind::datafile;
  owned->path = path;
  attach_resources(*owned, std::move(rs), file->bytes(), nullptr);
  // The handle and res_base are addresses in this mapping, so the module has to own it for as long
  // as it is in the table. It is moved last because the steps above still read through `file`.
  owned->file = std::move(file);
  return t.add(std::move(owned))->handle;
}

FARPROC find_export(const Module& m, LPCWSTR name) {
  // An export table settles the matter: a name or ordinal missing from it is not looked up with
  // dlsym, even if the library has such a symbol.
  if (const CeExportTable* table = m.entry ? m.entry->exports : nullptr) {
    const bool by_ordinal = IS_INTRESOURCE(name);
    const std::string text = by_ordinal ? std::string() : utf8(name);
    for (uint32_t i = 0; i < table->count; ++i) {
      const CeExport& e = table->entries[i];
      // An ordinal travels as the pointer's own value, so pointer value 5 matches the entry with
      // ordinal 5. Names are compared with regard to case.
      const bool match = by_ordinal ? e.ordinal == reinterpret_cast<uintptr_t>(name)
                                    : !(e.flags & CE_EXPORT_NONAME) && e.name && text == e.name;
      if (match) return reinterpret_cast<FARPROC>(e.address);
    }
    return nullptr;
  }
  // Without an export table there are no ordinals to search, only symbol names.
  if (IS_INTRESOURCE(name) || !m.dl) return nullptr;
  void* sym = dlsym(m.dl, utf8(name).c_str());
  Dl_info info{};
  // As in module_entry, a symbol found in a dependency is refused. For the program this matters
  // most, as its dlopen handle searches every globally visible library.
  if (!sym || !dladdr(sym, &info) || info.dli_fbase != static_cast<void*>(m.handle)) return nullptr;
  return reinterpret_cast<FARPROC>(sym);
}

}  // namespace
}  // namespace ce::modules

using namespace ce::modules;

extern "C" {

HMODULE WINAPI LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
  // A file handle or any flag beyond these two is refused, not ignored.
  if (!lpLibFileName || !*lpLibFileName || hFile ||
      (dwFlags & ~DWORD{LOAD_LIBRARY_AS_DATAFILE | DONT_RESOLVE_DLL_REFERENCES})) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::string path = resolve_library_path(utf8(lpLibFileName));
  // Tested first, so data file loading wins when both flags are given.
  if (dwFlags & LOAD_LIBRARY_AS_DATAFILE) return load_data(path);
  return load_code(path, !(dwFlags & DONT_RESOLVE_DLL_REFERENCES));
}

HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName) { return LoadLibraryExW(lpLibFileName, nullptr, 0); }

BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
  ModuleTable& t = table();
  std::lock_guard lock(t.lock());
  // Null is caught here because find would take it for the program.
  Module* m = hLibModule ? t.find(hLibModule) : nullptr;
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The order of the tests matters: refs is counted down only for libraries and data files. Going
  // from 2 to 1 returns here; from 1 to 0 goes on to unload.
  if (m->kind == ModuleKind::program || m->kind == ModuleKind::linked || --m->refs > 0) return TRUE;
  if (g_exiting) return TRUE;  // the process is ending: nothing is unloaded any more
  if (m->attached) {
    // Cleared before the call, so that nothing DllMain sets off finds the library still attached.
    m->attached = false;
    m->entry->dll_main(m->handle, DLL_PROCESS_DETACH, nullptr);
  }
  // Saved because remove destroys the Module. The table entry goes before the code is unmapped,
  // since its entry pointer leads into the library's memory; a data file has no dlopen handle and
  // goes with its Module.
  void* dl = m->kind == ModuleKind::library ? m->dl : nullptr;
  t.remove(hLibModule);
  if (dl) dlclose(dl);
  return TRUE;
}

HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName) {
  ModuleTable& t = table();
  std::lock_guard lock(t.lock());
  if (!lpModuleName) {
    Module* p = t.program();
    return p ? p->handle : nullptr;
  }
  const std::string query = utf8(lpModuleName);
  const bool by_path = query.find_first_of("/\\") != std::string::npos;
  // With a folder, whole resolved paths are compared; without one, reduced names. "CoreDLL.dll"
  // becomes "coredll", as does "libcoredll.so". No reference is taken on the module found.
  const std::string key = by_path ? resolve_library_path(query) : module_match_name(query);
  auto matches = [&](const std::string& path) { return by_path ? path == key : module_match_name(path) == key; };
  Module* found = nullptr;
  t.for_each([&](Module& m) {
    if (!found && m.kind != ModuleKind::datafile && matches(m.path)) found = &m;
  });
  if (!found) {
    // The name may belong to a linked image not asked for until now; find registers it. This waits
    // until for_each is done, because adding to the map during that loop could invalidate its
    // iteration.
    for (const LoadedImage& image : all_images()) {
      if (matches(image.path)) {
        found = t.find(reinterpret_cast<HMODULE>(image.header));
        break;
      }
    }
  }
  if (!found) SetLastError(ERROR_MOD_NOT_FOUND);
  return found ? found->handle : nullptr;
}

DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  std::u16string path;
  {
    ModuleTable& t = table();
    std::lock_guard lock(t.lock());
    Module* m = t.find(hModule);
    if (!m) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return 0;
    }
    // Copied under the lock, so the caller's buffer is filled after the lock is released and the
    // Module is no longer needed.
    path = ce::to_utf16(m->path);
  }
  if (!lpFilename || nSize == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const size_t n = std::min<size_t>(path.size(), nSize - 1);
  std::memcpy(lpFilename, path.data(), n * sizeof(WCHAR));
  lpFilename[n] = 0;
  // With nSize 10, a path of 9 units fits and returns 9; one of 10 is cut to 9 plus the terminator
  // and returns 10 with the error set.
  if (path.size() >= nSize) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return nSize;
  }
  return static_cast<DWORD>(n);
}

FARPROC WINAPI GetProcAddressW(HMODULE hModule, LPCWSTR lpProcName) {
  ModuleTable& t = table();
  std::lock_guard lock(t.lock());
  Module* m = t.find(hModule);
  // A data file has no code to look up. A null handle gets past this test, as find gives the
  // program for it.
  if (!m || m->kind == ModuleKind::datafile) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!lpProcName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  FARPROC proc = find_export(*m, lpProcName);
  if (!proc) SetLastError(ERROR_PROC_NOT_FOUND);
  return proc;
}

}  // extern "C"
