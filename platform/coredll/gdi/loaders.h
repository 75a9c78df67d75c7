// Loading bitmaps, icons and cursors from a module's resources.
//
// The loaders take the resource lookup as a function so that they work on any source of
// resources; the API passes the module's, tests pass bytes of their own.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace ce::gdi {

// The bytes of resource (type, name), or nothing with the last error set.
using ResourceLookup = std::function<std::optional<std::span<const uint8_t>>(LPCWSTR type, LPCWSTR name)>;

// The lookup of a module's resources.
ResourceLookup module_resources(HMODULE module);

// A device bitmap from a DIB resource (monochrome when the DIB has 1 bit of black and white),
// scaled to cx x cy when those are not zero. Null with the last error set and a log line when
// the resource is missing or malformed; `who` names the caller in that line.
HBITMAP load_bitmap(const ResourceLookup& lookup, LPCWSTR name, int cx, int cy, UINT flags, const char* who);

// An icon (IMAGE_ICON) or cursor (IMAGE_CURSOR) from a group resource: the best image for
// cx x cy, scaled when none has that size. cx or cy of 0 takes the system size with
// LR_DEFAULTSIZE, otherwise the chosen image's own size.
HICON load_icon(const ResourceLookup& lookup, LPCWSTR name, UINT type, int cx, int cy, UINT flags, const char* who);

}  // namespace ce::gdi
