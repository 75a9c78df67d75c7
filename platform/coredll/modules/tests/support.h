// Helpers of the modules tests: a fresh private device per test, its log, files, and running a
// handset program in a process of its own.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace modules_test {

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Lines of the device log that start with `prefix`, oldest first.
  std::vector<std::string> log_lines(std::string_view prefix) const;
};

std::u16string wide(const WCHAR* text, size_t length);
std::u16string wide(const WCHAR* text);
std::u16string wide(std::string_view utf8);

std::vector<uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, const std::vector<uint8_t>& bytes);
std::string temp_dir();

struct Run {
  int exit_code = -1;
  std::vector<std::string> log;  // the lines of the device log the program wrote
};
// Runs `program` with `args` and extra NAME=VALUE environment entries; its device log goes to a
// file that is read back.
Run run_program(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& env = {});

}  // namespace modules_test
