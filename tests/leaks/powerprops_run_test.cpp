// A scripted run of the power settings program on a private device with a virtual clock: the
// sheet shown, every page visited, the battery and the backpack battery moved through their
// states, the screen turned, the program closed. Its worth is in the sanitizer build, where the
// process must end without a leak or an invalid access, and under valgrind in the plain build.
#include <gtest/gtest.h>

#include "harness.h"
#include "heap.h"

using namespace powerprops_test;
using ce::device::make_backpack_record;
using ce::device::PowerStatus;

namespace {

PowerStatus status(uint8_t line, uint8_t flag, uint8_t percent) {
  PowerStatus s;
  s.ac_line_status = line;
  s.battery_flag = flag;
  s.battery_life_percent = percent;
  return s;
}

TEST(LeakCheck, PowerpropsScriptedRun) {
  Options setup;
  setup.registry = kLogKey;
  setup.backpack = make_backpack_record(60, 0x0020, 0x0040);
  Program program(setup);
  program.start();
  ASSERT_NE(program.sheet(), nullptr) << program.tree();
  ASSERT_EQ(program.tab_titles(), (std::vector<std::string>{"Main", "Advanced", "Backpack"}));

  // Every page once, then back to the first.
  for (int page : {1, 2, 0}) {
    program.open_tab(page);
    ASSERT_EQ(program.page(), program.page_at(page)) << page;
  }

  // The main battery through its states, a page timer tick after each, on a different page each
  // time; the backpack battery's charge changes with it.
  struct State {
    PowerStatus power;
    uint16_t backpack_percent;
  } states[] = {
      {status(1, 8, 45), 60},    // charging
      {status(0, 1, 80), 55},    // high
      {status(0, 2, 15), 30},    // low
      {status(0, 4, 3), 5},      // critical
      {status(255, 255, 255), 0},  // unknown
      {status(1, 128, 255), 100},  // no battery, external power
  };
  int page = 0;
  for (const State& s : states) {
    program.drivers().set_power_status(s.power);
    program.drivers().attach_backpack(make_backpack_record(s.backpack_percent, 0x0020, 0x0040));
    program.advance(1000);
    ASSERT_TRUE(program.running()) << "battery " << int(s.power.battery_flag);
    page = (page + 1) % 3;
    program.open_tab(page);
  }

  // The screen turned and back: every page lays itself out again.
  program.drivers().set_display_orientation(90);
  program.advance(1000);
  program.drivers().set_display_orientation(0);
  program.advance(1000);
  ASSERT_TRUE(program.running());

  EXPECT_EQ(program.close(), 0);
}

TEST(LeakCheck, PowerpropsHeapStaysFlatAcrossTicks) {
  Options setup;
  setup.backpack = make_backpack_record(60, 0x0020, 0x0040);
  Program program(setup);
  program.start();
  auto cycle = [&](int n) {
    for (int i = 0; i < n; ++i) {
      program.drivers().set_power_status(status(i % 2, i % 2 ? 8 : 2, uint8_t(10 + i % 80)));
      program.drivers().attach_backpack(make_backpack_record(uint16_t(i % 100), 0x0020, 0x0040));
      program.advance(1000);
      program.open_tab(i % 3);
    }
  };
  cycle(10);
  size_t before = leaks::heap_in_use();
  cycle(200);
  size_t after = leaks::heap_in_use();
  EXPECT_LT(after, before + leaks::kHeapAllowance) << "heap grew from " << before << " to " << after << " bytes over 200 ticks";
  EXPECT_EQ(program.close(), 0);
}

TEST(LeakCheck, PowerpropsClosedByTheBackpackLeaving) {
  Options setup;
  setup.backpack = make_backpack_record(60, 0x0020, 0x0040);
  Program program(setup);
  program.start();
  program.open_tab(2);
  program.drivers().detach_backpack();
  program.advance(1000);
  EXPECT_EQ(program.exit_code(), 0) << "the page-set check closes the program";
}

}  // namespace
