// Failure reporting of the graphics layer.
#pragma once

#include <windows.h>

#include <string>

namespace ce::gdi {

// Sets the thread's last error and writes "gdi: <message>" to the device log. Used where a
// caller handed us something malformed (a bad resource, an impossible size), so that the reason
// can be read afterwards.
void fail(DWORD error, const std::string& message);

// Sets the last error only: invalid handles and similar routine refusals are not logged.
void fail_quietly(DWORD error);

// "#123" for a numeric resource name, the UTF-8 text otherwise.
std::string resource_name(LPCWSTR name);

}  // namespace ce::gdi
