/*
 * Turns Json values into text by appending to one string that is passed down the whole walk.
 * Json::dump picks the branch for the type held and calls itself for the elements of arrays and
 * objects. Strings and object keys go through quote to append_quoted, which takes its
 * control-character format from the caller so that other output can share the escaping.
 */
#include "json.h"

#include <cmath>
#include <cstdio>

namespace cectl {

void append_quoted(std::string& out, const std::string& s, const char* control_format, bool escape_del) {
  out += '"';
  // Unsigned on purpose: where char is signed, UTF-8 bytes from 0x80 up would be negative, compare
  // below 0x20 and be escaped.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || (escape_del && c == 0x7F)) {
          char b[8];
          std::snprintf(b, sizeof b, control_format, unsigned(c));
          out += b;
        } else {
          out += char(c);
        }
    }
  }
  out += '"';
}

namespace {

void quote(std::string& out, const std::string& s) { append_quoted(out, s, "\\u%04x", false); }

}  // namespace

// std::get throws std::bad_variant_access unless this is already an array, so start from
// Json::array(); a default Json holds null.
Json& Json::push(Json v) {
  std::get<Array>(v_).push_back(std::move(v));
  return *this;
}

Json& Json::set(std::string key, Json v) {
  // Existing keys are not looked up, so setting one twice writes it twice.
  std::get<Object>(v_).emplace_back(std::move(key), std::move(v));
  return *this;
}

std::string Json::dump() const {
  std::string out;
  dump(out);
  return out;
}

void Json::dump(std::string& out) const {
  if (std::holds_alternative<std::nullptr_t>(v_)) {
    out += "null";
  } else if (auto* b = std::get_if<bool>(&v_)) {
    out += *b ? "true" : "false";
  } else if (auto* i = std::get_if<int64_t>(&v_)) {
    out += std::to_string(*i);
  } else if (auto* u = std::get_if<uint64_t>(&v_)) {
    out += std::to_string(*u);
  } else if (auto* d = std::get_if<double>(&v_)) {
    char b[32];
    // JSON has no NaN or infinity, so they are written as 0. Ten significant digits are kept:
    // 1234567890.12 comes out as 1234567890.
    std::snprintf(b, sizeof b, "%.10g", std::isfinite(*d) ? *d : 0.0);
    out += b;
  } else if (auto* s = std::get_if<std::string>(&v_)) {
    quote(out, *s);
  } else if (auto* a = std::get_if<Array>(&v_)) {
    out += '[';
    for (size_t n = 0; n < a->size(); ++n) {
      if (n) out += ',';
      (*a)[n].dump(out);
    }
    out += ']';
  } else if (auto* o = std::get_if<Object>(&v_)) {
    out += '{';
    for (size_t n = 0; n < o->size(); ++n) {
      if (n) out += ',';
      quote(out, (*o)[n].first);
      out += ':';
      (*o)[n].second.dump(out);
    }
    out += '}';
  }
}

}  // namespace cectl
