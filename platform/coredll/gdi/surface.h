// What the window manager needs of the graphics layer: the process's screen surface that its
// top-level windows paint into, and device contexts bound to a part of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

namespace ce::gdi {

// A 32-bit pixel buffer; each pixel is 0x00RRGGBB. Rows are `stride` pixels apart.
struct Surface {
  int width = 0;
  int height = 0;
  int stride = 0;
  uint32_t* pixels = nullptr;
};

// The process's screen surface, sized from the device's screen. resize_screen_surface() follows
// a rotation (the contents are cleared to white).
Surface& screen_surface();
void resize_screen_surface(int width, int height);

// A device context that draws on `surface` with its origin at `origin` (surface coordinates)
// and clipped to the union of `clip` (surface coordinates; empty means nothing is drawn).
// The context has the default state (white brush, black pen, system font, black text, white
// opaque background). Released with release_surface_dc().
HDC create_surface_dc(Surface& surface, POINT origin, const std::vector<RECT>& clip);
void release_surface_dc(HDC hdc);

// Writes the surface (or a part of it) as a PNG file. Returns false with errno-style reason text.
bool write_png(const Surface& surface, const std::string& path, std::string* error = nullptr);

}  // namespace ce::gdi
