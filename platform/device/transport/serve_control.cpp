// The clock, the log, the screen, and what the control command asks of the device as a whole:
// its status, the window trees of every process, messages for a window of a process, quitting.
#include <functional>
#include <thread>

#include <windows.h>

#include "device/kernel/clock.h"
#include "device/kernel/log.h"
#include "device/power/power_manager.h"
#include "device/station/nav_titles.h"
#include "device/station/station.h"
#include "base/utf.h"
#include "device/transport/server_state.h"

namespace ce::device::transport {
namespace {

// The screen's requests answer whether they were done and, if not, why.
std::tuple<bool, std::string> on_screen(Context& c, const std::function<std::string(ScreenControl&)>& act) {
  // Held while act runs, not just for the null test: screen requests go one at a time, and whoever
  // changes the screen under this mutex waits until the stroke or screenshot is finished.
  std::lock_guard lock(c.server.screen_mutex);
  std::string why = c.server.screen ? act(*c.server.screen) : "this device has no screen";
  // An empty reason means done: "" gives {true, ""}, while a missing screen gives {false, "this
  // device has no screen"}.
  return {why.empty(), why};
}

}  // namespace

// Gathers the windows of all processes into one flat list, in the order processes() gave. The
// deadline is one point in time shared by all, so three silent processes cost a single timeout and
// not three.
std::vector<WindowNode> window_trees(Context& c, std::chrono::steady_clock::time_point until, bool with_states) {
  // Ask every process at once, then collect what came in the time given.
  auto owners = c.server.processes();
  // Tokens and answers run parallel to owners: index i means the same process in all three.
  std::vector<uint64_t> tokens(owners.size());
  std::vector<std::shared_ptr<PendingAnswer>> answers(owners.size());
  for (size_t i = 0; i < owners.size(); ++i) {
    // The token is made first because it goes both into the message and to question(), which ties
    // the answer to this request.
    tokens[i] = Server::State::answer_token(c.server);
    auto push = wire::message<wire::Method::PushTree>(wire::Kind::Push, tokens[i], with_states);
    answers[i] = c.server.question(*owners[i], push, tokens[i]);
  }
  // Read once, so that all processes that stay silent are described from the same snapshot.
  const std::vector<TopLevelWindow> known = c.device.station().windows();
  std::vector<WindowNode> all;
  for (size_t i = 0; i < owners.size(); ++i) {
    // A process that answers with no nodes adds nothing; the fallback below is for missing
    // answers, not for empty ones.
    if (c.server.await(*owners[i], answers[i], tokens[i], until)) {
      all.insert(all.end(), answers[i]->nodes.begin(), answers[i]->nodes.end());
      continue;
    }
    // A process that did not answer is listed with what the device knows of it: its top-level
    // windows, or its name alone.
    const uint32_t pid = uint32_t(owners[i]->pid);
    size_t listed = 0;
    for (const TopLevelWindow& t : known) {
      if (t.process_id != pid) continue;
      WindowNode n;
      n.pid = pid;
      n.hwnd = t.hwnd;
      n.owner = t.owner;
      n.class_name = to_utf8(t.class_name);
      n.text = to_utf8(t.title);
      n.style = t.style;
      n.ex_style = t.ex_style;
      n.visible = t.visible;
      // The device keeps no separate flag here, so this comes from the style: with WS_DISABLED as
      // 0x08000000, style 0x18000000 gives false and 0x10000000 gives true.
      n.enabled = !(t.style & WS_DISABLED);
      n.rect = t.rect;
      n.answering = false;
      all.push_back(std::move(n));
      ++listed;
    }
    // Without this a silent process that has no top-level window would vanish from the list.
    if (!listed) {
      WindowNode n;
      n.pid = pid;
      n.text = owners[i]->name;
      n.answering = false;
      all.push_back(std::move(n));
    }
  }
  return all;
}

// Each case names its wire method again as the template argument of serve, and the two must agree.
// A method that is not in the switch gives false.
bool serve_control(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out) {
  using M = wire::Method;
  using wire::serve;
  switch (m) {
    case M::ClockNow:
      return serve<M::ClockNow>(in, out, [&] { return c.device.clock().now_ms(); });
    case M::ClockAdvance:
      return serve<M::ClockAdvance>(in, out, [&](uint64_t ms) {
        // Tested before the clock moves, so a refused request changes nothing. The limit itself is
        // still allowed: 30 days are 2,592,000,000 ms, and one more is refused.
        if (ms > Clock::kMaxAdvanceMs)
          throw wire::ProtocolError("clock.advance: " + std::to_string(ms) + " ms is more than one advance may move (" +
                                    std::to_string(Clock::kMaxAdvanceMs) + " ms, 30 days)");
        // A caller that goes (a cectl ended with Ctrl-C) stops the advance it asked for.
        c.device.clock().advance_unless(ms, [&] {
          // Taken anew for each test and let go at once, so the thread that sets cancelled is not
          // kept out for the length of the advance.
          std::lock_guard lock(c.owner.mutex);
          return c.owner.cancelled;
        });
        // Read back and not computed from ms, since a cancelled advance may stop early.
        return c.device.clock().now_ms();
      });
    case M::LogWrite:
      return serve<M::LogWrite>(in, out, [&](const std::string& text) { return c.device.log().write(text); });
    case M::LogSince:
      return serve<M::LogSince>(in, out, [&](uint64_t n) { return c.device.log().since(n); });
    case M::ScreenGet:
      return serve<M::ScreenGet>(in, out, [&] { return c.device.screen(); });
    case M::ScreenSet:
      return serve<M::ScreenSet>(in, out, [&](const Screen& s) { c.device.set_screen(s); });
    case M::Status:
      return serve<M::Status>(in, out, [&] {
        Station& st = c.device.station();
        uint64_t fg = st.foreground();
        // Empty when there is no foreground window, and also when it went after its handle was
        // read. The answer then carries process 0 and no wait cursor.
        auto w = fg ? st.window(fg) : std::nullopt;
        // Without a power manager nothing ever turns the screen off.
        PowerManager* power = c.device.power_manager();
        Backlight light = power ? power->backlight() : Backlight{};
        // The order of this tuple is the order of the answer, so a new field has to be matched
        // where the status is read.
        return std::tuple{c.device.screen(), c.device.clock().is_virtual(), c.device.clock().now_ms(), fg,
                          w ? w->process_id : 0, to_utf8(nav_bar_title(st)), light.on,
                          w && st.wait_cursor(w->process_id), light.dimmed, light.level};
      });
    case M::PowerAwakeSet:
      // False on a device without a power manager: nothing turns its screen off anyway.
      return serve<M::PowerAwakeSet>(in, out, [&](bool awake) {
        PowerManager* power = c.device.power_manager();
        if (power) power->set_awake(awake);
        return power != nullptr;
      });
    case M::PowerAwake:
      return serve<M::PowerAwake>(in, out, [&] {
        PowerManager* power = c.device.power_manager();
        return power && power->awake();
      });
    case M::WindowTrees:
      return serve<M::WindowTrees>(in, out, [&] {
        return window_trees(c, std::chrono::steady_clock::now() + c.server.options.answer_timeout, true);
      });
    case M::WaitWindow:
    case M::WaitLog:
    case M::WaitIdle:
      return serve_waits(c, m, in, out);
    case M::PostTo:
      return serve<M::PostTo>(in, out, [&](uint64_t hwnd, uint32_t msg, uint64_t wp, int64_t lp) {
        auto target = c.server.owner_of_window(hwnd);
        auto push = wire::message<M::PushPost>(wire::Kind::Push, hwnd, msg, wp, lp);
        // True says that the push was accepted for the owning process, not that the window has
        // handled the message. A window with no owner gives false.
        return target && c.server.push(*target, push);
      });
    case M::SendTo:
      return serve<M::SendTo>(in, out, [&](uint64_t hwnd, uint32_t msg, uint64_t wp, int64_t lp) {
        // Stays null when no process owns the window; otherwise ask() gives the answer, waiting at
        // most answer_timeout.
        std::shared_ptr<PendingAnswer> a;
        if (auto target = c.server.owner_of_window(hwnd)) {
          uint64_t token = Server::State::answer_token(c.server);
          auto push = wire::message<M::PushSend>(wire::Kind::Push, token, hwnd, msg, wp, lp);
          a = c.server.ask(*target, push, token, c.server.options.answer_timeout);
        }
        // The flag comes first because 0 is also a valid result: {true, 0} is a window that
        // answered 0, {false, 0} can be a window nobody owns.
        return std::tuple{a && a->ok, a ? a->result : int64_t(0)};
      });
    case M::ScreenStylus:
      return serve<M::ScreenStylus>(in, out, [&](StylusStep step, int32_t x, int32_t y) {
        return on_screen(c, [&](ScreenControl& s) { return s.stylus(step, x, y); });
      });
    case M::ScreenKey:
      return serve<M::ScreenKey>(in, out, [&](uint32_t vk) { return on_screen(c, [&](ScreenControl& s) { return s.key(vk); }); });
    case M::ScreenType:
      return serve<M::ScreenType>(in, out, [&](const std::u16string& text) {
        return on_screen(c, [&](ScreenControl& s) { return s.type(text); });
      });
    case M::ScreenOk:
      return serve<M::ScreenOk>(in, out, [&] { return on_screen(c, [&](ScreenControl& s) { return s.ok(); }); });
    case M::ScreenShot:
      return serve<M::ScreenShot>(in, out, [&](const std::string& path) {
        return on_screen(c, [&](ScreenControl& s) { return s.screenshot(path); });
      });
    case M::Boot:
      return serve<M::Boot>(in, out, [&] {
        const auto& o = c.server.options;
        // A host that gives no ready callback counts as ready from the start.
        return std::tuple{o.boot_id, !o.ready || o.ready()};
      });
    case M::Reset:
      return serve<M::Reset>(in, out, [&] {
        const auto& o = c.server.options;
        // The flag tells whether the host offers a reset at all; the number is what its callback
        // returned, and 0 when there is none.
        return o.reset ? std::tuple{true, o.reset()} : std::tuple{false, int32_t(0)};
      });
    case M::Quit:
      return serve<M::Quit>(in, out, [&] { return int32_t(c.server.options.quit ? c.server.options.quit() : 0); });
    default:
      return false;
  }
}

}  // namespace ce::device::transport
