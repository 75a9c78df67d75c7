// The screen: stylus strokes and taps, the hardware keys, the navigation bar's ok, and the
// composed frame as PNG. They go through the handset's screen, as the desktop window's clicks
// and keys do: input reaches the program in front, and nothing while the screen is off but
// turning it on.
#include <cstdio>
#include <filesystem>

#include "cectl.h"
#include "device/transport/remote.h"
#include "device/transport/screen_control.h"
#include "base/utf.h"

namespace cectl {
namespace {

using namespace ce::device;
using transport::StylusStep;

// The screen's requests say whether they were done and, if not, why.
template <wire::Method M, typename... Vs>
void on_screen(Session& s, const Vs&... args) {
  auto [done, why] = transport::call<M>(s.client(), args...);
  if (!done) throw refusal(why);
}

// A stylus position must be on the screen as it is now: its size is the device's, and it turns
// with the display. Anything else is refused, naming the screen's size.
struct Point {
  int x, y;
};

Point on_screen(Session& s, const std::string& x_text, const std::string& y_text) {
  int64_t x = parse_signed(x_text, "X"), y = parse_signed(y_text, "Y");
  Screen screen = s.device().screen();
  std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
  auto check = [&](const char* what, const std::string& text, int64_t v, int extent) {
    if (v < 0 || v >= extent) {
      throw refusal(std::string(what) + " " + text + " is out of range: the screen is " + size + " (" + what +
                    " from 0 to " + std::to_string(extent - 1) + ")");
    }
  };
  check("X", x_text, x, screen.width);
  check("Y", y_text, y, screen.height);
  return {int(x), int(y)};
}

void stylus(Session& s, StylusStep step, Point p) {
  on_screen<wire::Method::ScreenStylus>(s, step, p.x, p.y);
}

int stroke_command(Session& s, Args& a, const char* usage, std::initializer_list<StylusStep> steps) {
  expect_count(a, 2, 2, usage);
  Point p = on_screen(s, a[0], a[1]);
  for (StylusStep step : steps) stylus(s, step, p);
  s.done();
  return 0;
}

struct KeyName {
  const char* name;
  uint32_t vk;
};
constexpr KeyName kKeys[] = {{"left", 0x25},      {"right", 0x27},      {"up", 0x26},        {"down", 0x28},
                             {"action", 0x0D},    {"escape", 0x1B},     {"tab", 0x09},       {"soft-left", 0x70},
                             {"soft-right", 0x71}, {"softkey1", 0x70},  {"softkey2", 0x71}};

// How long `hold` keeps the stylus down unless told: past the long tap-and-hold of the shell.
constexpr uint64_t kHoldMs = 1200;

}  // namespace

int cmd_tap(Session& s, Args& a) { return stroke_command(s, a, "tap X Y", {StylusStep::Down, StylusStep::Up}); }
int cmd_down(Session& s, Args& a) { return stroke_command(s, a, "down X Y", {StylusStep::Down}); }
int cmd_move(Session& s, Args& a) { return stroke_command(s, a, "move X Y", {StylusStep::Move}); }
int cmd_up(Session& s, Args& a) { return stroke_command(s, a, "up X Y", {StylusStep::Up}); }

void tap_at(Session& s, int x, int y) {
  Point p = on_screen(s, std::to_string(x), std::to_string(y));
  stylus(s, StylusStep::Down, p);
  stylus(s, StylusStep::Up, p);
}

int cmd_hold(Session& s, Args& a) {
  const char* usage = "hold X Y [--ms N]";
  auto ms_text = take_option(a, "--ms");
  uint64_t ms = ms_text ? parse_ranged(*ms_text, "--ms", 60 * 60 * 1000) : kHoldMs;
  expect_count(a, 2, 2, usage);
  Point p = on_screen(s, a[0], a[1]);
  stylus(s, StylusStep::Down, p);
  transport::call<wire::Method::ClockAdvance>(s.client(), ms);  // a real clock sleeps that long
  stylus(s, StylusStep::Up, p);
  s.done();
  return 0;
}

int cmd_key(Session& s, Args& a) {
  const char* names = "left, right, up, down, action, escape, tab, soft-left (softkey1) or soft-right (softkey2)";
  expect_count(a, 1, 1, "key left|right|up|down|action|escape|tab|soft-left|soft-right|softkey1|softkey2");
  const KeyName* key = nullptr;
  for (const KeyName& k : kKeys)
    if (a[0] == k.name) key = &k;
  if (!key) throw usage_error("key " + a[0] + ": " + names);
  on_screen<wire::Method::ScreenKey>(s, key->vk);
  s.done();
  return 0;
}

namespace {

// The text of `type`: \n is a line break, \b a backspace, \t a tab and \\ a backslash; any
// other escape is a usage error, not a guess.
std::u16string typed_text(const std::string& arg) {
  require_utf8(arg, "the text");
  std::string out;
  for (size_t i = 0; i < arg.size(); ++i) {
    if (arg[i] != '\\') {
      out += arg[i];
      continue;
    }
    char next = i + 1 < arg.size() ? arg[i + 1] : '\0';
    switch (next) {
      case 'n': out += '\n'; break;
      case 'b': out += '\b'; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      default:
        throw usage_error("type: \"\\" + std::string(next ? 1 : 0, next) +
                    "\" is no escape the text may hold (\\n, \\b, \\t or \\\\)");
    }
    ++i;
  }
  return ce::to_utf16(out);
}

}  // namespace

int cmd_type(Session& s, Args& a) {
  expect_count(a, 1, 1, "type TEXT");
  on_screen<wire::Method::ScreenType>(s, typed_text(a[0]));
  s.done();
  return 0;
}

int cmd_ok(Session& s, Args& a) {
  expect_count(a, 0, 0, "ok");
  on_screen<wire::Method::ScreenOk>(s);
  s.done();
  return 0;
}

int cmd_screenshot(Session& s, Args& a) {
  expect_count(a, 1, 1, "screenshot FILE.png");
  if (!a[0].ends_with(".png")) throw usage_error("screenshot writes a PNG file: \"" + a[0] + "\" does not end in .png").about("path", a[0]);
  // The handset writes the file: give it a path that does not depend on its folder.
  std::string path = std::filesystem::absolute(a[0]).lexically_normal().string();
  try {
    on_screen<wire::Method::ScreenShot>(s, path);
  } catch (Error& e) {
    throw e.about("path", path);
  }
  // The picture is what the screen shows; a screen that is off shows nothing.
  if (!std::get<6>(transport::call<wire::Method::Status>(s.client())))
    std::fputs("cectl: warning: the screen is off: the picture is black (cectl power awake on keeps it on)\n", stderr);
  s.print(Json::object().set("path", path), path);
  return 0;
}

}  // namespace cectl
