/*
 * Keeps one screen surface for the process and hands out contexts that draw on a surface. The
 * surface is made on first use at the device's screen size, in heap memory; sharing or resizing
 * swaps the pixel store beneath it. The Surface object itself stays at one address, so contexts
 * bound to it find the new pixels through the same pointer. Each public function takes the
 * graphics lock before touching this state.
 */
#include "coredll/gdi/surface.h"

#include <algorithm>
#include <new>

#include "coredll/gdi/dc.h"
#include "coredll/gdi/errors.h"
#include "coredll/gdi/screen.h"
#include "device/core/device.h"

namespace ce::gdi {
namespace {

struct Screen {
  PixelStore store;
  Surface surface;
  bool ready = false;
};

// Never destroyed, like the object table: contexts on it may be used from static destructors.
Screen& screen() {
  alignas(Screen) static unsigned char storage[sizeof(Screen)];
  static Screen* s = ::new (storage) Screen;
  return *s;
}

void bind(Screen& s, PixelStore store, int width, int height) {
  s.store = std::move(store);
  s.surface.width = width;
  s.surface.height = height;
  s.surface.stride = width;
  s.surface.pixels = s.store.data();
  // Each new store starts white, so sharing or resizing drops what was drawn before.
  std::fill(s.surface.pixels, s.surface.pixels + size_t(width) * size_t(height), kWhite);
  s.ready = true;
}

Screen& ready_screen() {
  Screen& s = screen();
  if (!s.ready) {
    ce::device::Screen dev = ce::device::current().screen();
    bind(s, PixelStore::heap(size_t(dev.width) * size_t(dev.height)), dev.width, dev.height);
  }
  return s;
}

}  // namespace

Surface& screen_surface() {
  auto guard = lock();
  return ready_screen().surface;
}

void resize_screen_surface(int width, int height) {
  auto guard = lock();
  Screen& s = ready_screen();
  // A zero or negative size becomes 1, so the store holds at least one pixel.
  width = std::max(width, 1), height = std::max(height, 1);
  size_t count = size_t(width) * size_t(height);
  if (s.store.is_shared()) {
    std::string error;
    PixelStore store = PixelStore::shared(s.store.name(), count, &error);
    if (store.data()) {
      s.store = PixelStore();  // unmap the old size before binding the new one
      bind(s, std::move(store), width, height);
      return;
    }
    // The heap store bound below replaces the shared one, and the resize still takes effect.
    fail(ERROR_NOT_ENOUGH_MEMORY, "screen surface stays unshared: " + error);
  }
  bind(s, PixelStore::heap(count), width, height);
}

bool share_screen_surface(const std::string& name, std::string* error) {
  auto guard = lock();
  Screen& s = ready_screen();
  PixelStore store = PixelStore::shared(name, size_t(s.surface.width) * size_t(s.surface.height), error);
  // The old store is still bound here, so a failed attempt changes nothing.
  if (!store.data()) return false;
  bind(s, std::move(store), s.surface.width, s.surface.height);
  return true;
}

const PixelStore& screen_store() {
  auto guard = lock();
  return ready_screen().store;
}

HDC create_surface_dc(Surface& surface, POINT origin, const std::vector<RECT>& clip) {
  auto guard = lock();
  auto dc = std::make_unique<Dc>(Dc::Target::Surface);
  // Only the address is kept, so the surface must outlive the context.
  dc->surface = &surface;
  dc->origin = origin;
  dc->surface_clip = Region::from_rects(clip);
  reset_state(dc->state);
  return static_cast<HDC>(insert(std::move(dc)));
}

void release_surface_dc(HDC hdc) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (dc && dc->target == Dc::Target::Surface) remove(hdc);
}

}  // namespace ce::gdi
