// Writes the screenshots of the Today screen in docs/images: for each named handset screen, the
// whole work area with a highlighted slot (today-WxH.png), the same turned by the strip's
// rotation slot (today-WxH-turned.png), and a sheet of the strip in its states (battery levels,
// external power, the attention state, each orientation of the screen: today-strip-WxH.png).
//
//   today_screenshots OUTDIR
#include <windows.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "coredll/gdi/surface.h"
#include "default_strip.h"
#include "coredll/gwes/input.h"
#include "device/core/screens.h"
#include "device/drivers/drivers.h"

namespace {

using shell_test::HostTest;

// Pixels cut out of the screen surface.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

Picture cut(const RECT& r) {
  const ce::gdi::Surface& s = ce::gdi::screen_surface();
  Picture p{r.right - r.left, r.bottom - r.top, {}};
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) p.pixels.push_back(s.pixels[size_t(y) * size_t(s.stride) + size_t(x)]);
  return p;
}

bool write(const Picture& p, const std::string& path) {
  std::vector<uint32_t> copy = p.pixels;
  ce::gdi::Surface s{p.width, p.height, p.width, copy.data()};
  std::string error;
  if (!ce::gdi::write_png(s, path, &error)) {
    std::fprintf(stderr, "today_screenshots: cannot write %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  std::fflush(stdout);
  return true;
}

// Rows of strips, one under the other, on a neutral grey with a gap between them.
Picture sheet(const std::vector<Picture>& rows, int gap) {
  Picture out;
  for (const Picture& r : rows) out.width = std::max(out.width, r.width);
  for (const Picture& r : rows) out.height += r.height + gap;
  out.height += gap;
  out.pixels.assign(size_t(out.width) * size_t(out.height), 0x808080);
  int y = gap;
  for (const Picture& r : rows) {
    for (int j = 0; j < r.height; ++j)
      for (int i = 0; i < r.width; ++i)
        out.pixels[size_t(y + j) * size_t(out.width) + size_t(i)] = r.pixels[size_t(j) * size_t(r.width) + size_t(i)];
    y += r.height + gap;
  }
  return out;
}

RECT work_area() {
  RECT rc{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &rc, 0);
  return rc;
}

// The strip with the date line above it.
RECT strip_area(HostTest& t) {
  RECT item = t.screen_rect(t.host().items()[0]->window);
  RECT area = work_area();
  return RECT{area.left, area.top, area.right, item.bottom + (item.bottom - item.top) / 3};
}

void set_power(uint8_t ac, uint8_t percent, uint8_t byte15) {
  ce::device::PowerStatus status;
  status.ac_line_status = ac;
  status.battery_life_percent = percent;
  status.reserved3 = byte15;
  ce::device::current().drivers().set_power_status(status);
}

bool shoot(int width, int height, int dpi, const std::string& out) {
  HostTest t(shell_test::default_device(width, height, dpi));
  shell_test::map_default_programs();
  set_power(0, 80, 0);
  t.start();
  if (t.host().items().empty()) {
    std::fprintf(stderr, "today_screenshots: the Today item did not load\n");
    return false;
  }
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  std::vector<Picture> strips;
  for (auto [ac, percent, byte15] : {std::tuple{0, 80, 0}, {0, 40, 0}, {0, 15, 0}, {0, 3, 0}, {1, 60, 0}, {0, 60, 1}}) {
    set_power(uint8_t(ac), uint8_t(percent), uint8_t(byte15));
    t.advance(2000);
    strips.push_back(cut(strip_area(t)));
  }
  set_power(0, 80, 0);
  t.advance(2000);
  // The selection on the power settings launcher.
  t.key(VK_DOWN);
  t.key(VK_RIGHT);
  t.key(VK_RIGHT);
  strips.push_back(cut(strip_area(t)));
  bool ok = write(cut(work_area()), out + "/today-" + size + ".png");
  // The rotation slot in each orientation: 90, 270, and back upright.
  for (int i = 0; i < 3; ++i) {
    RECT item = t.screen_rect(t.host().items()[0]->window);
    int cell = (item.bottom - item.top) * 24 / 26;
    t.advance(1500);
    ce::gwes::input::tap(item.left + cell * 3 / 2 + 4, item.top + cell / 2);
    t.pump();
    strips.push_back(cut(strip_area(t)));
    if (i == 0) ok = write(cut(work_area()), out + "/today-" + size + "-turned.png") && ok;
  }
  return write(sheet(strips, dpi / 24), out + "/today-strip-" + size + ".png") && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: today_screenshots OUTDIR\n");
    return 2;
  }
  // A process has one screen surface for its life, so each screen size is shot by a child of
  // its own, made before this process boots any device.
  bool ok = true;
  for (const ce::device::ScreenPreset& preset : ce::device::screen_presets()) {
    const ce::device::Screen& s = preset.screen;
    pid_t child = fork();
    if (child == 0) _exit(shoot(s.width, s.height, s.dpi, argv[1]) ? 0 : 1);
    int status = 0;
    ok = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
  }
  return ok ? 0 : 1;
}
