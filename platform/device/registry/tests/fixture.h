// Shared pieces of the registry store tests: a log that keeps its lines, a scratch folder, and
// small helpers to build values.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "device/core/device.h"
#include "device/kernel/log.h"
#include "device/registry/registry.h"
#include "winerror.h"
#include "winreg.h"

namespace ce::device::testing {

class MemoryLog final : public Log {
 public:
  uint64_t write(std::string_view line) override {
    lines.emplace_back(line);
    return lines.size();
  }
  std::vector<LogEntry> since(uint64_t) const override { return {}; }
  std::vector<std::string> lines;
};

// A fresh folder for hive files, removed with everything in it afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "regtest.XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<uint8_t> bytes(std::initializer_list<int> list) {
  std::vector<uint8_t> out;
  for (int b : list) out.push_back(uint8_t(b));
  return out;
}

// UTF-16 text as little-endian bytes, with a terminating NUL unless told otherwise.
inline std::vector<uint8_t> sz(std::u16string_view text, bool terminate = true) {
  std::vector<uint8_t> out;
  for (char16_t c : text) {
    out.push_back(uint8_t(c));
    out.push_back(uint8_t(c >> 8));
  }
  if (terminate) out.insert(out.end(), {0, 0});
  return out;
}

inline std::vector<uint8_t> dword(uint32_t v) {
  return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

inline KeyId create(Registry& r, std::u16string_view path, KeyId parent = kLocalMachine) {
  KeyId key = 0;
  bool created = false;
  EXPECT_EQ(r.create_key(parent, path, key, created), ERROR_SUCCESS);
  return key;
}

}  // namespace ce::device::testing
