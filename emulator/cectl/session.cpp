// The connection to the device and the helpers every command shares.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "cectl.h"
#include "base/utf.h"

namespace cectl {

// Json keeps members in the order they are set, so the text begins with "error", then "code", then
// the subject's members. Scripts and tests may match that order.
Json Error::json() const {
  Json doc = Json::object().set("error", what()).set("code", exit_code());
  for (const auto& [key, value] : subject) doc.set(key, value);
  return doc;
}

// Connects on the first call and reuses the connection afterwards. If connecting throws, device_
// stays empty and a later call tries again.
ce::device::transport::RemoteDevice& Session::device() {
  if (!device_) {
    try {
      device_ = std::make_unique<ce::device::transport::RemoteDevice>(socket_, ce::device::wire::Role::Controller, timeout_);
    } catch (const ce::device::transport::TransportError& e) {
      // Converted here to add the prefix that tells a failed connection from one lost later, which
      // main reports without it.
      throw unreachable(std::string("cannot reach the device: ") + e.what());
    }
  }
  return *device_;
}

// Only ever lengthens the limit: with 15 s set, allow(60 s) gives 60 s and allow(5 s) leaves 15 s.
// It works before or after connecting, as device() passes timeout_ on.
void Session::allow(std::chrono::milliseconds timeout) {
  timeout_ = std::max(timeout_, timeout);
  if (device_) device_->client().set_answer_timeout(timeout_);
}

void Session::print(const Json& doc, const std::string& text) const {
  if (json_) {
    std::printf("%s\n", doc.dump().c_str());
  } else {
    std::fputs(text.c_str(), stdout);
    if (!text.empty() && text.back() != '\n') std::fputc('\n', stdout);
  }
  // Output to a pipe or file is block-buffered, so without the flush a reader would wait for
  // output already printed.
  std::fflush(stdout);
}

void Session::done(const std::string& text) const { print(Json::object().set("ok", true), text); }

// Removes the first match before a "--" and returns at once, as the erase invalidates the
// iterators. A repeated flag stays in args.
bool take_flag(Args& args, const std::string& name) {
  for (auto it = args.begin(); it != args.end() && *it != "--"; ++it) {
    if (*it == name) {
      args.erase(it);
      return true;
    }
  }
  return false;
}

std::optional<std::string> take_option(Args& args, const std::string& name) {
  for (auto it = args.begin(); it != args.end() && *it != "--"; ++it) {
    if (*it != name) continue;
    // Only a missing word is an error; the next word is taken as the value even if it starts with
    // dashes.
    if (it + 1 == args.end()) throw usage_error(name + " needs a value");
    std::string v = *(it + 1);
    args.erase(it, it + 2);
    return v;
  }
  return std::nullopt;
}

namespace {

// The value of the digits after any sign: decimal, or hexadecimal after 0x.
uint64_t magnitude(std::string digits, const std::string& text, const std::string& what) {
  int base = 10;
  if (digits.starts_with("0x") || digits.starts_with("0X")) {
    base = 16;
    digits.erase(0, 2);
  }
  // Checked before strtoull, which would itself accept leading spaces and a sign. A bare "0x" is
  // left empty and rejected, and "--5" arrives as "-5" and is rejected too.
  if (digits.empty() ||
      digits.find_first_not_of(base == 16 ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos) {
    throw usage_error(what + " \"" + text + "\" is not a number");
  }
  // strtoull returns its maximum both for 18446744073709551615 and on overflow; only errno tells
  // them apart, and success does not clear it.
  errno = 0;
  unsigned long long v = std::strtoull(digits.c_str(), nullptr, base);
  if (errno == ERANGE) throw usage_error(what + " " + text + " is out of range: it is too large");
  return v;
}

constexpr uint64_t kMostNegative = uint64_t(1) << 63;  // the magnitude of INT64_MIN

}  // namespace

uint64_t parse_number(const std::string& text, const std::string& what, bool negative) {
  bool minus = text.starts_with('-');
  uint64_t v = magnitude(minus ? text.substr(1) : text, text, what);
  if (minus && !negative && v != 0) throw usage_error(what + " " + text + " is out of range: it cannot be negative");
  if (minus && v > kMostNegative) throw usage_error(what + " " + text + " is out of range: it is too small");
  // A negative comes back as its 64-bit two's complement pattern: -1 gives 0xffffffffffffffff.
  // "-0" passes even where negatives are refused.
  return minus ? uint64_t(0) - v : v;
}

int64_t parse_signed(const std::string& text, const std::string& what) {
  bool minus = text.starts_with('-');
  uint64_t v = magnitude(minus ? text.substr(1) : text, text, what);
  // The negative side reaches one further: -9223372036854775808 is accepted, but
  // 9223372036854775808 is not. Negating as unsigned avoids signed overflow at that end.
  if (v > (minus ? kMostNegative : kMostNegative - 1)) throw usage_error(what + " " + text + " is out of range");
  return minus ? int64_t(uint64_t(0) - v) : int64_t(v);
}

void require_utf8(const std::string& text, const std::string& what) {
  bool ill_formed = false;
  // The converted text is thrown away; only the flag matters.
  ce::to_utf16(text, &ill_formed);
  if (ill_formed) throw usage_error(what + " is not UTF-8 text");
}

uint64_t parse_ranged(const std::string& text, const std::string& what, uint64_t max) {
  uint64_t v = parse_number(text, what);
  if (v > max) throw usage_error(what + " " + text + " is out of range: it is above " + std::to_string(max));
  return v;
}

uint64_t parse_field(const std::string& text, const std::string& what, Field field) {
  switch (field) {
    case Field::Byte: return parse_ranged(text, what, 0xFF);
    case Field::Word: return parse_ranged(text, what, 0xFFFF);
    case Field::Percent: return parse_ranged(text, what, 100);
  }
  // For a Field value without a case above; the text is then not parsed.
  return 0;
}

bool parse_on_off(const std::string& text, const std::string& what) {
  if (text == "on") return true;
  if (text == "off") return false;
  throw usage_error(what + " takes on or off, not \"" + text + "\"");
}

std::string quoted(const std::string& text) {
  std::string out;
  // Unlike JSON output, this writes control bytes as \x and two digits, DEL included: ESC becomes
  // \x1b.
  append_quoted(out, text, "\\x%02x", true);
  return out;
}

std::string hex(uint64_t v) {
  char b[24];
  std::snprintf(b, sizeof b, "0x%llx", static_cast<unsigned long long>(v));
  return b;
}

// Take options out with take_flag and take_option first; whatever is still in args, unknown
// options included, counts towards the limits.
void expect_count(const Args& args, size_t min, size_t max, const char* usage) {
  if (args.size() < min || args.size() > max) throw usage_error(std::string("usage: cectl ") + usage);
}

}  // namespace cectl
