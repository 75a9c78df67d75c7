// The registry store as keys grow wide and deep: importing, booting from and saving a hive
// with many values in one key or many subkeys of one key, listing them, and the deepest key a
// tree may hold. Each should grow linearly (or n log n) with the count.
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "device/core/device.h"
#include "device/kernel/log.h"
#include "device/registry/registry.h"
#include "winreg.h"

namespace {

using namespace ce::device;

class QuietLog final : public Log {
 public:
  uint64_t write(std::string_view) override { return ++n_; }
  std::vector<LogEntry> since(uint64_t) const override { return {}; }

 private:
  uint64_t n_ = 0;
};

std::string many_values(int64_t n) {
  std::string text = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Wide]\n";
  for (int64_t i = 0; i < n; ++i) text += "\"Value" + std::to_string(i) + "\"=dword:" + std::to_string(i % 10) + "\n";
  return text;
}

std::string many_subkeys(int64_t n) {
  std::string text = "REGEDIT4\n\n";
  for (int64_t i = 0; i < n; ++i) text += "[HKEY_LOCAL_MACHINE\\Software\\Wide\\Key" + std::to_string(i) + "]\n\"v\"=dword:1\n";
  return text;
}

std::string deep_key() {
  std::string text = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE";
  for (int i = 0; i < 512; ++i) text += "\\k";
  return text + "]\n\"v\"=dword:1\n";
}

// A scratch file for the hive, removed afterwards.
struct ScratchHive {
  ScratchHive() {
    std::string pattern = (std::filesystem::temp_directory_path() / "regbench.XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    path = dir + "/registry.reg";
  }
  ~ScratchHive() { std::filesystem::remove_all(dir); }
  std::string dir, path;
};

void import_text(benchmark::State& state, const std::string& text) {
  QuietLog log;
  for (auto _ : state) {
    auto r = make_local_registry("", log);
    std::string error;
    if (r->import_reg(text, error) != 0) state.SkipWithError(error.c_str());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// What a boot reads: the hive a save of that text wrote.
void boot_from(benchmark::State& state, const std::string& text) {
  ScratchHive hive;
  QuietLog log;
  {
    auto r = make_local_registry(hive.path, log);
    std::string error;
    r->import_reg(text, error);
    r->flush_all();
  }
  for (auto _ : state) benchmark::DoNotOptimize(make_local_registry(hive.path, log));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ImportValuesInOneKey(benchmark::State& state) { import_text(state, many_values(state.range(0))); }
BENCHMARK(BM_ImportValuesInOneKey)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BootWithValuesInOneKey(benchmark::State& state) { boot_from(state, many_values(state.range(0))); }
BENCHMARK(BM_BootWithValuesInOneKey)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ImportSubkeysOfOneKey(benchmark::State& state) { import_text(state, many_subkeys(state.range(0))); }
BENCHMARK(BM_ImportSubkeysOfOneKey)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BootWithSubkeysOfOneKey(benchmark::State& state) { boot_from(state, many_subkeys(state.range(0))); }
BENCHMARK(BM_BootWithSubkeysOfOneKey)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// RegEnumValue and RegEnumKeyEx over every entry, index after index.
void BM_EnumerateValuesAndSubkeys(benchmark::State& state) {
  QuietLog log;
  auto r = make_local_registry("", log);
  std::string error;
  r->import_reg(many_values(state.range(0)), error);
  r->import_reg(many_subkeys(state.range(0)), error);
  KeyId key = 0;
  r->open_key(kLocalMachine, u"Software\\Wide", key);
  for (auto _ : state) {
    RegValue v;
    for (uint32_t i = 0; r->enum_value(key, i, v) == 0; ++i) benchmark::DoNotOptimize(v);
    std::u16string name;
    for (uint32_t i = 0; r->enum_key(key, i, name) == 0; ++i) benchmark::DoNotOptimize(name);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_EnumerateValuesAndSubkeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The deepest key there may be, saved: one section per level, each naming its full path.
void BM_SaveTheDeepestKey(benchmark::State& state) {
  ScratchHive hive;
  QuietLog log;
  auto r = make_local_registry(hive.path, log);
  std::string error;
  r->import_reg(deep_key(), error);
  uint8_t n = 0;
  for (auto _ : state) {
    r->set_value(kLocalMachine, u"n", REG_DWORD, {++n, 0, 0, 0});
    if (r->flush(kLocalMachine) != 0) state.SkipWithError("the save failed");
  }
  state.counters["hive_bytes"] = double(std::filesystem::file_size(hive.path));
}
BENCHMARK(BM_SaveTheDeepestKey)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
