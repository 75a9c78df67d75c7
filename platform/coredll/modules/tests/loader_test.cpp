// Loading handset libraries: DllMain order, ordinal exports, data files that run nothing,
// damaged files refused, and the start-up and exit of a program.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <filesystem>

#include "coredll/modules/elf_reader.h"
#include "support.h"

using modules_test::wide;
using Lines = std::vector<std::string>;

namespace {

// The tests follow a library's life through the lines it writes to the device log. The lines add
// up over a test, so later checks count those of earlier loads too.
class Loader : public modules_test::DeviceTest {
 protected:
  static std::u16string path16(const char* path) { return wide(std::string_view(path)); }
  static HMODULE load(const char* path) { return LoadLibraryW(reinterpret_cast<LPCWSTR>(path16(path).c_str())); }
  static HMODULE load_data(const std::string& path) {
    return LoadLibraryExW(reinterpret_cast<LPCWSTR>(path16(path.c_str()).c_str()), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  }
  static bool mapped(const char* path) {
    // RTLD_NOLOAD gives a handle only if the library is already in the process. That handle counts
    // as a reference, so without the dlclose this check would itself keep the library mapped after
    // its last FreeLibrary.
    void* dl = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (dl) dlclose(dl);
    return dl != nullptr;
  }
};

TEST_F(Loader, AttachesOnceAndDetachesOnTheLastFree) {
  HMODULE first = load(PROBE_LIBRARY);
  ASSERT_NE(first, nullptr);
  HMODULE second = load(PROBE_LIBRARY);
  EXPECT_EQ(second, first);
  // Reason 1 is the process attach and 0 the detach. "call" means that lpReserved was null, as for
  // a library loaded or freed by a call and not at process exit. The second load adds no line.
  EXPECT_EQ(log_lines("probe:"), (Lines{"probe: constructed", "probe: DllMain 1 call"}));
  EXPECT_EQ(GetModuleHandleW(L"probe.dll"), first);

  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(log_lines("probe:").size(), 2u) << "still referenced";
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(log_lines("probe:"), (Lines{"probe: constructed", "probe: DllMain 1 call", "probe: DllMain 0 call",
                                        "probe: destroyed"}));
  EXPECT_FALSE(mapped(PROBE_LIBRARY));
  // The last reference is gone, so the old handle no longer names a module.
  EXPECT_FALSE(FreeLibrary(first));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GetModuleHandleW(L"probe.dll"), nullptr);

