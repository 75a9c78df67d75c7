/*
 * Gives the module tests a private device to run on, text conversions for comparing strings, file
 * access and a way to run a program in a child process. DeviceTest boots a device before each
 * test, and log_lines reads that device's log in memory. A child's log comes back through a file
 * instead: run_program names it in CE_LOG, waits for the child to end, reads the lines and then
 * removes the directory.
 */
#include "support.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "device/core/device.h"
#include "base/utf.h"
#include "device/kernel/log.h"

extern char** environ;

namespace modules_test {

void DeviceTest::SetUp() { ce::device::boot_private(ce::device::BootOptions{}); }

std::vector<std::string> DeviceTest::log_lines(std::string_view prefix) const {
  std::vector<std::string> lines;
  for (const ce::device::LogEntry& e : ce::device::current().log().since(0)) {
    if (e.text.starts_with(prefix)) lines.push_back(e.text);
  }
  return lines;
}

// Takes exactly `length` units, embedded NULs included.
std::u16string wide(const WCHAR* text, size_t length) {
  return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}
std::u16string wide(const WCHAR* text) { return std::u16string(ce::view16(text)); }
std::u16string wide(std::string_view utf8) { return ce::to_utf16(utf8); }

std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// mkdtemp replaces the X characters in place, so it needs a writable string. The result is empty
// on failure; otherwise the caller removes the directory.
std::string temp_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "modules-test-XXXXXX").string();
  const char* dir = mkdtemp(pattern.data());
  return dir ? std::string(dir) : std::string();
}

Run run_program(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env) {
  const std::string log_path = temp_dir() + "/device.log";
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    // Settings meant for the test process itself must not reach the child; the caller's own
    // entries are added after this filter.
    if (!std::string_view(*e).starts_with("CE_")) environment.emplace_back(*e);
  }
  environment.push_back("CE_LOG=" + log_path);
  environment.insert(environment.end(), env.begin(), env.end());
  std::vector<std::string> argv_text{program};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv, envp;
  // The pointers lead into the strings, so both string vectors must be complete by now: growing
  // one later could move its strings.
  for (std::string& a : argv_text) argv.push_back(a.data());
  for (std::string& e : environment) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);

  Run run;
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return run;
  int status = 0;
  waitpid(pid, &status, 0);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(log_path);
  for (std::string line; std::getline(in, line);) run.log.push_back(line);
  std::filesystem::remove_all(std::filesystem::path(log_path).parent_path());
  return run;
}

}  // namespace modules_test
