// cectl: the command line that drives a running handset. Each command is a function of the
// arguments after its name; it prints plain text, or with --json one JSON document, and returns
// the exit code: 0 done, 1 the device said no (the reason on standard error), 2 bad usage.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "device/station/process_hooks.h"
#include "device/transport/remote_device.h"
#include "json.h"

namespace cectl {

struct Usage : std::runtime_error {
  using std::runtime_error::runtime_error;
};
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Args = std::vector<std::string>;

class Session {
 public:
  Session(std::string socket_path, bool json) : socket_(std::move(socket_path)), json_(json) {}
  // Connects on first use; a device that cannot be reached is a refusal.
  ce::device::transport::RemoteDevice& device();
  ce::device::transport::Client& client() { return device().client(); }
  bool json() const { return json_; }
  // Prints the document with --json, the text otherwise.
  void print(const Json& doc, const std::string& text) const;
  // Prints {"ok": true} with --json, the text (if any) otherwise.
  void done(const std::string& text = {}) const;

 private:
  std::string socket_;
  bool json_;
  std::unique_ptr<ce::device::transport::RemoteDevice> device_;
};

// Argument helpers. Options are taken out of `args` wherever they stand (before a "--").
bool take_flag(Args& args, const std::string& name);
std::optional<std::string> take_option(Args& args, const std::string& name);
// A number in decimal or 0x hexadecimal. Text that is no number, and a number outside the
// range asked for, are usage errors that say which. A leading '-' is allowed when `negative`
// (the result is the two's complement); otherwise a negative number is out of range.
uint64_t parse_number(const std::string& text, const std::string& what, bool negative = false);
int64_t parse_signed(const std::string& text, const std::string& what);
uint64_t parse_ranged(const std::string& text, const std::string& what, uint64_t max);
bool parse_on_off(const std::string& text, const std::string& what);
// Text that becomes the handset's UTF-16 must be UTF-8: anything else is a usage error naming
// `what`, rather than text changed behind the user's back.
void require_utf8(const std::string& text, const std::string& what);
// A text in double quotes for plain output, with quotes, backslashes and control characters
// escaped as in C, so that where it ends reads unambiguously.
std::string quoted(const std::string& text);
std::string hex(uint64_t v);
// Requires exactly n arguments left (after the options).
void expect_count(const Args& args, size_t min, size_t max, const char* usage);

int cmd_status(Session& s, Args& a);
int cmd_time(Session& s, Args& a);
// The subcommands of time that speak of the wall clock (cmd_clock.cpp).
int time_date(Session& s, Args& a);
int time_set(Session& s, Args& a);
int time_zone(Session& s, Args& a);
int cmd_quit(Session& s, Args& a);
int cmd_log(Session& s, Args& a);
int cmd_events(Session& s, Args& a);
int cmd_launches(Session& s, Args& a);
int cmd_run(Session& s, Args& a);
int cmd_ps(Session& s, Args& a);
int cmd_wait(Session& s, Args& a);
int cmd_kill(Session& s, Args& a);
int cmd_reg(Session& s, Args& a);
int cmd_power(Session& s, Args& a);
int cmd_backpack(Session& s, Args& a);
int cmd_battery(Session& s, Args& a);
// backpack set, kept with battery set (cmd_battery.cpp).
int backpack_set(Session& s, Args& a);
int cmd_display(Session& s, Args& a);
int cmd_oem(Session& s, Args& a);
int cmd_windows(Session& s, Args& a);
int cmd_send(Session& s, Args& a);
int cmd_post(Session& s, Args& a);
int cmd_tap(Session& s, Args& a);
int cmd_down(Session& s, Args& a);
int cmd_move(Session& s, Args& a);
int cmd_up(Session& s, Args& a);
int cmd_key(Session& s, Args& a);
int cmd_type(Session& s, Args& a);
int cmd_ok(Session& s, Args& a);
int cmd_screenshot(Session& s, Args& a);
int cmd_files(Session& s, Args& a);

// Waiting for a condition instead of sleeping (cmd_wait.cpp); 124 when the time ran out.
constexpr int kTimedOut = 124;
int cmd_wait_window(Session& s, Args& a);
int cmd_wait_log(Session& s, Args& a);
int cmd_idle(Session& s, Args& a);
// One window of `windows`, as its JSON object and its line of text (cmd_windows.cpp).
Json window_json(const ce::device::WindowNode& n);
std::string window_line(const ce::device::WindowNode& n);

}  // namespace cectl