  HMODULE again = load(PROBE_LIBRARY);
  ASSERT_NE(again, nullptr);
  // One line is left from the first load and one comes from this one.
  EXPECT_EQ(log_lines("probe: DllMain 1").size(), 2u) << "a new load attaches again";
  FreeLibrary(again);
}

TEST_F(Loader, FindsExportsByOrdinalAndByNameUnlessNoname) {
  HMODULE h = load(PROBE_LIBRARY);
  ASSERT_NE(h, nullptr);
  using Fn = int(WINAPI*)();
  // A missing export gives -1, which no probe function returns, so the test reports a failure and
  // does not call through null.
  auto call = [&](LPCWSTR name) {
    FARPROC p = GetProcAddressW(h, name);
    return p ? reinterpret_cast<Fn>(reinterpret_cast<void*>(p))() : -1;
  };
  EXPECT_EQ(call(MAKEINTRESOURCE(1)), 42);
  EXPECT_EQ(call(L"ProbeAnswer"), 42);
  EXPECT_EQ(call(MAKEINTRESOURCE(240)), 240);
  EXPECT_EQ(call(MAKEINTRESOURCE(3)), 7);
  EXPECT_EQ(call(L"Renamed"), 7);
  // ProbeHidden has only ordinal 240, ProbeRenamed is exported only as "Renamed", and DllMain is
  // not exported. Ordinal 2 falls in a gap and 241 lies past the highest one used here.
  for (LPCWSTR missing : std::initializer_list<LPCWSTR>{L"ProbeHidden", L"ProbeRenamed", L"DllMain", MAKEINTRESOURCE(2), MAKEINTRESOURCE(241)}) {
    SetLastError(0);
    EXPECT_EQ(GetProcAddressW(h, missing), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  }
  // The functions' own names are not in the library's dynamic symbol table.
  void* dl = dlopen(PROBE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(dl, nullptr);
  for (const char* name : {"ProbeAnswer", "ProbeHidden", "ProbeRenamed", "DllMain"}) EXPECT_EQ(dlsym(dl, name), nullptr) << name;
  EXPECT_NE(dlsym(dl, "ce_module_entry"), nullptr);
  // dlopen took a reference of its own, which has to go before FreeLibrary can unload the library.
  dlclose(dl);
  FreeLibrary(h);
}

TEST_F(Loader, RefusedAttachUnloadsTheLibrary) {
  EXPECT_EQ(load(REFUSE_LIBRARY), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
  // DllMain is called with the detach reason even though it refused the attach, and the library is
  // unmapped after that.
  EXPECT_EQ(log_lines("refuse:"), (Lines{"refuse: DllMain 1", "refuse: DllMain 0"}));
  EXPECT_FALSE(mapped(REFUSE_LIBRARY));

  // Clears the error of the refused load, so the check below can pass only on a code set by the
  // second one.
  SetLastError(0);
  EXPECT_EQ(load("/nonexistent/library.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(Loader, DataFileRunsNothingAndGivesResources) {
  HMODULE h = load_data(PROBE_LIBRARY);
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(log_lines("probe:").empty()) << "no constructor, no DllMain";
  EXPECT_FALSE(mapped(PROBE_LIBRARY));
  // The shared handle now has two references, which is why two frees succeed at the end and the
  // third fails.
  EXPECT_EQ(load_data(PROBE_LIBRARY), h) << "a second load shares the first";

  WCHAR text[16];
  EXPECT_EQ(LoadStringW(h, 1, text, 16), 6) << "compiled with /n: the NUL is part of the string";
  EXPECT_EQ(wide(text), u"Probe");
  // With no buffer, LoadStringW returns the address of the string inside the module. Reading it up
  // to a NUL works here only because this string stores one.
  auto* in_place = reinterpret_cast<const WCHAR*>(LoadStringW(h, 1, nullptr, 0));
  ASSERT_NE(in_place, nullptr);
  EXPECT_EQ(wide(in_place), u"Probe");
  HRSRC r = FindResourceW(h, MAKEINTRESOURCE(200), RT_RCDATA);
  ASSERT_NE(r, nullptr);
  // The text is built from the exact resource size, so a terminator or padding counted as data
  // would make the comparison fail.
  EXPECT_EQ(std::string(static_cast<const char*>(LockResource(LoadResource(h, r))), SizeofResource(h, r)), "probe data");

  EXPECT_EQ(GetProcAddressW(h, MAKEINTRESOURCE(1)), nullptr);
  // A data file has no code to look up, so the handle itself is refused, unlike a missing export,
  // which gives ERROR_PROC_NOT_FOUND.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_FALSE(FreeLibrary(h));
  EXPECT_TRUE(log_lines("probe:").empty());
}

// Copies of the probe library, damaged in one place each, are refused before anything of them
// runs, with ERROR_BAD_FORMAT and a log line naming the file and the damage.
TEST_F(Loader, DamagedFilesAreRefused) {
  const std::vector<uint8_t> good = modules_test::read_file(PROBE_LIBRARY);
  ce::modules::ElfLookup found = ce::modules::find_elf_section(good, "ce_rsrc");
  ASSERT_TRUE(found.section);
  const ce::modules::ElfSection rsrc = *found.section;
  uint64_t shoff;
  // In a 64-bit ELF file, the 8 bytes at 0x28 hold the file offset of the section header table.
  // Each header takes 64 bytes, with the section's own file offset at +24 and its size at +32.
  std::memcpy(&shoff, good.data() + 0x28, 8);
  uint64_t rsrc_header = 0;
  for (uint64_t at = shoff; at + 64 <= good.size(); at += 64) {
    uint64_t offset;
    std::memcpy(&offset, good.data() + at + 24, 8);
    // The header is recognised by its offset field. Zero can stand for "not found" because the ELF
    // header occupies the start of the file.
    if (offset == rsrc.offset) rsrc_header = at;
  }
  ASSERT_NE(rsrc_header, 0u);

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  // Writes 8 bytes, the width of the offset and size fields patched below, into a fresh copy, so
  // each case has a single damage.
  auto patched = [&](uint64_t at, uint64_t value) {
    std::vector<uint8_t> b = good;
    std::memcpy(b.data() + at, &value, 8);
    return b;
  };
  std::vector<Case> cases;
  cases.push_back({"not-elf.dll", std::vector<uint8_t>(4096, 'x'), "not an ELF file"});
  // The first half still starts with a valid ELF header, so the refusal has to come from the
  // section headers.
  cases.push_back({"truncated.dll", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2),
                   "section headers"});
  cases.push_back({"outside.dll", patched(rsrc_header + 24, good.size() - 16), "lies outside the file"});
  // 40 bytes hold the 32-byte marker entry and 8 bytes of the next one. The section itself lies
  // inside the file, so it is the .res reader that has to refuse it.
  cases.push_back({"short-res.dll", patched(rsrc_header + 32, 40), "resource"});

  const std::string dir = modules_test::temp_dir();
  for (const Case& c : cases) {
    const std::string path = dir + "/" + c.name;
    modules_test::write_file(path, c.bytes);
    for (bool as_data : {true, false}) {
      SetLastError(0);
      HMODULE h = as_data ? load_data(path) : load(path.c_str());
      EXPECT_EQ(h, nullptr) << c.name;
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT)) << c.name;
      // Each way of loading logs under its own function name, so the two rounds do not count each
      // other's line. Exactly one line is expected per refused load.
      Lines lines = log_lines(as_data ? "LoadLibraryExW: " + path : "LoadLibraryW: " + path);
      ASSERT_EQ(lines.size(), 1u) << c.name;
      EXPECT_NE(lines[0].find(c.error), std::string::npos) << lines[0];
    }
  }
  EXPECT_TRUE(log_lines("probe:").empty()) << "nothing of a damaged library ran";
  std::filesystem::remove_all(dir);
}

TEST(Program, RunsStaticObjectsAroundWinMainAndDetachesAtExit) {
  // The expected command line shows the quoting: arguments with spaces and empty ones are put in
  // quotes, inner quotes get a backslash, and the final backslash of an unquoted argument stays
  // single.
  modules_test::Run run = modules_test::run_program(EXIT_PROBE, {"plain", "two words", "", "say \"hi\"", "end\\"},
                                                    {std::string("PROBE_LIBRARY=") + PROBE_LIBRARY});
  EXPECT_EQ(run.exit_code, 7);
  // The program never frees the library, so its detach comes after WinMain returns and says
  // "exit". It still runs before the program's own static objects are destroyed, and those go in
  // reverse order of construction.
  EXPECT_EQ(run.log, (Lines{
                         "exit_probe: construct first",
                         "exit_probe: construct second",
                         R"(exit_probe: WinMain [plain "two words" "" "say \"hi\"" end\] show 5 prev 1 self 1)",
                         "probe: constructed",
                         "probe: DllMain 1 call",
                         "exit_probe: loaded 1",
                         "exit_probe: WinMain returns",
                         "probe: DllMain 0 exit",
                         "probe: destroyed",
                         "exit_probe: destroy second",
                         "exit_probe: destroy first",
                     }));
}

}  // namespace
