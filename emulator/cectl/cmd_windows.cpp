// windows, send, post.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <cctype>
#include <cstdio>
#include <map>

#include "cectl.h"
#include "device/station/pointer_messages.h"
#include "device/station/process_hooks.h"
#include "device/transport/remote.h"

namespace cectl {

using namespace ce::device;

namespace {

// Messages whose parameters carry pointers, by name: they cannot be sent from another process
// as plain numbers (the device's own table).
const std::map<std::string, uint32_t>& pointer_messages() {
  // Built on the first call and kept; it turns the device's table round, from name to number, so
  // message_of can search by name.
  static const std::map<std::string, uint32_t> m = [] {
    std::map<std::string, uint32_t> names;
    for (const PointerMessage& p : kPointerMessages) names[p.name] = p.message;
    return names;
  }();
  return m;
}

// Messages that may be named instead of numbered.
const std::map<std::string, uint32_t>& plain_messages() {
  // Names match exactly, including case. WM_USER and WM_APP are mainly useful as bases for an
  // offset, as in WM_USER+5.
  static const std::map<std::string, uint32_t> m = {
      {"WM_NULL", WM_NULL},             {"WM_MOVE", WM_MOVE},               {"WM_SIZE", WM_SIZE},
      {"WM_PAINT", WM_PAINT},           {"WM_QUIT", WM_QUIT},               {"WM_CANCELMODE", WM_CANCELMODE},
      {"WM_GETDLGCODE", WM_GETDLGCODE}, {"BM_GETCHECK", BM_GETCHECK},       {"BM_SETCHECK", BM_SETCHECK},
      {"BM_GETSTATE", BM_GETSTATE},     {"BM_SETSTATE", BM_SETSTATE},       {"BM_CLICK", BM_CLICK},
      {"WM_DESTROY", WM_DESTROY},       {"WM_ACTIVATE", WM_ACTIVATE},       {"WM_SETFOCUS", WM_SETFOCUS},
      {"WM_KILLFOCUS", WM_KILLFOCUS},   {"WM_ENABLE", WM_ENABLE},           {"WM_GETTEXTLENGTH", WM_GETTEXTLENGTH},
      {"WM_CLOSE", WM_CLOSE},           {"WM_SHOWWINDOW", WM_SHOWWINDOW},   {"WM_GETFONT", WM_GETFONT},
      {"WM_KEYDOWN", WM_KEYDOWN},       {"WM_KEYUP", WM_KEYUP},             {"WM_CHAR", WM_CHAR},
      {"WM_COMMAND", WM_COMMAND},       {"WM_TIMER", WM_TIMER},             {"WM_MOUSEMOVE", WM_MOUSEMOVE},
      {"WM_LBUTTONDOWN", WM_LBUTTONDOWN}, {"WM_LBUTTONUP", WM_LBUTTONUP},   {"WM_USER", WM_USER},
      {"WM_APP", WM_APP},               {"CB_GETCOUNT", CB_GETCOUNT},       {"CB_GETCURSEL", CB_GETCURSEL},
      {"CB_SETCURSEL", CB_SETCURSEL},   {"CB_SHOWDROPDOWN", CB_SHOWDROPDOWN}, {"CB_GETDROPPEDSTATE", CB_GETDROPPEDSTATE},
      {"TCM_GETCURSEL", TCM_GETCURSEL}, {"TCM_SETCURSEL", TCM_SETCURSEL},   {"TCM_GETITEMCOUNT", TCM_GETITEMCOUNT},
      {"PSM_SETCURSEL", PSM_SETCURSEL}, {"PSM_PRESSBUTTON", PSM_PRESSBUTTON},
  };
  return m;
}

// Accepts a number, a name, or a name with +offset, and returns the message number. WM_USER+1
// becomes 0x400 + 1 = 0x401. A number cannot take an offset: 1024+1 is a usage error.
uint32_t message_of(const std::string& text) {
  std::string name = text, offset;
  if (auto plus = text.find('+'); plus != std::string::npos) {
    name = text.substr(0, plus);
    offset = text.substr(plus + 1);
    if (offset.empty()) throw usage_error("MSG \"" + text + "\" names no offset after the '+'");
  }
  uint32_t base;
  if (auto p = pointer_messages().find(name); p != pointer_messages().end()) {
    // Without an offset the name itself is the message, so it is refused here. With one it is only
    // a base, and the sum is judged at the end.
    if (offset.empty()) throw refusal(name + " carries a pointer and cannot be sent from another process");
    base = p->second;
  } else if (auto q = plain_messages().find(name); q != plain_messages().end()) {
    base = q->second;
  } else if (offset.empty() && !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
    base = uint32_t(parse_ranged(text, "MSG", 0xFFFFFFFF));
  } else {
    throw usage_error("MSG \"" + text + "\" is not a message number or name");
  }
  uint32_t m = base + (offset.empty() ? 0 : uint32_t(parse_ranged(offset, "MSG offset", 0xFFFF)));
  // Checks the final number, however it was written, because a plain number or an offset can also
  // arrive at a pointer message: WM_NULL+12 is 12, the number of WM_SETTEXT, and is looked up as
  // such.
  if (const PointerMessage* p = pointer_message(m))
    throw refusal(std::string(p->name) + " carries a pointer and cannot be sent from another process");
  return m;
}

// Parameters left off the command line stay 0.
struct Message {
  uint64_t hwnd;
  uint32_t msg;
  uint64_t wparam = 0;
  int64_t lparam = 0;
};

// Shared by send and post, so both read their arguments alike. The braces evaluate in order, so a
// bad HWND is reported before a bad MSG.
Message message_args(Args& a, const char* usage) {
  expect_count(a, 2, 4, usage);
  Message m{parse_number(a[0], "HWND"), message_of(a[1])};
  if (a.size() > 2) m.wparam = parse_number(a[2], "WPARAM", true);
  // The cast keeps the bit pattern: 64 one bits become -1.
  if (a.size() > 3) m.lparam = int64_t(parse_number(a[3], "LPARAM", true));
  return m;
}

// Calls itself for the members of lists and objects, so nested state keeps its shape in the JSON.
Json json_of(const ce::StateValue& v) {
  using K = ce::StateValue::Kind;
  switch (v.kind()) {
    case K::Null: return Json();
    case K::Bool: return Json(v.boolean());
    case K::Int: return Json(static_cast<long long>(v.number()));
    case K::Text: return Json(v.text());
    case K::List: {
      Json out = Json::array();
      for (const ce::StateValue& item : v.items()) out.push(json_of(item));
      return out;
    }
    case K::Object: {
      Json out = Json::object();
      // names() and items() run in parallel: the name at i belongs to the item at i.
      for (size_t i = 0; i < v.items().size(); ++i) out.set(v.names()[i], json_of(v.items()[i]));
      return out;
    }
  }
  // A kind the switch does not list becomes null.
  return Json();
}

}  // namespace

// An entry without a window handle gets a short form in which text is given out as the process
// name. A real window always has the common fields, with null for an absent parent or owner.
Json window_json(const WindowNode& n) {
  if (!n.hwnd) {
    // A process that did not answer in time and has no window the device knows of.
    return Json::object().set("pid", n.pid).set("hwnd", Json()).set("process", n.text).set("answering", false);
  }
  Json node = Json::object()
                  .set("pid", n.pid)
                  .set("hwnd", hex(n.hwnd))
                  .set("parent", n.parent ? Json(hex(n.parent)) : Json())
                  .set("owner", n.owner ? Json(hex(n.owner)) : Json())
                  .set("class", n.class_name)
                  .set("id", n.id)
                  .set("text", n.text)
                  .set("style", hex(n.style))
                  .set("visible", n.visible)
                  .set("enabled", n.enabled)
                  .set("rect", Json::array().push(n.rect.left).push(n.rect.top).push(n.rect.right).push(n.rect.bottom))
                  .set("focused", n.focused)
                  .set("foreground", n.foreground);
  // The control's own fields beside the common ones, and all of them as one line.
  if (!n.state.empty()) {
    // The control's fields go straight into the window's object rather than a nested one, so they
    // share one set of names with the common fields.
    for (size_t i = 0; i < n.state.items().size(); ++i) node.set(n.state.names()[i], json_of(n.state.items()[i]));
    node.set("state", n.state.line());
  }
  // Written only when false; a reader of the JSON must take a missing field as answering.
  if (!n.answering) node.set("answering", false);
  return node;
}

// Has no line break of its own, so cmd_windows adds one for each entry. Owner, focus, foreground
// and state appear only when they apply, and the parent is not given here at all.
std::string window_line(const WindowNode& n) {
  if (!n.hwnd) return std::to_string(n.pid) + " " + quoted(n.text) + " not answering";
  return std::to_string(n.pid) + " " + hex(n.hwnd) + " " + n.class_name + " id=" + std::to_string(n.id) + " " + quoted(n.text) +
         " style=" + hex(n.style) + (n.visible ? " visible" : " hidden") + (n.enabled ? " enabled" : " disabled") +
         " rect=" + std::to_string(n.rect.left) + "," + std::to_string(n.rect.top) + "," + std::to_string(n.rect.right) + "," +
         std::to_string(n.rect.bottom) + (n.owner ? " owner=" + hex(n.owner) : "") + (n.focused ? " focused" : "") +
         (n.foreground ? " foreground" : "") + (n.state.empty() ? "" : " {" + n.state.line() + "}") +
         (n.answering ? "" : " not answering");
}

// The JSON is a flat array in which the parent field carries the hierarchy; the text shows it by
// indentation instead.
int cmd_windows(Session& s, Args& a) {
  expect_count(a, 0, 0, "windows");
  std::vector<WindowNode> nodes = transport::call<wire::Method::WindowTrees>(s.client());
  Json doc = Json::array();
  std::string text;
  for (const WindowNode& n : nodes) {
    doc.push(window_json(n));
    // Two spaces for each level, so a window at depth 3 starts after six. An entry without a
    // window is not part of a tree and stays at the margin.
    if (n.hwnd) text.append(size_t(n.depth) * 2, ' ');
    text += window_line(n) + "\n";
  }
  s.print(doc, text);
  return 0;
}

int cmd_send(Session& s, Args& a) {
  Message m = message_args(a, "send HWND MSG [WPARAM [LPARAM]]");
  auto [ok, result] = transport::call<wire::Method::SendTo>(s.client(), m.hwnd, m.msg, m.wparam, m.lparam);
  // Success comes back apart from the result because 0 is a valid answer to a message and must not
  // be read as a failure.
  if (!ok) throw refusal("no window " + hex(m.hwnd) + " answered");
  s.print(Json::object().set("result", result), std::to_string(result));
  return 0;
}

// Unlike cmd_send, this has no result to print: it reports only that the message was posted, not
// that the window has handled it.
int cmd_post(Session& s, Args& a) {
  Message m = message_args(a, "post HWND MSG [WPARAM [LPARAM]]");
  if (!transport::call<wire::Method::PostTo>(s.client(), m.hwnd, m.msg, m.wparam, m.lparam)) throw refusal("no window " + hex(m.hwnd));
  s.done();
  return 0;
}

}  // namespace cectl
