// Each test boots a private device whose files are in a fresh host folder, with helpers to
// write and read files there through the handset's calls and to look at the host side.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/utf.h"
#include "device/core/device.h"

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = std::filesystem::temp_directory_path() / ("ce-files-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(base_);
    std::filesystem::create_directories(base_);
    ce::device::BootOptions options;
    options.virtual_clock = true;
    options.files_path = (base_ / "files").string();
    ce::device::boot_private(options);
  }
  void TearDown() override { std::filesystem::remove_all(base_); }

  std::filesystem::path host(const std::string& relative = "") const { return base_ / "files" / relative; }
  std::string host_text(const std::string& relative) const {
    std::ifstream in(host(relative), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Writes `text` to a new (or emptied) file; false when it cannot be made.
  static bool put(const wchar_t* path, const std::string& text) {
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD n = 0;
    bool ok = WriteFile(h, text.data(), DWORD(text.size()), &n, nullptr) && n == text.size();
    CloseHandle(h);
    return ok;
  }
  // The whole file, or "<error N>".
  static std::string get(const wchar_t* path) {
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<error " + std::to_string(GetLastError()) + ">";
    std::string out;
    char buffer[256];
    DWORD n = 0;
    while (ReadFile(h, buffer, sizeof buffer, &n, nullptr) && n > 0) out.append(buffer, n);
    CloseHandle(h);
    return out;
  }
  static std::string narrow(const wchar_t* text) { return ce::to_utf8(ce::view16(text)); }

  std::filesystem::path base_;
};
