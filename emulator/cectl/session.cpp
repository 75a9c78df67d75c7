// The connection to the device and the helpers every command shares.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "cectl.h"

namespace cectl {

ce::device::transport::RemoteDevice& Session::device() {
  if (!device_) {
    try {
      device_ = std::make_unique<ce::device::transport::RemoteDevice>(socket_, ce::device::wire::Role::Controller);
    } catch (const ce::device::transport::TransportError& e) {
      throw Refused(std::string("cannot reach the device: ") + e.what());
    }
  }
  return *device_;
}

void Session::print(const Json& doc, const std::string& text) const {
  if (json_) {
    std::printf("%s\n", doc.dump().c_str());
  } else {
    std::fputs(text.c_str(), stdout);
    if (!text.empty() && text.back() != '\n') std::fputc('\n', stdout);
  }
  std::fflush(stdout);
}

void Session::done(const std::string& text) const { print(Json::object().set("ok", true), text); }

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
    if (it + 1 == args.end()) throw Usage(name + " needs a value");
    std::string v = *(it + 1);
    args.erase(it, it + 2);
    return v;
  }
  return std::nullopt;
}

uint64_t parse_number(const std::string& text, const std::string& what, bool negative) {
  std::string t = text;
  bool minus = negative && t.starts_with('-');
  if (minus) t.erase(0, 1);
  int base = 10;
  if (t.starts_with("0x") || t.starts_with("0X")) {
    base = 16;
    t.erase(0, 2);
  }
  if (t.empty() || t.find_first_not_of(base == 16 ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos) {
    throw Usage(what + " \"" + text + "\" is not a number");
  }
  errno = 0;
  unsigned long long v = std::strtoull(t.c_str(), nullptr, base);
  if (errno == ERANGE) throw Usage(what + " \"" + text + "\" is too large");
  return minus ? uint64_t(-int64_t(v)) : uint64_t(v);
}

uint64_t parse_ranged(const std::string& text, const std::string& what, uint64_t max) {
  uint64_t v = parse_number(text, what);
  if (v > max) throw Usage(what + " " + text + " is above " + std::to_string(max));
  return v;
}

bool parse_on_off(const std::string& text, const std::string& what) {
  if (text == "on") return true;
  if (text == "off") return false;
  throw Usage(what + " takes on or off, not \"" + text + "\"");
}

std::string hex(uint64_t v) {
  char b[24];
  std::snprintf(b, sizeof b, "0x%llx", static_cast<unsigned long long>(v));
  return b;
}

void expect_count(const Args& args, size_t min, size_t max, const char* usage) {
  if (args.size() < min || args.size() > max) throw Usage(std::string("usage: cectl ") + usage);
}

}  // namespace cectl
