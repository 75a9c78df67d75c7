// power, backpack, display, oem: reading and programming the drivers.
#include <cstdio>

#include "cectl.h"
#include "device/drivers/drivers.h"
#include "device/transport/remote.h"

namespace cectl {

using namespace ce::device;

namespace {

// Each command reads or changes driver state through the Drivers object of the session's device;
// the exception is power awake, which calls the transport directly. The first argument picks the
// action, and what remains is parsed before anything is written, so a usage error found while
// parsing leaves the device as it was. The get actions build a JSON document and a plain text from
// the same values and hand both to Session::print. The setting actions finish with Session::done,
// and a change the device turns down is thrown as a refusal.
Json power_json(const PowerStatus& p) {
  return Json::object()
      .set("ac_line_status", p.ac_line_status)
      .set("battery_flag", p.battery_flag)
      .set("battery_life_percent", p.battery_life_percent)
      .set("reserved1", p.reserved1)
      .set("battery_life_time", p.battery_life_time)
      .set("battery_full_life_time", p.battery_full_life_time)
      .set("reserved2", p.reserved2)
      .set("backup_battery_flag", p.backup_battery_flag)
      .set("backup_battery_life_percent", p.backup_battery_life_percent)
      .set("reserved3", p.reserved3)
      .set("backup_battery_life_time", p.backup_battery_life_time)
      .set("backup_battery_full_life_time", p.backup_battery_full_life_time)
      .set("battery_voltage", p.battery_voltage)
      .set("battery_current", p.battery_current)
      .set("battery_average_current", p.battery_average_current)
      .set("battery_average_interval", p.battery_average_interval)
      .set("battery_mah_consumed", p.battery_mah_consumed)
      .set("battery_temperature", p.battery_temperature)
      .set("backup_battery_voltage", p.backup_battery_voltage)
      .set("battery_chemistry", p.battery_chemistry);
}

// The action word is removed from the arguments first, so expect_count and take_option in each
// branch see only what belongs to that action. With no arguments the word is empty, matches no
// branch and ends at the usage error.
int power(Session& s, Args& a) {
  Drivers& d = s.device().drivers();
  std::string sub = a.empty() ? "" : a.front();
  if (!a.empty()) a.erase(a.begin());
  if (sub == "get") {
    expect_count(a, 0, 0, "power get");
    PowerStatus p = d.power_status();
    BatteryModel m = d.battery_model();
    bool failing = d.power_failing();
    Json doc = power_json(p);
    doc.set("failing", failing).set("model", Json::object().set("enabled", m.enabled).set("rate", m.percent_per_minute));
    // snprintf cuts the text at the size of this buffer, so a longer format needs a larger array.
    char text[512];
    std::snprintf(text, sizeof text,
                  "ac line %u, battery flag %u, %u %%, chemistry %u\n"
                  "second battery: flag %u, %u %% (reserved2), byte 15 %u\n"
                  "backup battery flag %u, %u %%; voltage %u mV, temperature %u\n"
                  "driver %s; model %s at %.3g %%/min\n",
                  p.ac_line_status, p.battery_flag, p.battery_life_percent, p.battery_chemistry, p.backup_battery_flag,
                  p.reserved2, p.reserved3, p.backup_battery_flag, p.backup_battery_life_percent, p.battery_voltage,
                  p.battery_temperature, failing ? "failing" : "working", m.enabled ? "on" : "off", m.percent_per_minute);
    s.print(doc, text);
    return 0;
  }
  if (sub == "set") {
    // set_power_status takes the whole record, so the edit starts from the present one and fields
    // not named on the command line are written back with the values just read.
    PowerStatus p = d.power_status();
    bool any = false;
    // Takes one option out of the arguments and, when it is there, stores its value in the field
    // passed by reference. It also notes in any that a field was named, even if the new value
    // equals the old one.
    auto byte = [&](const char* option, uint8_t& field) {
      if (auto v = take_option(a, option)) field = uint8_t(parse_field(*v, option, Field::Byte)), any = true;
    };
    byte("--ac", p.ac_line_status);
    byte("--flag", p.battery_flag);
    byte("--percent", p.battery_life_percent);
    byte("--chemistry", p.battery_chemistry);
    byte("--backup-flag", p.backup_battery_flag);
    byte("--reserved2", p.reserved2);
    byte("--byte15", p.reserved3);
    std::optional<bool> fail;
    if (auto v = take_option(a, "--fail")) fail = parse_on_off(*v, "--fail");
    const char* usage =
        "power set [--ac N] [--flag N] [--percent N] [--chemistry N] [--backup-flag N] [--reserved2 N] "
        "[--byte15 N] [--fail on|off]";
    // This count has to follow all the take_option calls: what they leave behind is an unknown
    // option or a stray word.
    expect_count(a, 0, 0, usage);
    // --fail alone is enough; the record is then written back as it was read and only the failing
    // switch changes.
    if (!any && !fail) throw usage_error(std::string("power set changes nothing without a field: ") + usage);
    d.set_power_status(p);
    if (fail) d.set_power_failing(*fail);
    s.done();
    return 0;
  }
  if (sub == "awake") {
    expect_count(a, 1, 1, "power awake on|off");
    const bool awake = parse_on_off(a[0], "power awake");
    // A false answer is taken to mean that the device has no power manager, and becomes a refusal
    // instead of a quiet success.
    if (!transport::call<wire::Method::PowerAwakeSet>(s.client(), awake))
      throw refusal("this device has no power manager: its screen never turns off");
    s.done();
    return 0;
  }
  if (sub == "model") {
    auto rate = take_option(a, "--rate");
    expect_count(a, 1, 1, "power model on|off [--rate PCT_PER_MIN]");
    // Starting from the current model keeps its rate when --rate is not given, so switching the
    // model off and on does not reset it.
    BatteryModel m = d.battery_model();
    m.enabled = parse_on_off(a[0], "power model");
    if (rate) {
      try {
        size_t used = 0;
        m.percent_per_minute = std::stod(*rate, &used);
        // stod stops at the first character it cannot use: for "5x" it returns 5 with used at 1,
        // while the text has 2 characters. The exception thrown here lands in the handler below,
        // which gives the same message as text with no number at all.
        if (used != rate->size()) throw std::invalid_argument("");
      } catch (const std::exception&) {
        throw usage_error("--rate \"" + *rate + "\" is not a number");
      }
      // The test is written as a negated range because stod accepts "nan", and every comparison
      // with NaN is false; asking for below 0 or above 6000 would let it through.
      if (!(m.percent_per_minute >= 0 && m.percent_per_minute <= 6000))
        throw usage_error("--rate " + *rate + " is out of range: 0 to 6000 per minute");
    }
    if (!d.set_battery_model(m)) throw refusal("the battery model refuses the rate " + *rate + " (0 to 6000 per minute)");
    s.done();
    return 0;
  }
  throw usage_error("usage: cectl power get | power set ... | power model on|off [--rate PCT_PER_MIN] | power awake on|off");
}

// What `backpack attach` gives a field not named: the pack the desktop panel attaches, 70 %,
// with the flag that says the record is valid (0x20) and the type lithium-ion (0x40).
constexpr uint16_t kDefaultPercent = 70, kDefaultFlags = 0x20, kDefaultType = 0x40;

// Reads a 16-bit value stored low byte first. Bytes 0x2C 0x01 give 0x2C | 0x01 << 8, which is 300.
// The caller must keep at + 1 inside the record; the highest offset used here is 20, which reads
// bytes 20 and 21 of the 22.
uint16_t field16(const BackpackRecord& r, size_t at) { return uint16_t(r[at] | r[at + 1] << 8); }

int backpack(Session& s, Args& a) {
  Drivers& d = s.device().drivers();
  std::string sub = a.empty() ? "" : a.front();
  if (!a.empty()) a.erase(a.begin());
  if (sub == "get") {
    expect_count(a, 0, 0, "backpack get");
    BackpackState b = d.backpack();
    StreamCounters c = d.stream_counters("BAT2:");
    std::string raw;
    char h[4];
    // Two hexadecimal digits for each byte, leading zero included, so the string has the form that
    // backpack raw accepts and can be given back to it.
    for (uint8_t x : b.record) std::snprintf(h, sizeof h, "%02x", x), raw += h;
    Json doc = Json::object()
                   .set("attached", b.attached)
                   .set("percent", field16(b.record, 6))
                   .set("flags", field16(b.record, 10))
                   .set("type", field16(b.record, 20))
                   .set("raw", raw)
                   .set("failing", b.failing)
                   .set("short_answer", b.short_answer ? Json(*b.short_answer) : Json())
                   .set("opens", c.opens)
                   .set("requests", c.requests)
                   .set("closes", c.closes);
    std::string text = std::string(b.attached ? "attached" : "detached") + ", percent " +
                       std::to_string(field16(b.record, 6)) + ", flags " + std::to_string(field16(b.record, 10)) +
                       ", type " + std::to_string(field16(b.record, 20)) + "\nrecord " + raw + "\n" +
                       (b.failing ? "failing" : "working") +
                       (b.short_answer ? ", answers " + std::to_string(*b.short_answer) + " bytes" : std::string()) +
                       "\nopens " + std::to_string(c.opens) + ", requests " + std::to_string(c.requests) + ", closes " +
                       std::to_string(c.closes) + "\n";
    s.print(doc, text);
    return 0;
  }
  if (sub == "attach") {
    // An option that is absent yields the default and not the value of a pack already attached:
    // attach builds a whole new record each time.
    auto field = [&](const char* option, uint16_t otherwise) {
      auto v = take_option(a, option);
      return v ? uint16_t(parse_field(*v, option, Field::Word)) : otherwise;
    };
    uint16_t percent = field("--percent", kDefaultPercent);
    uint16_t flags = field("--flags", kDefaultFlags);
    uint16_t type = field("--type", kDefaultType);
    expect_count(a, 0, 0, "backpack attach [--percent N] [--flags N] [--type N]");
    d.attach_backpack(make_backpack_record(percent, flags, type));
    s.done();
    return 0;
  }
  if (sub == "detach") {
    expect_count(a, 0, 0, "backpack detach");
    d.detach_backpack();
    s.done();
    return 0;
  }
  if (sub == "raw") {
    expect_count(a, 1, 1, "backpack raw HEX44");
    const std::string& hex44 = a[0];
    // The digits are checked before the conversion because stoul alone would also take a leading
    // space or sign, so a pair such as "+5" would pass as a byte.
    if (hex44.size() != 44 || hex44.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
      throw usage_error("the record is 44 hexadecimal digits (22 bytes), not \"" + hex44 + "\"");
    }
    BackpackRecord r{};
    // Byte i comes from digits 2i and 2i + 1. For i = 6 that is substr(12, 2), and "46" there
    // becomes 0x46, a low percent byte of 70.
    for (size_t i = 0; i < r.size(); ++i) r[i] = uint8_t(std::stoul(hex44.substr(2 * i, 2), nullptr, 16));
    d.attach_backpack(r);
    s.done();
    return 0;
  }
  if (sub == "short") {
    expect_count(a, 1, 1, "backpack short N|off");
    // The word off clears the setting, which is different from 0: a length of 0 is passed on as a
    // number.
    if (a[0] == "off") d.set_backpack_short_answer(std::nullopt);
    else d.set_backpack_short_answer(uint32_t(parse_ranged(a[0], "N", 0xFFFFFFFF)));
    s.done();
    return 0;
  }
  if (sub == "set") return backpack_set(s, a);
  if (sub == "fail") {
    expect_count(a, 1, 1, "backpack fail on|off");
    d.set_backpack_failing(parse_on_off(a[0], "backpack fail"));
    s.done();
    return 0;
  }
  throw usage_error("usage: cectl backpack get | set ... | attach ... | detach | raw HEX44 | short N|off | fail on|off");
}

}  // namespace

int cmd_power(Session& s, Args& a) { return power(s, a); }
int cmd_backpack(Session& s, Args& a) { return backpack(s, a); }

// Reads the screen and its orientation, turns it, or sets whether it refuses changes. The size
// shown by get comes from the device's screen, the angle and the refusing state from the drivers.
int cmd_display(Session& s, Args& a) {
  Drivers& d = s.device().drivers();
  std::string sub = a.empty() ? "" : a.front();
  if (!a.empty()) a.erase(a.begin());
  if (sub == "get") {
    expect_count(a, 0, 0, "display get");
    Screen screen = s.device().screen();
    int angle = d.display_orientation();
    bool refusing = d.display_refusing();
    s.print(Json::object()
                .set("orientation", angle)
                .set("width", screen.width)
                .set("height", screen.height)
                .set("dpi", screen.dpi)
                .set("refusing", refusing),
            "orientation " + std::to_string(angle) + ", " + std::to_string(screen.width) + "x" +
                std::to_string(screen.height) + " at " + std::to_string(screen.dpi) + " dpi" +
                (refusing ? ", refusing changes" : ""));
    return 0;
  }
  if (sub == "rotate") {
    expect_count(a, 1, 1, "display rotate 0|90|180|270");
    int angle = int(parse_ranged(a[0], "the angle", 270));
    // The upper bound of 270 still lets through values between the quarter turns: 45 % 90 is 45
    // and is refused here, while 180 % 90 is 0 and goes on.
    if (angle % 90) throw usage_error("the angle is 0, 90, 180 or 270, not " + a[0]);
    switch (d.set_display_orientation(angle)) {
      case DisplayChange::Successful: break;
      case DisplayChange::Failed: throw refusal("the display refused to turn");
      // The driver can reject the angle as well; the user then reads the same message as for the
      // check above.
      case DisplayChange::BadMode: throw usage_error("the angle is 0, 90, 180 or 270, not " + a[0]);
    }
    s.done();
    return 0;
  }
  if (sub == "refuse") {
    expect_count(a, 1, 1, "display refuse on|off");
    d.set_display_refusing(parse_on_off(a[0], "display refuse"));
    s.done();
    return 0;
  }
  throw usage_error("usage: cectl display get | display rotate 0|90|180|270 | display refuse on|off");
}

// The whole shape of the arguments is matched at once, so a wrong count ends in the usage error
// too. TEXT must arrive as a single argument, which means that text with spaces has to be quoted
// in the shell.
int cmd_oem(Session& s, Args& a) {
  Drivers& d = s.device().drivers();
  if (a.size() == 1 && a[0] == "get") {
    std::string text = d.oem_info();
    s.print(Json::object().set("text", text), text);
    return 0;
  }
  if (a.size() == 2 && a[0] == "set") {
    require_utf8(a[1], "TEXT");
    d.set_oem_info(a[1]);
    s.done();
    return 0;
  }
  throw usage_error("usage: cectl oem get | oem set TEXT");
}

}  // namespace cectl
