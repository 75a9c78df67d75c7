// Speed of the item's two frequent jobs: the host's refresh query when nothing changed (every
// 2 seconds per item, and it must not allocate), and painting a full strip.
//
// Every allocation of the process is counted while a measurement runs: operator new and
// malloc are replaced here and pass on to the C library's allocator.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "plugin_fixture.h"

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

namespace {

std::atomic<bool> g_counting{false};
std::atomic<uint64_t> g_allocations{0};

// Out of line, so that a debugger can stop at each counted allocation.
__attribute__((noinline)) void counted() { g_allocations.fetch_add(1, std::memory_order_relaxed); }

void count() {
  if (g_counting.load(std::memory_order_relaxed)) counted();
}

}  // namespace

extern "C" void* malloc(size_t n) {
  count();
  return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t size) {
  count();
  return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, size_t n) {
  count();
  return __libc_realloc(p, n);
}
extern "C" void free(void* p) { __libc_free(p); }

void* operator new(size_t n) {
  count();
  if (void* p = __libc_malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t) noexcept { __libc_free(p); }

namespace {

using todayplug_test::Config;
using todayplug_test::Plugin;

// The strip worth measuring: battery, rotation and five launchers, with the shell ready.
Config full_strip() {
  Config setup;
  setup.registry = "[" + std::string(todayplug_test::kConfigKey) + "]\n\"PowerIconSlot\"=dword:0\n\"RotateIconSlot\"=dword:1\n" +
                   "[HKEY_LOCAL_MACHINE\\SYSTEM\\GDI\\ROTATION]\n\"Angle\"=dword:0\n";
  for (int i = 2; i < 7; ++i) setup.registry += todayplug_test::launcher_slot(std::to_string(i));
  setup.power.battery_life_percent = 60;
  return setup;
}

struct Counted {
  explicit Counted(benchmark::State& state) : state_(state) {
    g_allocations = 0;
    g_counting = true;
  }
  ~Counted() {
    g_counting = false;
    state_.counters["allocs/iter"] =
        benchmark::Counter(double(g_allocations.load()), benchmark::Counter::kAvgIterations);
  }
  benchmark::State& state_;
};

void BM_RefreshQueryUnchanged(benchmark::State& state) {
  Plugin plugin(full_strip());
  HANDLE ready = CreateEventW(nullptr, TRUE, TRUE, L"SYSTEM/ShellAPIReady");
  plugin.init();
  plugin.tli.cyp = 26;
  plugin.query();
  WPARAM item = reinterpret_cast<WPARAM>(&plugin.tli);
  {
    Counted counted(state);
    for (auto _ : state) {
      LRESULT changed = SendMessageW(plugin.item, WM_TODAYCUSTOM_QUERYREFRESHCACHE, item, 0);
      benchmark::DoNotOptimize(changed);
      if (changed) state.SkipWithError("the query found a change");
    }
  }
  CloseHandle(ready);
}
BENCHMARK(BM_RefreshQueryUnchanged);

void BM_PaintStrip(benchmark::State& state) {
  Plugin plugin(full_strip());
  plugin.init();
  g_bHighlight = TRUE;
  g_nSelected = 3;
  Counted counted(state);
  for (auto _ : state) {
    InvalidateRect(plugin.item, nullptr, TRUE);
    UpdateWindow(plugin.item);
  }
}
BENCHMARK(BM_PaintStrip);

}  // namespace

BENCHMARK_MAIN();
