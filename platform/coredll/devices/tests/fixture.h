// Each test boots a fresh private device with a virtual clock; helpers reach its drivers.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "device/core/device.h"
#include "device/drivers/drivers.h"
#include "device/kernel/clock.h"
#include "device/kernel/log.h"

class DevicesTest : public ::testing::Test {
 protected:
  void SetUp() override { boot({}); }
  void boot(ce::device::BootOptions options) {
    options.virtual_clock = true;
    device_ = &ce::device::boot_private(options);
  }
  ce::device::Drivers& drivers() { return device_->drivers(); }
  std::vector<std::string> log_lines() {
    std::vector<std::string> out;
    for (const auto& e : device_->log().since(0)) out.push_back(e.text);
    return out;
  }

  ce::device::Device* device_ = nullptr;
};
