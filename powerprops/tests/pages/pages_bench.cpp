// One tick of the battery status page, made from its template on a private device: with the
// status unchanged (no heap allocation, no invalidation) and with the percentage changing (one
// invalidation of the bar and one repaint of it). The heap is counted by replacing operator new
// and the C allocator; invalidations and repaints by standing in front of InvalidateRect and
// BeginPaint. Only the benchmark's own thread is counted.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "page_host.h"
#include "powerprops.h"

namespace {

thread_local bool t_counting = false;
uint64_t g_allocations = 0;
uint64_t g_paint_allocations = 0;  // of the repaint that follows a tick
bool g_in_paint = false;
uint64_t g_invalidations = 0;  // of the main bar
uint64_t g_bar_paints = 0;
uint64_t g_other_invalidations = 0;
HWND g_bar = nullptr;

struct Counting {
  Counting() { t_counting = true; }
  ~Counting() { t_counting = false; }
};

void count_allocation() {
  if (t_counting) ++(g_in_paint ? g_paint_allocations : g_allocations);
}

template <typename F>
F next(const char* name) {
  void* f = dlsym(RTLD_NEXT, name);
  if (!f) {
    std::fprintf(stderr, "pages_bench: %s is not found after this program\n", name);
    std::abort();
  }
  return reinterpret_cast<F>(f);
}

}  // namespace

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

extern "C" void* malloc(size_t size) {
  count_allocation();
  return __libc_malloc(size);
}
extern "C" void* calloc(size_t n, size_t size) {
  count_allocation();
  return __libc_calloc(n, size);
}
extern "C" void* realloc(void* block, size_t size) {
  count_allocation();
  return __libc_realloc(block, size);
}

void* operator new(size_t size) {
  count_allocation();
  if (void* p = __libc_malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t) noexcept { __libc_free(p); }

extern "C" BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  static auto real = next<BOOL(WINAPI*)(HWND, const RECT*, BOOL)>("InvalidateRect");
  if (t_counting) ++(hwnd == g_bar ? g_invalidations : g_other_invalidations);
  return real(hwnd, rect, erase);
}

extern "C" HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  static auto real = next<HDC(WINAPI*)(HWND, LPPAINTSTRUCT)>("BeginPaint");
  if (t_counting && hwnd == g_bar) ++g_bar_paints;
  return real(hwnd, ps);
}

namespace {

using pages_test::PageHost;

PageHost& host() {
  static PageHost* h = [] {
    auto* p = new PageHost();
    p->create(IDD_STATUS_PAGE, StatusPageProc);
    g_bar = p->item(IDC_MAIN_BAR);
    return p;
  }();
  return *h;
}

void set_percent(uint8_t percent) {
  ce::device::PowerStatus s = host().drivers().power_status();
  s.battery_life_percent = percent;
  host().set_power(s);
}

void report(benchmark::State& state, uint64_t hal_before) {
  const double ticks = double(state.iterations());
  state.counters["hal_requests_per_tick"] = double(host().hal_requests() - hal_before) / ticks;
  state.counters["allocations_per_tick"] = double(g_allocations) / ticks;
  state.counters["allocations_per_repaint"] = double(g_paint_allocations) / ticks;
  state.counters["bar_invalidations_per_tick"] = double(g_invalidations) / ticks;
  state.counters["other_invalidations_per_tick"] = double(g_other_invalidations) / ticks;
  state.counters["bar_repaints_per_tick"] = double(g_bar_paints) / ticks;
  g_allocations = g_paint_allocations = g_invalidations = g_other_invalidations = g_bar_paints = 0;
}

void BM_TickUnchanged(benchmark::State& state) {
  HWND page = host().page();
  set_percent(80);
  StatusPageProc(page, WM_TIMER, 100, 0);
  host().pump();
  const uint64_t hal = host().hal_requests();
  for (auto _ : state) {
    Counting counting;
    benchmark::DoNotOptimize(StatusPageProc(page, WM_TIMER, 100, 0));
  }
  report(state, hal);
}
BENCHMARK(BM_TickUnchanged);

// The tick and the repaint that follows it.
void BM_TickChangingPercent(benchmark::State& state) {
  HWND page = host().page();
  uint8_t percent = 60;
  const uint64_t hal = host().hal_requests();
  for (auto _ : state) {
    state.PauseTiming();
    percent = percent == 60 ? 61 : 60;
    set_percent(percent);
    state.ResumeTiming();
    Counting counting;
    benchmark::DoNotOptimize(StatusPageProc(page, WM_TIMER, 100, 0));
    g_in_paint = true;
    host().pump();
    g_in_paint = false;
  }
  report(state, hal);
}
BENCHMARK(BM_TickChangingPercent);

}  // namespace

BENCHMARK_MAIN();
