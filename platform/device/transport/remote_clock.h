// The clock of a process on a served device.
//
// Real time: the device's boot on the host's monotonic clock is known from the hello, so the
// process reads the time itself and waits on its own condition variables.
//
// Virtual time: the device's time is asked for, and the process's threads wait locally, but
// the device must know when the process is idle and what it waits for. The clock keeps the
// same records as the device's own virtual clock (participants, idle sleepers, deadlines) and
// reports to the device whenever the summary changes: idle or not, the earliest deadline of an
// idle sleeper, how many pushes and wait answers it has handed over, and how many waits it has
// asked for. The device counts what it sent and the waits it has taken over; the process counts
// as idle only once it has handed over all that was sent, the device has taken over every wait
// asked for, and every participant is idle. When a deadline falls due the device pushes a tick, on which the
// due sleepers are woken. A participant blocked in a long call (a wait on the device) is idle:
// the device itself accounts for the waiting side of that call.
#pragma once

#include <memory>

#include "device/kernel/clock.h"
#include "device/transport/client.h"

namespace ce::device::transport {

std::unique_ptr<Clock> make_remote_real_clock(uint64_t boot_steady_ns);

struct RemoteVirtualState;

class RemoteVirtualClock final : public Clock, public ClockLink {
 public:
  explicit RemoteVirtualClock(Client& client);
  ~RemoteVirtualClock() override;

  bool is_virtual() const override { return true; }
  uint64_t now_ms() const override;
  bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadline_ms,
                  const std::function<bool()>& pred) override;
  void notify(std::condition_variable& cv) override;
  void join() override;
  void leave() override;
  // The device advances its clock; it stops early when the caller goes, not at `stop`.
  bool advance_unless(uint64_t ms, const std::function<bool()>& stop) override;

  void handed_over() override;
  void tick(uint64_t now_ms) override;
  void blocking_begins(bool counted) override;
  void blocking_ends() override;

 private:
  Client& client_;
  std::shared_ptr<RemoteVirtualState> state_;
};

}  // namespace ce::device::transport
