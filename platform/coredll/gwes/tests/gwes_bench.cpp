// Window manager speed: a SendMessageW round trip, and the CPU an idle message loop with a
// one-second timer uses (it should use none between ticks).
#include <benchmark/benchmark.h>
#include <windows.h>

#include <time.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

LRESULT CALLBACK echo_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER) return LRESULT(w + 1);
  return DefWindowProcW(h, m, w, l);
}

HWND make_window(LPCWSTR cls, WNDPROC proc) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = cls;
  RegisterClassW(&wc);
  return CreateWindowExW(0, cls, nullptr, 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
}

void BM_SendMessageRoundTrip(benchmark::State& state) {
  static HWND h = make_window(L"echo", echo_proc);
  WPARAM i = 0;
  for (auto _ : state) {
    i = WPARAM(SendMessageW(h, WM_USER, i, 0));
    benchmark::DoNotOptimize(i);
  }
}
BENCHMARK(BM_SendMessageRoundTrip);

std::atomic<int> g_ticks{0};
LRESULT CALLBACK tick_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_TIMER) {
    ++g_ticks;
    return 0;
  }
  if (m == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(h, m, w, l);
}

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The loop runs on its own thread; the benchmark thread sleeps, so the process's CPU time over
// the run is what the idle loop (and its timer ticks) cost.
void BM_IdleLoopWithOneSecondTimer(benchmark::State& state) {
  std::atomic<HWND> window{nullptr};
  std::thread loop([&] {
    HWND w = make_window(L"ticker", tick_proc);
    SetTimer(w, 1, 1000, nullptr);
    window = w;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  });
  while (!window) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const double seconds = double(state.range(0));
  double cpu = 0;
  int ticks = 0;
  for (auto _ : state) {
    int t0 = g_ticks;
    double c0 = cpu_seconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    cpu += cpu_seconds() - c0;
    ticks += g_ticks - t0;
  }
  PostMessageW(window, WM_CLOSE, 0, 0);
  loop.join();
  state.counters["cpu_us_per_s"] = cpu * 1e6 / (seconds * double(state.iterations()));
  state.counters["ticks_per_s"] = double(ticks) / (seconds * double(state.iterations()));
}
BENCHMARK(BM_IdleLoopWithOneSecondTimer)->Arg(5)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
