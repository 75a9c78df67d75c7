// Resources of the process's modules, for the parts of the runtime that parse them (bitmaps,
// icon groups, dialog templates, string tables).
//
// A module's resources are a standard compiled resource file embedded in the module's ce_rsrc
// section; for a library loaded with LOAD_LIBRARY_AS_DATAFILE they are read from its file. The
// bytes returned here stay valid while the module is loaded (until the FreeLibrary that unloads
// it); they are read-only and are never copied.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ce::modules {

// The data of resource (type, name). Type and name are MAKEINTRESOURCE ids, "#123" or text
// (compared without regard to case). A null module means the program. When the resource does
// not exist the result is empty and the last error says why: ERROR_INVALID_HANDLE (no such
// module), ERROR_RESOURCE_DATA_NOT_FOUND (the module has no resources),
// ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND.
std::optional<std::span<const uint8_t>> find_resource(HMODULE module, LPCWSTR type, LPCWSTR name);

// String `id` of the module's string table: the stored characters, which end with a NUL only
// when the resource stores one. Empty when the string is missing or has length 0.
std::optional<std::u16string_view> find_string(HMODULE module, UINT id);

// The module whose image contains `address` (a library finding its own handle), or null.
HMODULE module_from_address(const void* address);

}  // namespace ce::modules
