// How fast the formatter turns out the short lines the deliverables format every tick.
#include <benchmark/benchmark.h>
#include <windows.h>

// The counter modulo 101 feeds 0 to 100, so numbers of one, two and three digits are mixed.
static void BM_WsprintfPercent(benchmark::State& state) {
  wchar_t buffer[32];
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(wsprintfW(buffer, L"%d %%", n++ % 101));
  }
}
BENCHMARK(BM_WsprintfPercent);

static void BM_SwprintfKeyName(benchmark::State& state) {
  wchar_t buffer[260];
  for (auto _ : state) {
    benchmark::DoNotOptimize(swprintf(buffer, 260, L"%s_%s", L"Power", L"StartCount"));
  }
}
BENCHMARK(BM_SwprintfKeyName);

static void BM_Wcslen(benchmark::State& state) {
  const wchar_t* text = L"software\\trovik\\Tessaly\\LaunchApPath";
  for (auto _ : state) {
    benchmark::DoNotOptimize(wcslen(text));
    // Makes the compiler treat memory as changed on each pass, so a length computed earlier is
    // less readily reused.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Wcslen);

BENCHMARK_MAIN();
