// Speed of the paths every paint takes: a line of text with a warm glyph cache, and filling
// the whole screen.
#include <benchmark/benchmark.h>

#include <vector>

#include <windows.h>

#include "coredll/gdi/surface.h"

namespace {

struct Screen {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(240 * 320, 0xFFFFFF);
  ce::gdi::Surface surface{240, 320, 240, pixels.data()};
  HDC dc = ce::gdi::create_surface_dc(surface, POINT{0, 0}, {RECT{0, 0, 240, 320}});
  ~Screen() { ce::gdi::release_surface_dc(dc); }
};

void DrawTextLine(benchmark::State& state) {
  Screen s;
  const wchar_t* text = L"Battery power remaining: 40 %!";  // 30 characters
  RECT r{0, 100, 240, 120};
  SetBkMode(s.dc, TRANSPARENT);
  DrawTextW(s.dc, text, 30, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);  // warms the cache
  for (auto _ : state) benchmark::DoNotOptimize(DrawTextW(s.dc, text, 30, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE));
}
BENCHMARK(DrawTextLine);

void FillScreen(benchmark::State& state) {
  Screen s;
  RECT all{0, 0, 240, 320};
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  for (auto _ : state) benchmark::DoNotOptimize(FillRect(s.dc, &all, brush));
  DeleteObject(brush);
}
BENCHMARK(FillScreen);

}  // namespace

BENCHMARK_MAIN();
