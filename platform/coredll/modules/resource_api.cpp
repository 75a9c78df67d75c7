// FindResourceW, LoadResource, LockResource, SizeofResource, and the lookups other parts of the
// runtime use (resources.h).
#include <cstring>

#include "coredll/modules/device_language.h"
#include "coredll/modules/module_table.h"
#include "coredll/modules/resources.h"
#include "base/utf.h"

namespace ce::modules {
namespace {

// A resource type or name as the API passes it: MAKEINTRESOURCE, "#123" or text.
ResName res_name(LPCWSTR p) {
  // A new ResName counts as an id, so the id paths set only the number and the text path has to
  // clear is_id.
  ResName n;
  if (IS_INTRESOURCE(p)) {
    n.id = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
    return n;
  }
  std::u16string_view text = ce::view16(p);
  if (text.size() > 1 && text[0] == u'#') {
    uint32_t id = 0;
    size_t i = 1;
    // The loop stops once id passes 0xFFFF, so it never grows beyond 655359 and cannot overflow.
    // "#123" becomes id 123. "#12a" stops at the letter and "#65536" ends out of range, so both
    // are looked up as text, with the '#' kept.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && id <= 0xFFFF; ++i) id = id * 10 + (text[i] - u'0');
    if (i == text.size() && id <= 0xFFFF) {
      n.id = static_cast<uint16_t>(id);
      return n;
    }
  }
  n.is_id = false;
  // The index holds its names already folded and compares them exactly, so a text name has to be
  // folded here to match regardless of case.
  for (char16_t c : text) n.text.push_back(fold_name_char(c));
  return n;
}

// The entry of (type, name) in the module; null with the last error set when there is none.
const ResEntry* lookup(Module* m, const ResName& type, const ResName& name) {
  // The order of the checks decides which last error the caller sees: no module, then no
  // resources, then no such type or name. Callers hold the table lock. The entry returned belongs
  // to the module's index and is not a copy.
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!m->resources) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  if (const ResEntry* e = m->resources->find(type, name, device_language)) return e;
  SetLastError(m->resources->has_type(type) ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

// The entry behind an HRSRC of module m, checked to be one of its own.
const ResEntry* entry_of(Module* m, HRSRC h) {
  // The handle is only compared with the addresses of the module's entries and is not read through
  // until one matches. A handle from another module therefore gives null.
  if (!m || !m->resources || !h) return nullptr;
  const auto& entries = m->resources->entries();
  auto* e = reinterpret_cast<const ResEntry*>(h);
  for (const ResEntry& candidate : entries) {
    if (&candidate == e) return e;
  }
  return nullptr;
}

}  // namespace

std::optional<std::span<const uint8_t>> find_resource(HMODULE module, LPCWSTR type, LPCWSTR name) {
  ModuleTable& t = table();
  std::lock_guard lock(t.lock());
  Module* m = t.find(module);
  const ResEntry* e = lookup(m, res_name(type), res_name(name));
  if (!e) return std::nullopt;
  return std::span<const uint8_t>(m->res_base + e->data_offset, e->data_size);
}

std::optional<std::u16string_view> find_string(HMODULE module, UINT id) {
  ModuleTable& t = table();
  std::lock_guard lock(t.lock());
  Module* m = t.find(module);
  // Checked before the block number is narrowed to 16 bits: id 0x100000 would give block 65537,
  // which narrows to block 1 and could return an unrelated string.
  if (id > 0xFFFF) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return std::nullopt;
  }
  // Blocks are numbered from 1 and hold 16 strings each: string 37 is in block 37 / 16 + 1 = 3, at
  // index 37 % 16 = 5.
  const ResEntry* e = lookup(m, ResName{true, kStringType, {}}, ResName{true, static_cast<uint16_t>(id / 16 + 1), {}});
  if (!e) return std::nullopt;
  std::span<const uint8_t> block(m->res_base + e->data_offset, e->data_size);
  std::optional<StringRef> s = string_in_block(block, id % 16);
  if (!s || s->length == 0) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return std::nullopt;
  }
  return std::u16string_view(reinterpret_cast<const char16_t*>(block.data() + s->offset), s->length);
}

HMODULE module_from_address(const void* address) {
  std::optional<LoadedImage> image = image_containing(address);
  if (!image) return nullptr;
  ModuleTable& t = table();
  std::lock_guard lock(t.lock());
  // The table is searched by the address of the image's header. An image that the table does not
  // hold gives null even though the address lies in it.
  Module* m = t.find(reinterpret_cast<HMODULE>(image->header));
  return m ? m->handle : nullptr;
}

}  // namespace ce::modules

using namespace ce::modules;

extern "C" {

// The API takes the name before the type, while lookup takes the type first. The HRSRC is the
// address of the entry in the module's index, which is what entry_of later compares against.
HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
  ModuleTable& t = table();
  std::lock_guard lock(t.lock());
  return reinterpret_cast<HRSRC>(const_cast<ResEntry*>(lookup(t.find(hModule), res_name(lpType), res_name(lpName))));
}

// Nothing is loaded or allocated: the HGLOBAL is the address of the data inside the module, which
// is why LockResource can return it unchanged.
HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo) {
  ModuleTable& t = table();
  std::lock_guard lock(t.lock());
  Module* m = t.find(hModule);
  const ResEntry* e = entry_of(m, hResInfo);
  if (!e) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return const_cast<uint8_t*>(m->res_base + e->data_offset);
}

LPVOID WINAPI LockResource(HGLOBAL hResData) { return hResData; }

DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo) {
  ModuleTable& t = table();
  std::lock_guard lock(t.lock());
  const ResEntry* e = entry_of(t.find(hModule), hResInfo);
  if (!e) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // A resource without data also gives 0, so only the last error tells it from a bad handle.
  return static_cast<DWORD>(e->data_size);
}

}  // extern "C"
