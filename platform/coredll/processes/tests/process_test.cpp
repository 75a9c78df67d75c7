// Starting programs through ShellExecuteExW and CreateProcessW: a mapped program runs and its
// exit code is read; unknown programs and paths that leave the device fail; every launch is
// logged and listed.
#include <shellapi.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>

#include "device/processes/launcher.h"
#include "coredll/devices/tests/fixture.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// Runs real child processes through the public calls and checks what they received and how they
// ended. The fixture writes a program map that points device paths at a small helper program, then
// boots a device with it. The helper records its arguments and start-up variables in a file and
// exits with the code it was given, so a test waits for the exit before it reads that file.
// Launches that must fail are checked through the last error, the device's log and the launcher's
// own list.
class ProcessTest : public DevicesTest {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's
    // directories.
    dir_ = ::testing::TempDir() + "process-test-" + std::to_string(getpid());
    std::filesystem::create_directories(dir_);
    out_ = dir_ + "/out.txt";
    // The child finds its output file through this variable, so it has to be set before a launch.
    setenv("EXIT_HELPER_OUT", out_.c_str(), 1);
    std::string map = dir_ + "/programs.map";
    // The stream is a temporary, closed at the end of this statement, so the map is complete on
    // disk before the boot below is given its path.
    std::ofstream(map) << "# test programs\n"
                       << "\\windows\\exitcode.exe = " << EXIT_HELPER << "\n"
                       << "\\windows\\peghelp.exe = " << EXIT_HELPER << "\n"
                       << "\\windows\\library.dll = " << LIBRARY_FILE << "\n";
    ce::device::BootOptions options;
    options.programs_path = map;
    options.oem_info = "Test 5230";
    boot(options);
  }
  void TearDown() override {
    std::error_code ignored;
    // The overload with an error code does not throw, so a failed clean-up cannot fail the test.
    std::filesystem::remove_all(dir_, ignored);
  }

  // Gives an empty string when the helper has not written its file, so call it after the program's
  // exit.
  std::string helper_output() {
    std::ifstream in(out_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Waits at most 20 seconds, so a stuck child fails the test instead of hanging it. The handle
  // stays open for the caller to close.
  DWORD wait_exit(HANDLE process) {
    EXPECT_EQ(WaitForSingleObject(process, 20000), WAIT_OBJECT_0);
    // A value that no test expects, so a failed query shows up in the caller's comparison too.
    DWORD code = 0xDEAD;
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    return code;
  }
  // A valid record that asks to keep the process handle; tests change single fields to break it or
  // to drop the handle. The caller must close `hProcess` after a successful start.
  static SHELLEXECUTEINFOW exec_info(const wchar_t* file, const wchar_t* params) {
    SHELLEXECUTEINFOW sei{};
    sei.cbSize = sizeof sei;
    sei.fMask = SEE_MASK_NOCLOSEPROCESS;
    sei.lpVerb = L"open";
    sei.lpFile = file;
    sei.lpParameters = params;
    sei.nShow = SW_SHOW;
    return sei;
  }

  std::string dir_, out_;
};

TEST_F(ProcessTest, ShellExecuteStartsAMappedProgramWithItsArguments) {
  // The path's capitals differ from the map's, so this also checks that case is ignored. The
  // parameters hold a plain word, a quoted one with a space and an escaped quote, which must
  // arrive as three arguments.
  SHELLEXECUTEINFOW sei = exec_info(L"\\Windows\\ExitCode.exe", L"7 \"two words\" a\\\"b");
  ASSERT_TRUE(ShellExecuteExW(&sei));
  ASSERT_NE(sei.hProcess, nullptr);
  EXPECT_GT(reinterpret_cast<uintptr_t>(sei.hInstApp), 32u);
  EXPECT_EQ(wait_exit(sei.hProcess), 7u);
  EXPECT_TRUE(CloseHandle(sei.hProcess));

  // The command line reaches the program twice: split into arguments, and whole with its quotes
  // and backslash untouched. CE_SHOW is 5, the value of the SW_SHOW in the record.
  EXPECT_EQ(helper_output(),
            "arg=7\narg=two words\narg=a\"b\n"
            "CE_IMAGE=\\windows\\exitcode.exe\n"
            "CE_COMMAND_LINE=7 \"two words\" a\\\"b\n"
            "CE_SHOW=5\n"
            "CE_OEM_INFO=Test 5230\n"
            "CE_SCREEN=240x320@96\n"
            "CE_ORIENTATION=0\n");
  EXPECT_THAT(log_lines(), Contains("launch \\windows\\exitcode.exe \"7 \"two words\" a\\\"b\": ok"));
}

TEST_F(ProcessTest, CreateProcessGivesProcessAndThreadHandles) {
  PROCESS_INFORMATION pi{};
  // A bare name is enough: "exitcode" starts \windows\exitcode.exe.
  ASSERT_TRUE(CreateProcessW(L"exitcode", L"3", nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
  EXPECT_NE(pi.hProcess, nullptr);
  EXPECT_NE(pi.hThread, nullptr);
  EXPECT_NE(pi.dwProcessId, 0u);
  // The thread handle stands for the same device object as the process handle, so it is signalled
  // when the process ends.
  EXPECT_EQ(WaitForSingleObject(pi.hThread, 20000), WAIT_OBJECT_0);
  EXPECT_EQ(wait_exit(pi.hProcess), 3u);
  EXPECT_TRUE(CloseHandle(pi.hThread));
  EXPECT_TRUE(CloseHandle(pi.hProcess));

  // Without an application name the command line's first argument is the program.
  ASSERT_TRUE(CreateProcessW(nullptr, L"\"\\windows\\exitcode.exe\" 12 x", nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, nullptr, &pi));
  EXPECT_EQ(wait_exit(pi.hProcess), 12u);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  // The program's name is cut off the command line, so the first argument is 12 and the rest reads
  // "12 x". The helper opens its file for writing anew, so nothing of the first run is left in it.
  EXPECT_THAT(helper_output(), HasSubstr("arg=12\narg=x\nCE_IMAGE=\\windows\\exitcode.exe\nCE_COMMAND_LINE=12 x\n"));
}

TEST_F(ProcessTest, ChildrenBootWithTheScreenAsItIsNow) {
  // A quarter turn swaps the sides: the 240x320 screen must reach the child as 320x240.
  ASSERT_EQ(drivers().set_display_orientation(90), ce::device::DisplayChange::Successful);
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessW(L"exitcode", L"0", nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
  EXPECT_EQ(wait_exit(pi.hProcess), 0u);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  EXPECT_THAT(helper_output(), HasSubstr("CE_SCREEN=320x240@96\nCE_ORIENTATION=90\n"));
}

TEST_F(ProcessTest, HelpViewerStartsWithoutProcessInformation) {
  // As the property sheet's help does it: no process information is asked for, so nothing can
  // wait for the program; it writes nothing, so that it does not race the clean-up.
  unsetenv("EXIT_HELPER_OUT");
  ASSERT_TRUE(
      CreateProcessW(L"peghelp", L"ctpnl.htm#power", nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr));
  EXPECT_THAT(log_lines(), Contains("launch \\windows\\peghelp.exe \"ctpnl.htm#power\": ok"));
  // With no handle to query, the launcher's own list is the way to see that the program was
  // started.
  auto launches = device_->launcher().launches();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].params, "ctpnl.htm#power");
  EXPECT_NE(launches[0].pid, 0u);
}

TEST_F(ProcessTest, UnknownProgramsAndEscapingPathsAreNotFound) {
  struct Case {
    const wchar_t* file;
    const char* logged;
  } cases[] = {
      {L"\\windows\\nothere.exe", "launch \\windows\\nothere.exe \"x\": error 2: no program is mapped at this path"},
      {L"\\windows\\..\\..\\bin\\sh", "launch \\windows\\..\\..\\bin\\sh \"x\": error 2: the path leaves the device's root"},
      {L"..\\exitcode.exe", "launch ..\\exitcode.exe \"x\": error 2: the path leaves the device's root"},
  };
  // Each path goes through both calls, which must fail alike, and neither may leave a process
  // handle behind.
  for (const Case& c : cases) {
    SHELLEXECUTEINFOW sei = exec_info(c.file, L"x");
    SetLastError(0);
    EXPECT_FALSE(ShellExecuteExW(&sei));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(sei.hProcess, nullptr);
    // The shell call also reports the failure in the record, with its own code for a missing file.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(sei.hInstApp), static_cast<uintptr_t>(SE_ERR_FNF));

    SetLastError(0);
    PROCESS_INFORMATION pi{};
    EXPECT_FALSE(CreateProcessW(c.file, L"x", nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(pi.hProcess, nullptr);
    EXPECT_THAT(log_lines(), Contains(c.logged));
  }
  auto launches = device_->launcher().launches();
  // Three paths through two calls make six entries: failed launches are listed too.
  ASSERT_EQ(launches.size(), 6u);
  for (const auto& l : launches) EXPECT_EQ(l.error, static_cast<uint32_t>(ERROR_FILE_NOT_FOUND));
}

// A library in the program map can be loaded, not run: starting it is refused as a bad program
// file instead of crashing a new process.
TEST_F(ProcessTest, ALibraryIsNotStartedAsAProgram) {
  SHELLEXECUTEINFOW sei = exec_info(L"\\windows\\library.dll", L"");
  SetLastError(0);
  EXPECT_FALSE(ShellExecuteExW(&sei));
  // The exact reason survives in the last error, although the record's hInstApp has no separate
  // code for it.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
  EXPECT_EQ(sei.hProcess, nullptr);
  PROCESS_INFORMATION pi{};
  EXPECT_FALSE(CreateProcessW(L"\\windows\\library.dll", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
  auto launches = device_->launcher().launches();
  ASSERT_EQ(launches.size(), 2u);
  for (const auto& l : launches) {
    // A process id of 0 shows that no process was made.
    EXPECT_EQ(l.pid, 0u);
    EXPECT_NE(l.result.find("is a library, not a program"), std::string::npos) << l.result;
  }
}

TEST_F(ProcessTest, TerminateEndsARunningProgramWithTheGivenCode) {
  // "hang" keeps the helper waiting for ever, so the checks below cannot be overtaken by its exit.
  SHELLEXECUTEINFOW sei = exec_info(L"\\windows\\exitcode.exe", L"hang");
  ASSERT_TRUE(ShellExecuteExW(&sei));
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(sei.hProcess, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  // A timeout of 0 asks without waiting: the handle is not signalled while the program runs.
  EXPECT_EQ(WaitForSingleObject(sei.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  ASSERT_TRUE(TerminateProcess(sei.hProcess, 42));
  // The wait comes first because the exit code can be relied on once the handle is signalled.
  EXPECT_EQ(wait_exit(sei.hProcess), 42u);
  // The handle is still open, so the ended process is still known and the error is "access
  // denied", not "invalid handle". That changes once the handle is closed, as the last two checks
  // show.
  EXPECT_FALSE(TerminateProcess(sei.hProcess, 1)) << "it has ended";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(CloseHandle(sei.hProcess));
  EXPECT_FALSE(GetExitCodeProcess(sei.hProcess, &code));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(ProcessTest, ShellExecuteRefusesBadRecords) {
  SHELLEXECUTEINFOW sei = exec_info(L"\\windows\\exitcode.exe", L"0");
  // A size other than the structure's own is refused before any other field is read.
  sei.cbSize = 60 + 1;
  EXPECT_FALSE(ShellExecuteExW(&sei));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(ShellExecuteExW(nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  sei = exec_info(L"\\windows\\exitcode.exe", L"0");
  sei.lpVerb = L"print";
  EXPECT_FALSE(ShellExecuteExW(&sei));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_ASSOCIATION));
  // None of the three refused calls reached the launcher, which would have listed even a failed
  // start.
  EXPECT_TRUE(device_->launcher().launches().empty());

  // Without SEE_MASK_NOCLOSEPROCESS no handle comes back; a NULL verb means "open".
  sei = exec_info(L"\\windows\\exitcode.exe", nullptr);
  sei.fMask = 0;
  sei.lpVerb = nullptr;
  EXPECT_TRUE(ShellExecuteExW(&sei));
  EXPECT_EQ(sei.hProcess, nullptr);
}

}  // namespace
