// battery set, backpack set: the batteries changed as a person changes them, by the device's
// battery rules (the desktop window's panel goes through the same), so that the records stay
// what the drivers report: the flag follows the level, charging needs external power.
#include "cectl.h"
#include "device/drivers/battery_model.h"
#include "device/drivers/drivers.h"

namespace cectl {

using namespace ce::device;

namespace {

std::optional<int> percent_option(Args& a) {
  auto v = take_option(a, "--percent");
  if (!v) return std::nullopt;
  return int(parse_field(*v, "--percent", Field::Percent));
}

std::optional<bool> on_off_option(Args& a, const char* name) {
  auto v = take_option(a, name);
  if (!v) return std::nullopt;
  return parse_on_off(*v, name);
}

void apply(Session& s, const BatteryChange& battery, const BackpackChange& pack) {
  std::string refused = change_batteries(s.device().drivers(), battery, pack);
  if (!refused.empty()) throw refusal(refused);
  s.done();
}

}  // namespace

int battery_set(Session& s, Args& a) {
  const char* usage = "battery set [--percent N] [--ac on|off] [--charging on|off]";
  BatteryChange c;
  c.percent = percent_option(a);
  c.ac = on_off_option(a, "--ac");
  c.charging = on_off_option(a, "--charging");
  expect_count(a, 0, 0, usage);
  if (!c.percent && !c.ac && !c.charging) throw usage_error(std::string("battery set changes nothing: ") + usage);
  apply(s, c, {});
  return 0;
}

int backpack_set(Session& s, Args& a) {
  const char* usage = "backpack set [--attached on|off] [--percent N] [--charging on|off]";
  BackpackChange c;
  c.attached = on_off_option(a, "--attached");
  c.percent = percent_option(a);
  c.charging = on_off_option(a, "--charging");
  expect_count(a, 0, 0, usage);
  if (!c.attached && !c.percent && !c.charging) throw usage_error(std::string("backpack set changes nothing: ") + usage);
  apply(s, {}, c);
  return 0;
}

int cmd_battery(Session& s, Args& a) {
  std::string sub = a.empty() ? "" : a.front();
  if (!a.empty()) a.erase(a.begin());
  if (sub == "set") return battery_set(s, a);
  throw usage_error("usage: cectl battery set [--percent N] [--ac on|off] [--charging on|off]");
}

}  // namespace cectl
