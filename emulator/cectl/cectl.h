// cectl: the command line that drives a running handset. Each command is a function of the
// arguments after its name; it prints plain text, or with --json one JSON document, and returns
// 0, or for run --wait and wait the program's exit code. What goes wrong is thrown as an Error,
// whose kind alone decides the exit code (main.cpp prints it).
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "device/station/process_hooks.h"
#include "device/transport/remote_device.h"
#include "json.h"

namespace cectl {

// A failure of a command: its kind (the exit code), what to tell the user, and what it was about
// (members such as "pid", "path" or "key" of the --json error object).
struct Error : std::runtime_error {
  enum class Kind {
    Refused = 1,      // the device said no, or what was asked cannot be done
    Usage = 2,        // the command line is wrong
    Unreachable = 3,  // the device could not be reached, did not answer, or went away
    TimedOut = 124,   // what run --wait or wait waited for did not happen in time
  };
  Error(Kind k, const std::string& message) : std::runtime_error(message), kind(k) {}
  // Names the subject; returns the error, to be thrown.
  Error& about(std::string key, Json value) {
    subject.emplace_back(std::move(key), std::move(value));
    return *this;
  }
  int exit_code() const { return int(kind); }
  // {"error": MESSAGE, "code": N, subject...}
  Json json() const;

  Kind kind;
  Json::Object subject;
};

inline Error usage_error(const std::string& message) { return Error(Error::Kind::Usage, message); }
inline Error refusal(const std::string& message) { return Error(Error::Kind::Refused, message); }
inline Error unreachable(const std::string& message) { return Error(Error::Kind::Unreachable, message); }

using Args = std::vector<std::string>;

// How long a command waits for the device's answer unless --timeout says otherwise: longer than
// the device waits for a program's own answer (a sent message, a window tree), so that a slow
// program is reported as such and not as a device gone.
inline constexpr std::chrono::milliseconds kDefaultTimeout{15000};
inline constexpr uint64_t kMaxTimeoutSeconds = 24 * 3600;

class Session {
 public:
  Session(std::string socket_path, bool json, std::chrono::milliseconds timeout)
      : socket_(std::move(socket_path)), json_(json), timeout_(timeout) {}
  // Connects on first use; a device that cannot be reached, or does not answer in time, is
  // unreachable.
  ce::device::transport::RemoteDevice& device();
  // A command that waits by nature (quit's closing of the programs) lets the device take at
  // least this long for each answer.
  void allow(std::chrono::milliseconds timeout);
  // Lets go of the connection: the next device() connects again (to a device booted anew).
  void disconnect() { device_.reset(); }
  ce::device::transport::Client& client() { return device().client(); }
  bool json() const { return json_; }
  // Prints the document with --json, the text otherwise.
  void print(const Json& doc, const std::string& text) const;
  // Prints {"ok": true} with --json, the text (if any) otherwise.
  void done(const std::string& text = {}) const;

 private:
  std::string socket_;
  bool json_;
  std::chrono::milliseconds timeout_;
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
// The values a command takes, by the kind of thing it sets. The raw commands (power set, backpack
// attach) write a driver's record as it stands, for fault injection: any value the field holds.
// The high-level ones (battery set, backpack set) change the batteries as a person does: a level
// is a percentage.
enum class Field { Byte, Word, Percent };
uint64_t parse_field(const std::string& text, const std::string& what, Field field);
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
int cmd_reset(Session& s, Args& a);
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
int cmd_map(Session& s, Args& a);
// A stroke that stays down: down, the time held (on the device's clock), up.
int cmd_hold(Session& s, Args& a);
// A tap at a point of the screen, checked against its size (cmd_screen.cpp).
void tap_at(Session& s, int x, int y);
// Picks an item of the open menu, or of a soft key's menu (cmd_menu.cpp).
int cmd_menu(Session& s, Args& a);

// Waiting for a condition instead of sleeping (cmd_wait.cpp); 124 when the time ran out.
int cmd_wait_window(Session& s, Args& a);
int cmd_wait_log(Session& s, Args& a);
int cmd_idle(Session& s, Args& a);
// One window of `windows`, as its JSON object and its line of text (cmd_windows.cpp).
Json window_json(const ce::device::WindowNode& n);
std::string window_line(const ce::device::WindowNode& n);

}  // namespace cectl
