// The clock, the log, the screen, and what the control command asks of the device as a whole:
// its status, the window trees of every process, messages for a window of a process, quitting.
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

void window_trees(Context& c, wire::Writer& out) {
  // Ask every process at once, then collect what came in the time given.
  auto owners = c.server.processes();
  std::vector<uint64_t> tokens(owners.size());
  std::vector<std::shared_ptr<PendingAnswer>> answers(owners.size());
  for (size_t i = 0; i < owners.size(); ++i) {
    tokens[i] = Server::State::answer_token(c.server);
    wire::Writer push(uint16_t(wire::Method::PushTree), wire::Kind::Push);
    push.u64(tokens[i]);
    answers[i] = c.server.question(*owners[i], push, tokens[i]);
  }
  const auto until = std::chrono::steady_clock::now() + c.server.options.answer_timeout;
  const std::vector<TopLevelWindow> known = station().windows();
  std::vector<WindowNode> all;
  for (size_t i = 0; i < owners.size(); ++i) {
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
      n.enabled = !(t.style & WS_DISABLED);
      n.rect = t.rect;
      n.answering = false;
      all.push_back(std::move(n));
      ++listed;
    }
    if (!listed) {
      WindowNode n;
      n.pid = pid;
      n.text = owners[i]->name;
      n.answering = false;
      all.push_back(std::move(n));
    }
  }
  wire::put_list(out, all);
}

// The screen's requests answer whether they were done and, if not, why.
void screen_request(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out) {
  using M = wire::Method;
  std::string why;
  std::lock_guard lock(c.server.screen_mutex);
  ScreenControl* screen = c.server.screen;
  switch (m) {
    case M::ScreenStylus: {
      uint32_t step = in.u32("step");
      int x = in.i32("x"), y = in.i32("y");
      if (step > uint32_t(StylusStep::Up)) throw wire::ProtocolError("stylus step " + std::to_string(step) + " is unknown");
      if (screen) why = screen->stylus(StylusStep(step), x, y);
      break;
    }
    case M::ScreenKey: {
      uint32_t vk = in.u32("vk");
      if (screen) why = screen->key(vk);
      break;
    }
    case M::ScreenOk:
      if (screen) why = screen->ok();
      break;
    default: {
      std::string path = in.text("path");
      if (screen) why = screen->screenshot(path);
      break;
    }
  }
  if (!screen) why = "this device has no screen";
  out.boolean(why.empty()).text(why);
}

}  // namespace

bool serve_control(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out) {
  using M = wire::Method;
  switch (m) {
    case M::ClockNow:
      out.u64(c.device.clock().now_ms());
      return true;
    case M::ClockAdvance: {
      uint64_t ms = in.u64("ms");
      c.device.clock().advance(ms);
      out.u64(c.device.clock().now_ms());
      return true;
    }
    case M::LogWrite:
      out.u64(c.device.log().write(in.text("text")));
      return true;
    case M::LogSince:
      wire::put_list(out, c.device.log().since(in.u64("n")));
      return true;
    case M::ScreenGet:
      wire::put(out, c.device.screen());
      return true;
    case M::ScreenSet:
      c.device.set_screen(wire::get<Screen>(in));
      return true;
    case M::Status: {
      Screen s = c.device.screen();
      Station& st = station();
      uint64_t fg = st.foreground();
      auto w = fg ? st.window(fg) : std::nullopt;
      wire::put(out, s);
      out.boolean(c.device.clock().is_virtual()).u64(c.device.clock().now_ms());
      out.u64(fg).u64(w ? w->process_id : 0).text(to_utf8(nav_bar_title()));
      // Without a power manager nothing ever turns the screen off.
      PowerManager* power = c.device.power_manager();
      out.boolean(!power || power->screen_on());
      out.boolean(w && st.wait_cursor(w->process_id));
      return true;
    }
    case M::WindowTrees:
      window_trees(c, out);
      return true;
    case M::PostTo: {
      uint64_t hwnd = in.u64("hwnd");
      uint32_t msg = in.u32("msg");
      uint64_t wp = in.u64("wparam");
      int64_t lp = in.i64("lparam");
      auto target = c.server.owner_of_window(hwnd);
      wire::Writer push(uint16_t(M::PushPost), wire::Kind::Push);
      push.u64(hwnd).u64(msg).u64(wp).i64(lp);
      out.boolean(target && c.server.push(*target, push));
      return true;
    }
    case M::SendTo: {
      uint64_t hwnd = in.u64("hwnd");
      uint32_t msg = in.u32("msg");
      uint64_t wp = in.u64("wparam");
      int64_t lp = in.i64("lparam");
      std::shared_ptr<PendingAnswer> a;
      if (auto target = c.server.owner_of_window(hwnd)) {
        uint64_t token = Server::State::answer_token(c.server);
        wire::Writer push(uint16_t(M::PushSend), wire::Kind::Push);
        push.u64(token).u64(hwnd).u64(msg).u64(wp).i64(lp);
        a = c.server.ask(*target, push, token, c.server.options.answer_timeout);
      }
      out.boolean(a && a->ok).i64(a ? a->result : 0);
      return true;
    }
    case M::ScreenStylus:
    case M::ScreenKey:
    case M::ScreenOk:
    case M::ScreenShot:
      screen_request(c, m, in, out);
      return true;
    case M::Quit:
      out.i64(c.server.options.quit ? c.server.options.quit() : 0);
      return true;
    default:
      return false;
  }
}

}  // namespace ce::device::transport
