// Each test boots a fresh private device: in memory, with a virtual clock and an in-memory log.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include "device/core/device.h"
#include "device/kernel/clock.h"
#include "device/kernel/log.h"

class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::device::BootOptions options;
    options.virtual_clock = true;
    device_ = &ce::device::boot_private(options);
  }
  ce::device::Clock& clock() { return device_->clock(); }
  ce::device::Log& log() { return device_->log(); }

  ce::device::Device* device_ = nullptr;
};
