// status, time, quit, log, events, launches.
#include <chrono>
#include <cstring>
#include <thread>

#include "cectl.h"
#include "device/core/screens.h"
#include "device/processes/launcher.h"
#include "device/kernel/clock.h"
#include "device/kernel/log.h"
#include "device/kernel/objects.h"
#include "device/registry/registry.h"
#include "device/transport/remote.h"

namespace cectl {

using namespace ce::device;

namespace {

// Whether the handset receives incoming beams: the Beam settings' HKCU\ControlPanel\Beam
// "ReceiveAll" (a DWORD, not 0: yes), yes while it is missing.
bool receives_beams(Registry& reg) {
  KeyId key = 0;
  uint32_t type = 0;
  std::vector<uint8_t> data;
  // A missing key, a missing value and data that is not four bytes long all count as yes; only a
  // stored four-byte zero turns beams off.
  if (reg.open_key(kCurrentUser, u"ControlPanel\\Beam", key) != 0 || reg.query_value(key, u"ReceiveAll", type, data) != 0 ||
      data.size() != 4)
    return true;
  uint32_t v = 0;
  std::memcpy(&v, data.data(), 4);
  return v != 0;
}

}  // namespace

int cmd_status(Session& s, Args& a) {
  expect_count(a, 0, 0, "status");
  // The names bind by position to the results of the Status method, so a change in that method's
  // order must be repeated here. `fg` is the foreground window, and 0 means there is none.
  auto [screen, virtual_clock, now, fg, fg_pid, title, screen_on, wait_cursor, dimmed, level] =
      transport::call<wire::Method::Status>(s.client());
  // This and the awake call below are requests of their own after Status, so the report is not one
  // snapshot: the device may change in between.
  const bool beams = receives_beams(s.device().registry());
  // A screen that is off wins over dimmed: with both set the backlight reads "off".
  const char* backlight = !screen_on ? "off" : dimmed ? "dimmed" : "on";
  const bool awake = transport::call<wire::Method::PowerAwake>(s.client());
  // The members stay the same whatever the state: without a foreground window its pid, handle and
  // title are null, so a script can rely on the names being there.
  Json doc = Json::object()
                 .set("width", screen.width)
                 .set("height", screen.height)
                 .set("dpi", screen.dpi)
                 .set("orientation", screen.orientation_degrees)
                 .set("clock", virtual_clock ? "virtual" : "real")
                 .set("time_ms", now)
                 .set("foreground_pid", fg ? Json(fg_pid) : Json())
                 .set("foreground_hwnd", fg ? Json(hex(fg)) : Json())
                 .set("navbar_title", fg ? Json(title) : Json())
                 .set("screen_on", screen_on)
                 .set("awake", awake)
                 .set("wait_cursor", wait_cursor)
                 .set("backlight", backlight)
                 .set("backlight_level", level)
                 .set("receive_beams", beams);
  std::string text = "screen " + describe_screen(screen) + ", orientation " + std::to_string(screen.orientation_degrees) + "\n";
  text += "clock " + std::string(virtual_clock ? "virtual" : "real") + ", " + std::to_string(now) + " ms\n";
  text += fg ? "foreground " + hex(fg) + " of process " + std::to_string(fg_pid) + "\n" : "foreground none\n";
  if (fg) text += "navigation bar " + quoted(title) + "\n";
  text += std::string(screen_on ? "screen on" : "screen off") + (awake ? ", held awake\n" : "\n");
  text += "backlight " + std::string(backlight) + ", level " + std::to_string(level) + "\n";
  text += beams ? "beams received\n" : "beams refused\n";
  if (wait_cursor) text += "wait cursor shown\n";
  s.print(doc, text);
  return 0;
}

int cmd_time(Session& s, Args& a) {
  Clock& clock = s.device().clock();
  // Here the word "advance" stays in `a`, which is why two arguments are expected and the number
  // is a[1].
  if (!a.empty() && a[0] == "advance") {
    expect_count(a, 2, 2, "time advance MS");
    uint64_t ms = parse_number(a[1], "MS");
    // A real clock sleeps the time given; either stops early should cectl be ended meanwhile.
    if (ms > Clock::kMaxAdvanceMs)
      throw usage_error("time advance " + a[1] + ": one advance moves the clock by at most " +
                        std::to_string(Clock::kMaxAdvanceMs) + " ms (30 days)");
    uint64_t now = transport::call<wire::Method::ClockAdvance>(s.client(), ms);
    s.print(Json::object().set("now_ms", now).set("clock", clock.is_virtual() ? "virtual" : "real"), std::to_string(now) + " ms");
    return 0;
  }
  // These subcommands count their own arguments from 0, so their name is copied and then erased
  // before they are called.
  if (!a.empty() && (a[0] == "date" || a[0] == "set" || a[0] == "zone")) {
    const std::string sub = a[0];
    a.erase(a.begin());
    return sub == "date" ? time_date(s, a) : sub == "set" ? time_set(s, a) : time_zone(s, a);
  }
  // An unknown subcommand such as "time foo" also lands here and fails the count of zero, which
  // makes it a usage error.
  expect_count(a, 0, 0, "time | time advance MS | time date | time set DATE TIME | time zone ...");
  uint64_t now = clock.now_ms();
  s.print(Json::object().set("now_ms", now).set("clock", clock.is_virtual() ? "virtual" : "real"),
          std::to_string(now) + " ms (" + (clock.is_virtual() ? "virtual" : "real") + " clock)");
  return 0;
}

int cmd_quit(Session& s, Args& a) {
  expect_count(a, 0, 0, "quit");
  // The device gives its programs a few seconds to close and the rest to be ended, then saves.
  s.allow(std::chrono::seconds(90));
  // The answer is an error number, 0 when the registry was saved. Any other value exits with 1
  // although the device has stopped, so a script must not read that failure as a device still
  // running.
  if (int32_t saved = transport::call<wire::Method::Quit>(s.client()); saved != 0) {
    throw refusal("the device stopped, but the registry could not be saved (error " + std::to_string(saved) +
                  "; the device log says why)");
  }
  s.done();
  return 0;
}

// The device shuts down as on quit and boots again on its folder; done when the new boot answers
// with its shell up.
int cmd_reset(Session& s, Args& a) {
  uint64_t seconds = 60;
  if (auto t = take_option(a, "--timeout")) seconds = parse_ranged(*t, "--timeout", kMaxTimeoutSeconds);
  expect_count(a, 0, 0, "reset [--timeout S]");
  // The deadline is set before the shutdown begins, so the time that takes counts against
  // --timeout too.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // The boot's identity is read before the reset is asked for. Without it the loop below could
  // take an answer from the device still going down for one from the new boot.
  const uint64_t old_boot = std::get<0>(transport::call<wire::Method::Boot>(s.client()));
  s.allow(std::chrono::seconds(90));
  try {
    auto [resetting, saved] = transport::call<wire::Method::Reset>(s.client());
    if (!resetting) throw refusal("this device cannot be reset");
    if (saved != 0)
      throw refusal("the registry could not be saved (error " + std::to_string(saved) +
                    "; the device log says why): the device stopped");
  } catch (const transport::RequestRefused&) {
    throw;
  } catch (const transport::TransportError&) {
    // The device closed the connection as it went down, before its answer was written.
  }
  // The old connection belongs to the boot that ended; dropping it makes the next s.client()
  // connect anew.
  s.disconnect();
  for (;;) {
    try {
      auto [boot, ready] = transport::call<wire::Method::Boot>(s.client());
      // Both conditions are needed: a different boot shows that the reset happened, `ready` that
      // it has finished starting.
      if (boot != old_boot && ready) break;
    } catch (const Error& e) {
      // While the device is down, connecting fails as Unreachable, which is expected here and
      // tried again. Errors of other kinds end the command.
      if (e.kind != Error::Kind::Unreachable) throw;
      s.disconnect();
    } catch (const transport::TransportError&) {
      s.disconnect();
    }
    // Looked at after a try that did not succeed, so at least one is made however short the
    // timeout, and a device found ready is accepted even if the deadline has just passed.
    if (std::chrono::steady_clock::now() >= until)
      throw unreachable("the device did not come back within " + std::to_string(seconds) + " s");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  s.done();
  return 0;
}

int cmd_log(Session& s, Args& a) {
  bool follow = take_flag(a, "--follow");
  uint64_t since = 0;
  if (auto v = take_option(a, "--since")) since = parse_number(*v, "--since");
  expect_count(a, 0, 0, "log [--follow] [--since N]");
  Log& log = s.device().log();
  auto line = [](const LogEntry& e) { return std::to_string(e.n) + " " + e.text + "\n"; };
  auto entry = [](const LogEntry& e) { return Json::object().set("n", e.n).set("text", e.text); };
  // This first request serves both forms: without --follow it is the whole output, with it the
  // entries printed before the first wait.
  std::vector<LogEntry> entries = log.since(since);
  // Entries are gathered so that --json prints a single array, which is empty when there are no
  // entries. Following cannot do this, because its list has no end.
  if (!follow) {
    Json doc = Json::array();
    std::string text;
    for (const LogEntry& e : entries) {
      doc.push(entry(e));
      text += line(e);
    }
    s.print(doc, text);
    return 0;
  }
  // Following: one line (or one JSON object) an entry, until the device goes (an error: a
  // script that follows the log learns that it ended because the device did).
  for (;;) {
    for (const LogEntry& e : entries) {
      s.print(entry(e), line(e));
      // Moves on to the last entry printed, so the next request continues from there. When a poll
      // brings nothing, the number stays as it was.
      since = e.n;
    }
    // The log is polled, so a new entry may appear about a tenth of a second late.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    try {
      entries = log.since(since);
    } catch (const transport::TransportError& e) {
      // Turned into an Unreachable error so that the exit code is 3.
      throw unreachable(std::string("the device went away: ") + e.what());
    }
  }
}

int cmd_events(Session& s, Args& a) {
  expect_count(a, 0, 0, "events");
  Json doc = Json::array();
  std::string text;
  for (const EventInfo& e : s.device().objects().events()) {
    doc.push(Json::object()
                 .set("name", e.name)
                 .set("sets", e.sets)
                 .set("pulses", e.pulses)
                 .set("waiters", e.waiters)
                 .set("signalled", e.signalled)
                 .set("manual_reset", e.manual_reset));
    // The plain line mentions "signalled" only when it holds and leaves out manual_reset, which
    // only the JSON carries.
    text += e.name + "  sets " + std::to_string(e.sets) + "  pulses " + std::to_string(e.pulses) + "  waiters " +
            std::to_string(e.waiters) + (e.signalled ? "  signalled" : "") + "\n";
  }
  s.print(doc, text);
  return 0;
}

int cmd_launches(Session& s, Args& a) {
  expect_count(a, 0, 0, "launches");
  Json doc = Json::array();
  std::string text;
  for (const LaunchRecord& l : s.device().launcher().launches()) {
    // A failed launch puts its number before the text, as in "error 2: ...", and both outputs use
    // this same string. A pid of 0 becomes null in the JSON; the plain line shows no pid at all.
    std::string result = l.error ? "error " + std::to_string(l.error) + ": " + l.result : l.result;
    doc.push(Json::object().set("path", l.path).set("params", l.params).set("result", result).set("pid", l.pid ? Json(l.pid) : Json()));
    text += l.path + " " + quoted(l.params) + ": " + result + "\n";
  }
  s.print(doc, text);
  return 0;
}

}  // namespace cectl
