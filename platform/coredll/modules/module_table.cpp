/*
 * Keeps one Module per handle in a map that fills on demand: find and program look there first,
 * then among the dynamic linker's images, and add what they find. attach_resources serves both
 * these modules and the ones the loader builds. The methods take no lock themselves, so callers
 * must hold lock() for as long as they use a returned pointer, which dies with remove.
 */
#include "coredll/modules/module_table.h"

#include <dlfcn.h>

#include <new>

#include "device/core/device.h"
#include "device/kernel/log.h"

namespace ce::modules {
namespace {

// Storage for the table that is constructed once and never destroyed.
template <class T>
class Immortal {
 public:
  // Built in raw storage, so no destructor of T is ever called; Immortal must not gain one that
  // does.
  Immortal() { new (storage_) T(); }
  T& get() { return *std::launder(reinterpret_cast<T*>(storage_)); }

 private:
  alignas(T) unsigned char storage_[sizeof(T)];
};

std::unique_ptr<Module> module_of_image(const LoadedImage& image) {
  auto m = std::make_unique<Module>();
  m->handle = reinterpret_cast<HMODULE>(image.header);
  m->kind = image.is_program ? ModuleKind::program : ModuleKind::linked;
  m->path = image.path;
  // RTLD_NOLOAD gives a handle to the library already mapped and never maps a second one.
  m->dl = image.is_program ? dlopen(nullptr, RTLD_LAZY) : dlopen(image.path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  std::string error;
  std::optional<FileMap> file = FileMap::open(image.path, error);
  if (!file) {
    // Unreadable or damaged resources are only logged; the module is still registered, without
    // resources.
    report("modules: cannot read " + image.path + ": " + error);
  } else if (std::string damage = attach_resources(*m, read_resource_section(file->bytes()), file->bytes(), &image);
             !damage.empty()) {
    report("modules: resources of " + image.path + " refused: " + damage);
  }
  return m;
}

}  // namespace

ModuleTable& table() {
  static Immortal<ModuleTable> instance;
  return instance.get();
}

void report(std::string_view line) { ce::device::current().log().write(line); }

std::string attach_resources(Module& module, ResourceSection rs, std::span<const uint8_t> file,
                             const LoadedImage* image) {
  if (!rs.ok()) return rs.error;
  // Having no resource section is no damage: the module simply keeps its resources empty.
  if (!rs.section) return "";
  const ElfSection& s = *rs.section;
  if (image) {
    if (!image->maps(s.address, s.size))
      return std::string("section ") + kResourceSection + " is not mapped by the image's segments";
    // With bias 0x70000000 and section address 0x3000 this is 0x70003000. Both fields are set only
    // after the checks, so a refused module stays unchanged.
    module.res_base = reinterpret_cast<const uint8_t*>(image->bias + s.address);
  } else {
    module.res_base = file.data() + s.offset;
  }
  module.resources = std::move(rs.index);
  return "";
}

Module* ModuleTable::find(HMODULE handle) {
  if (!handle) return program();
  if (auto it = modules_.find(handle); it != modules_.end()) return it->second.get();
  std::optional<LoadedImage> image = image_with_header(reinterpret_cast<uintptr_t>(handle));
  if (!image) return nullptr;
  return add(module_of_image(*image));
}

Module* ModuleTable::program() {
  if (program_) return modules_.at(program_).get();
  std::optional<LoadedImage> image = program_image();
  if (!image) return nullptr;
  Module* m = add(module_of_image(*image));
  program_ = m->handle;
  return m;
}

Module* ModuleTable::add(std::unique_ptr<Module> module) {
  module->serial = next_serial_++;
  HMODULE h = module->handle;
  // An entry with the same handle is replaced. The map holds pointers, so a Module stays put when
  // the map grows.
  auto [it, inserted] = modules_.insert_or_assign(h, std::move(module));
  return it->second.get();
}

void ModuleTable::remove(HMODULE handle) {
  if (handle == program_) program_ = nullptr;
  modules_.erase(handle);
}

Module* ModuleTable::find_loaded(std::string_view path, ModuleKind kind) {
  for (auto& [h, m] : modules_) {
    if (m->kind == kind && m->path == path) return m.get();
  }
  return nullptr;
}

Module* ModuleTable::latest_attached() {
  Module* latest = nullptr;
  for (auto& [h, m] : modules_) {
    // The map has no order, so the highest serial decides: of attached modules 3 and 7, 7 wins.
    if (m->attached && (!latest || m->serial > latest->serial)) latest = m.get();
  }
  return latest;
}

}  // namespace ce::modules
