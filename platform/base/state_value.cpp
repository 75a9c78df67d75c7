/*
 * Builds a tree of values and prints it as one line of text. An object's names_ and items_ are
 * parallel lists in insertion order: index i in one belongs to index i in the other, and lookups
 * scan them. Printing recurses through append_line, which leaves the braces off the outermost
 * object.
 */
#include "base/state_value.h"

#include <cstdio>

namespace ce {

StateValue StateValue::ints(std::initializer_list<long long> v) {
  StateValue out = list();
  for (long long n : v) out.push(n);
  return out;
}

// A null value turns into a list on its first push; on a value of another kind the push is
// silently dropped.
StateValue& StateValue::push(StateValue v) {
  if (kind_ == Kind::Null) kind_ = Kind::List;
  if (kind_ == Kind::List) items_.push_back(std::move(v));
  return *this;
}

StateValue& StateValue::set(std::string name, StateValue v) {
  if (kind_ == Kind::Null) kind_ = Kind::Object;
  if (kind_ != Kind::Object) return *this;
  // A repeated name replaces the value where it stands, so the printed order does not change.
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) {
      items_[i] = std::move(v);
      return *this;
    }
  }
  names_.push_back(std::move(name));
  items_.push_back(std::move(v));
  return *this;
}

// Numbers, booleans and text are never empty, not even 0, false or a text without characters.
bool StateValue::empty() const {
  return kind_ == Kind::Null || ((kind_ == Kind::List || kind_ == Kind::Object) && items_.empty());
}

// The pointer leads into items_, so adding a member later may invalidate it.
const StateValue* StateValue::find(const std::string& name) const {
  if (kind_ != Kind::Object) return nullptr;
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return &items_[i];
  return nullptr;
}

StateValue StateValue::from_parts(Kind kind, int64_t number, std::string text, std::vector<StateValue> items,
                                  std::vector<std::string> names) {
  // The parts are not checked against each other: an object needs a name for each item, since
  // append_line indexes names_ by item.
  StateValue v(kind);
  v.number_ = number;
  v.text_ = std::move(text);
  v.items_ = std::move(items);
  v.names_ = std::move(names);
  return v;
}

std::string StateValue::line() const {
  std::string out;
  append_line(out, true);
  return out;
}

void StateValue::append_line(std::string& out, bool top) const {
  switch (kind_) {
    case Kind::Null:
      out += "null";
      return;
    case Kind::Bool:
      out += number_ ? "1" : "0";
      return;
    case Kind::Int:
      out += std::to_string(number_);
      return;
    case Kind::Text:
      out += '"';
      // Read as unsigned, bytes from 0x80 up are not taken for control characters and pass through
      // unchanged.
      for (unsigned char c : text_) {
        if (c == '"' || c == '\\') {
          out += '\\';
          out += char(c);
        } else if (c == '\n') {
          out += "\\n";
        } else if (c < 0x20 || c == 0x7F) {
          char b[8];
          std::snprintf(b, sizeof b, "\\x%02x", c);
          out += b;
        } else {
          out += char(c);
        }
      }
      out += '"';
      return;
    case Kind::List:
      out += '[';
      for (size_t i = 0; i < items_.size(); ++i) {
        if (i) out += ',';
        items_[i].append_line(out, false);
      }
      out += ']';
      return;
    case Kind::Object:
      if (!top) out += '{';
      // False members are left out and true ones print as a bare name, so `written` rather than
      // `i` decides on the space: a true, b false, c 3 gives `a c=3`.
      for (size_t i = 0, written = 0; i < items_.size(); ++i) {
        const StateValue& v = items_[i];
        if (v.kind_ == Kind::Bool && !v.number_) continue;
        if (written++) out += ' ';
        out += names_[i];
        if (v.kind_ == Kind::Bool) continue;
        out += '=';
        v.append_line(out, false);
      }
      if (!top) out += '}';
      return;
  }
}

}  // namespace ce
