// The process's module table: the program, the runtime libraries the dynamic linker mapped
// (registered when first asked for), handset libraries loaded with LoadLibraryW and files
// loaded as data. Guarded by one recursive lock, the loader lock: it is held while a library's
// DllMain runs, so that DllMain may call back into the loader and the resource functions.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "coredll/modules/file_map.h"
#include "coredll/modules/image.h"
#include "coredll/modules/resource_index.h"
#include "coredll/modules/resource_section.h"
#include "coredll/modules/module_entry.h"

namespace ce::modules {

enum class ModuleKind {
  program,   // the executable
  linked,    // mapped by the dynamic linker at start-up (coredll, commctrl, ...)
  library,   // loaded by LoadLibraryW
  datafile,  // loaded by LoadLibraryExW(LOAD_LIBRARY_AS_DATAFILE): resources only
};

struct Module {
  HMODULE handle = nullptr;
  ModuleKind kind = ModuleKind::library;
  std::string path;     // host path
  void* dl = nullptr;   // dlopen handle (program, linked, library)
  unsigned refs = 1;    // LoadLibrary references (library, datafile)
  uint64_t serial = 0;  // load order
  const CeModuleEntry* entry = nullptr;
  bool run_entry = true;  // false when loaded with DONT_RESOLVE_DLL_REFERENCES
  bool attached = false;  // DllMain has seen DLL_PROCESS_ATTACH and not yet DETACH
  const uint8_t* res_base = nullptr;  // the resource section's bytes
  std::optional<ResourceIndex> resources;
  std::optional<FileMap> file;  // a data file's contents
};

class ModuleTable {
 public:
  std::recursive_mutex& lock() { return lock_; }

  // The module of a handle (null: the program); registers images of the dynamic linker on
  // first use. Null when the handle is no module.
  Module* find(HMODULE handle);
  Module* program();
  Module* add(std::unique_ptr<Module> module);
  void remove(HMODULE handle);
  // A loaded library or data file by its host path.
  Module* find_loaded(std::string_view path, ModuleKind kind);
  // The attached library loaded last, for the exit-time detach.
  Module* latest_attached();
  template <class F>
  void for_each(F&& f) {
    for (auto& [h, m] : modules_) f(*m);
  }

 private:
  std::recursive_mutex lock_;
  std::unordered_map<HMODULE, std::unique_ptr<Module>> modules_;
  HMODULE program_ = nullptr;
  uint64_t next_serial_ = 1;
};

// The process's table. It is never destroyed, so that libraries still loaded at exit can be
// detached whatever order the runtime's other objects go in.
ModuleTable& table();

// One line in the device log.
void report(std::string_view line);

// Fills a module's resources from its file. For a code module `image` is its mapping and the
// resources are served from memory; for a data file (no image) from the file's own bytes.
// Returns what is damaged and where, or "".
std::string attach_resources(Module& module, ResourceSection section, std::span<const uint8_t> file,
                             const LoadedImage* image);

}  // namespace ce::modules
