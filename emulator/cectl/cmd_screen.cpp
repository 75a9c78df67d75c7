// The screen: stylus strokes and taps, the hardware keys, the navigation bar's ok, and the
// composed frame as PNG. They go through the handset's screen, as the desktop window's clicks
// and keys do: input reaches the program in front, and nothing while the screen is off but
// turning it on.
#include <filesystem>

#include "cectl.h"
#include "device/transport/remote.h"
#include "device/transport/screen_control.h"

namespace cectl {
namespace {

using namespace ce::device;
using transport::StylusStep;

void answer(Session& s, wire::Writer& w) {
  transport::Answer r(s.client(), w);
  bool ok = r->boolean("ok");
  std::string why = r->text("why");
  if (!ok) throw Refused(why);
}

int coordinate(const std::string& text, const char* what) {
  return int(parse_ranged(text, what, 4095));
}

void stylus(Session& s, StylusStep step, int x, int y) {
  auto w = transport::request(wire::Method::ScreenStylus);
  w.u64(uint64_t(step)).i64(x).i64(y);
  answer(s, w);
}

int stroke_command(Session& s, Args& a, const char* usage, std::initializer_list<StylusStep> steps) {
  expect_count(a, 2, 2, usage);
  int x = coordinate(a[0], "X"), y = coordinate(a[1], "Y");
  for (StylusStep step : steps) stylus(s, step, x, y);
  s.done();
  return 0;
}

struct KeyName {
  const char* name;
  uint32_t vk;
};
constexpr KeyName kKeys[] = {{"left", 0x25}, {"right", 0x27}, {"up", 0x26},  {"down", 0x28},
                             {"action", 0x0D}, {"escape", 0x1B}, {"tab", 0x09}};

}  // namespace

int cmd_tap(Session& s, Args& a) { return stroke_command(s, a, "tap X Y", {StylusStep::Down, StylusStep::Up}); }
int cmd_down(Session& s, Args& a) { return stroke_command(s, a, "down X Y", {StylusStep::Down}); }
int cmd_move(Session& s, Args& a) { return stroke_command(s, a, "move X Y", {StylusStep::Move}); }
int cmd_up(Session& s, Args& a) { return stroke_command(s, a, "up X Y", {StylusStep::Up}); }

int cmd_key(Session& s, Args& a) {
  expect_count(a, 1, 1, "key left|right|up|down|action|escape|tab");
  const KeyName* key = nullptr;
  for (const KeyName& k : kKeys)
    if (a[0] == k.name) key = &k;
  if (!key) throw Usage("key " + a[0] + ": left, right, up, down, action, escape or tab");
  auto w = transport::request(wire::Method::ScreenKey);
  w.u64(key->vk);
  answer(s, w);
  s.done();
  return 0;
}

int cmd_ok(Session& s, Args& a) {
  expect_count(a, 0, 0, "ok");
  auto w = transport::request(wire::Method::ScreenOk);
  answer(s, w);
  s.done();
  return 0;
}

int cmd_screenshot(Session& s, Args& a) {
  expect_count(a, 1, 1, "screenshot FILE.png");
  // The handset writes the file: give it a path that does not depend on its folder.
  std::string path = std::filesystem::absolute(a[0]).lexically_normal().string();
  auto w = transport::request(wire::Method::ScreenShot);
  w.text(path);
  answer(s, w);
  s.print(Json::object().set("path", path), path);
  return 0;
}

}  // namespace cectl
