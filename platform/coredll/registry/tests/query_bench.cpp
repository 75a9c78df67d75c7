// Reading a REG_DWORD from an open key, the call every configuration read ends in.
#include <windows.h>

#include <benchmark/benchmark.h>

#include "device/core/device.h"

namespace {

void BM_QueryDwordOnOpenKey(benchmark::State& state) {
  ce::device::boot_private(ce::device::BootOptions{});
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Power\\Timeouts", 0, nullptr, 0, 0,
                  nullptr, &key, nullptr);
  // A few neighbours, so the value is not alone in its key.
  const WCHAR* names[] = {L"ACUserIdle", L"BattUserIdle", L"ACSuspendTimeout", L"BattSuspendTimeout"};
  DWORD v = 60;
  for (const WCHAR* n : names) RegSetValueExW(key, n, 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4);
  for (auto _ : state) {
    DWORD value = 0, type = 0, size = sizeof value;
    LONG r = RegQueryValueExW(key, L"BattSuspendTimeout", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(value);
  }
  RegCloseKey(key);
}
BENCHMARK(BM_QueryDwordOnOpenKey);

}  // namespace

BENCHMARK_MAIN();
