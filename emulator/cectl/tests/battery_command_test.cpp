// cectl battery set and backpack set keep the records as the desktop window's panel does: the
// same steps taken through the panel on a private device and through cectl on a served one
// leave the same records, and what the device refuses is refused with its reason.
#include "device/core/device.h"
#include "device/drivers/drivers.h"
#include "harness.h"
#include "panel.h"

namespace e2e {
namespace {

using ce::frontend::PanelAction;

// Runs each command on a served device and reads the state back through cectl's JSON. power() and
// pack() build the same strings as record() and pack_record() do from a Drivers object, so the two
// devices can be compared as text.
class BatteryCommand : public Emulator {
 protected:
  void SetUp() override {
    Emulator::SetUp();
    start({"--shell", "none"});
  }
  // Line status, flag and percent joined by slashes, as in "0/1/80".
  std::string power() {
    std::string j = cectl({"--json", "power", "get"}).out;
    return std::to_string(number_after(j, "{", "ac_line_status")) + "/" +
           std::to_string(number_after(j, "{", "battery_flag")) + "/" +
           std::to_string(number_after(j, "{", "battery_life_percent"));
  }
  std::string pack() {
    std::string j = cectl({"--json", "backpack", "get"}).out;
    // Checked first so that a detached pack gives "none" whatever its other members hold, as in
    // pack_record().
    if (j.find("\"attached\":true") == std::string::npos) return "none";
    return std::to_string(number_after(j, "{", "percent")) + "/" + std::to_string(number_after(j, "{", "flags"));
  }
};

std::string record(ce::device::Drivers& d) {
  ce::device::PowerStatus p = d.power_status();
  return std::to_string(p.ac_line_status) + "/" + std::to_string(p.battery_flag) + "/" +
         std::to_string(p.battery_life_percent);
}

std::string pack_record(ce::device::Drivers& d) {
  ce::device::BackpackState b = d.backpack();
  if (!b.attached) return "none";
  // Both fields are 16 bits with the low byte first, at offsets 6 and 10: bytes 30 and 0 give 30 |
  // 0 << 8 = 30.
  return std::to_string(b.record[6] | b.record[7] << 8) + "/" + std::to_string(b.record[10] | b.record[11] << 8);
}

// The order of the steps matters: charging is refused without external power, so --ac on comes
// first, and the pack is attached before its charging and level are set. Comparing after each step
// shows which one made the devices differ.
TEST_F(BatteryCommand, TheSameStepsAsThePanelLeaveTheSameRecords) {
  ce::device::BootOptions options;
  options.virtual_clock = true;
  ce::device::Drivers& local = ce::device::boot_private(options).drivers();
  ce::frontend::DevicePanel panel(local);
  struct Step {
    PanelAction action;
    int value;
    std::vector<std::string> command;
  } steps[] = {
      {PanelAction::ExternalPower, 0, {"battery", "set", "--ac", "on"}},
      {PanelAction::BatteryLevel, 45, {"battery", "set", "--percent", "45"}},
      {PanelAction::Backpack, 0, {"backpack", "set", "--attached", "on"}},
      {PanelAction::BackpackCharging, 0, {"backpack", "set", "--charging", "on"}},
      {PanelAction::BackpackLevel, 30, {"backpack", "set", "--percent", "30"}},
      {PanelAction::Charging, 0, {"battery", "set", "--charging", "off"}},
      {PanelAction::ExternalPower, 0, {"battery", "set", "--ac", "off"}},
      {PanelAction::BatteryLevel, 4, {"battery", "set", "--percent", "4"}},
      {PanelAction::Backpack, 0, {"backpack", "set", "--attached", "off"}},
  };
  for (const Step& s : steps) {
    // Every command in the table has four words, which this indexing needs; the trace leaves out
    // "set" and reads, for example, "battery --ac on".
    SCOPED_TRACE(s.command[0] + " " + s.command[2] + " " + s.command[3]);
    panel.apply(s.action, s.value);
    Ran r = cectl(s.command);
    // Stops the test here, since later steps build on this one.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(power(), record(local));
    EXPECT_EQ(pack(), pack_record(local));
  }
  // Fixed values as well, because the comparisons alone would pass if both devices went wrong in
  // the same way. The last battery steps were --ac off and --percent 4.
  EXPECT_EQ(power(), "0/4/4");
}

// Status 2 stands for arguments rejected as bad usage, status 1 for a request refused because of
// the device's state. The cases share one device, so the checks after the loop also prove that no
// refused command left a partial change.
TEST_F(BatteryCommand, WhatTheDeviceRefusesIsRefusedWithItsReason) {
  struct Case {
    std::vector<std::string> command;
    int status;
    const char* said;
  } cases[] = {
      {{"battery", "set", "--charging", "on"}, 1, "only on external power"},
      {{"backpack", "set", "--charging", "on"}, 1, "only on external power"},
      {{"battery", "set", "--percent", "300"}, 2, "--percent"},
      {{"backpack", "set", "--percent", "101"}, 2, "--percent"},
      {{"backpack", "set", "--attached", "off", "--percent", "5"}, 1, "attached"},
      {{"battery", "set"}, 2, "changes nothing"},
      {{"battery", "set", "--ac", "maybe"}, 2, "--ac"},
  };
  for (const Case& c : cases) {
    Ran r = cectl(c.command);
    EXPECT_EQ(r.status, c.status) << c.command[2];
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  EXPECT_EQ(power(), "0/1/80");  // nothing changed
  EXPECT_EQ(pack(), "none");
  // With external power on, the refusal below can no longer be for lack of it and must come from
  // the full battery.
  ASSERT_EQ(cectl({"battery", "set", "--ac", "on", "--percent", "100"}).status, 0);
  EXPECT_EQ(power(), "1/1/100");  // full: no charging
  EXPECT_NE(cectl({"battery", "set", "--charging", "on"}).err.find("full"), std::string::npos);
}

}  // namespace
}  // namespace e2e
