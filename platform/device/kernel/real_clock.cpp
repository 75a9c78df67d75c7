// The real-time clock: milliseconds of the host's monotonic clock since the device booted.
#include <algorithm>
#include <chrono>
#include <thread>

#include "device/core/device.h"
#include "device/kernel/clock.h"

namespace ce::device {
namespace {

using Steady = std::chrono::steady_clock;

class RealClock final : public Clock {
 public:
  RealClock() = default;
  explicit RealClock(Steady::time_point boot) : boot_(boot) {}
  bool is_virtual() const override { return false; }

  // Whole milliseconds, rounded down. A boot time still ahead of the host's clock reads as 0,
  // since the negative difference would turn into a huge unsigned number.
  uint64_t now_ms() const override {
    auto elapsed = Steady::now() - boot_;
    return elapsed.count() < 0 ? 0
                               : static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
  }

  bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadline_ms,
                  const std::function<bool()>& pred) override {
    // Deadlines centuries away are waited for without a time limit.
    constexpr uint64_t kForever = uint64_t{1} << 50;
    if (deadline_ms >= kForever) {
      // Without a limit only the predicate can end the wait, so the result is true.
      cv.wait(lock, pred);
      return true;
    }
    // Returns what the predicate says at the end, so a condition met just as the deadline passes
    // still counts as true.
    return cv.wait_until(lock, boot_ + std::chrono::milliseconds(deadline_ms), pred);
  }

  void notify(std::condition_variable& cv) override { cv.notify_all(); }
  void join() override {}
  void leave() override {}
  // Lets real time pass by sleeping. With a stop function it sleeps in slices of at most kStopLook
  // and asks before each one; 0 ms returns true without asking. An empty function cannot be
  // called, hence the separate branch.
  bool advance_unless(uint64_t ms, const std::function<bool()>& stop) override {
    const auto until = Steady::now() + std::chrono::milliseconds(ms);
    if (!stop) {
      std::this_thread::sleep_until(until);
      return true;
    }
    while (Steady::now() < until) {
      if (stop()) return false;
      std::this_thread::sleep_until(std::min(until, Steady::now() + kStopLook));
    }
    return true;
  }

 private:
  Steady::time_point boot_ = Steady::now();
};

}  // namespace

std::unique_ptr<Clock> make_real_clock() { return std::make_unique<RealClock>(); }

// The boot time is a count on the steady clock's own epoch, so clocks given the same value on one
// host agree on their zero.
std::unique_ptr<Clock> make_real_clock(uint64_t boot_steady_ns) {
  return std::make_unique<RealClock>(Steady::time_point(std::chrono::nanoseconds(boot_steady_ns)));
}

}  // namespace ce::device
