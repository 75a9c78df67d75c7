// A small JSON value for cectl's --json output: null, booleans, numbers, strings, arrays and
// objects (members in the order they were added).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace cectl {

// `s` in double quotes with quotes, backslashes, \n, \r and \t escaped, and every other control
// character (below 0x20, and DEL when `escape_del`) written with `control_format` (a printf
// format of one unsigned int, such as "\u%04x").
void append_quoted(std::string& out, const std::string& s, const char* control_format, bool escape_del);

class Json {
 public:
  using Array = std::vector<Json>;
  using Object = std::vector<std::pair<std::string, Json>>;

  Json() = default;
  Json(std::nullptr_t) {}
  Json(bool v) : v_(v) {}
  Json(int v) : v_(int64_t(v)) {}
  Json(long v) : v_(int64_t(v)) {}
  Json(long long v) : v_(int64_t(v)) {}
  Json(unsigned v) : v_(int64_t(v)) {}
  Json(unsigned long v) : v_(uint64_t(v)) {}
  Json(unsigned long long v) : v_(uint64_t(v)) {}
  Json(double v) : v_(v) {}
  Json(const char* v) : v_(std::string(v)) {}
  Json(std::string v) : v_(std::move(v)) {}
  Json(Array v) : v_(std::move(v)) {}
  Json(Object v) : v_(std::move(v)) {}

  static Json array() { return Json(Array{}); }
  static Json object() { return Json(Object{}); }
  // Adds to an array / a member to an object.
  Json& push(Json v);
  Json& set(std::string key, Json v);

  std::string dump() const;

 private:
  void dump(std::string& out) const;
  std::variant<std::nullptr_t, bool, int64_t, uint64_t, double, std::string, Array, Object> v_;
};

}  // namespace cectl
