// LoadStringW of an 80-character string into a buffer, and by address.
#include <benchmark/benchmark.h>
#include <windows.h>

namespace {

void copy_80_characters(benchmark::State& state) {
  HMODULE self = GetModuleHandleW(nullptr);
  WCHAR buffer[128];
  for (auto _ : state) {
    benchmark::DoNotOptimize(LoadStringW(self, 2, buffer, 128));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(copy_80_characters);

void address_of_80_characters(benchmark::State& state) {
  HMODULE self = GetModuleHandleW(nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(LoadStringW(self, 2, nullptr, 0));
}
BENCHMARK(address_of_80_characters);

}  // namespace

BENCHMARK_MAIN();
