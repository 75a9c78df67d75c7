// The state a window describes of itself in the window-tree dump: a small JSON-like value
// (null, a boolean, an integer, a text, a list, or an object of named values in the order they
// were set). A control's describer returns an object whose members are its fields; tools write
// them as JSON members and the text dump as name=value words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ce {

class StateValue {
 public:
  enum class Kind : uint8_t { Null = 0, Bool = 1, Int = 2, Text = 3, List = 4, Object = 5 };
  // Lists and objects travel nested at most this deep.
  static constexpr int kMaxDepth = 8;

  StateValue() = default;
  StateValue(bool v) : kind_(Kind::Bool), number_(v) {}
  StateValue(int v) : kind_(Kind::Int), number_(v) {}
  StateValue(long v) : kind_(Kind::Int), number_(v) {}
  StateValue(long long v) : kind_(Kind::Int), number_(v) {}
  StateValue(unsigned v) : kind_(Kind::Int), number_(v) {}
  StateValue(const char* v) : kind_(Kind::Text), text_(v) {}
  StateValue(std::string v) : kind_(Kind::Text), text_(std::move(v)) {}

  static StateValue list() { return StateValue(Kind::List); }
  static StateValue object() { return StateValue(Kind::Object); }
  // A list of integers, such as a rectangle (left, top, right, bottom) or a range.
  static StateValue ints(std::initializer_list<long long> v);

  // Adds an item to a list, or sets a member of an object (replacing one of the same name).
  StateValue& push(StateValue v);
  StateValue& set(std::string name, StateValue v);

  Kind kind() const { return kind_; }
  bool empty() const;  // null, or a list or object without items
  bool boolean() const { return number_ != 0; }
  int64_t number() const { return number_; }
  const std::string& text() const { return text_; }
  // A list's items, or an object's member values (in the order of names()).
  const std::vector<StateValue>& items() const { return items_; }
  const std::vector<std::string>& names() const { return names_; }
  // An object's member, or nullptr.
  const StateValue* find(const std::string& name) const;

  // One readable line: an object as `name=value` words separated by spaces, a member that is
  // true as its bare name and one that is false not at all, texts in double quotes (quotes,
  // backslashes and control characters escaped), lists as [a,b], nested objects in braces;
  // booleans elsewhere as 1 or 0.
  std::string line() const;

  // For the wire codec, which checks what it reads: builds a value from its parts.
  static StateValue from_parts(Kind kind, int64_t number, std::string text, std::vector<StateValue> items,
                               std::vector<std::string> names);

  bool operator==(const StateValue&) const = default;

 private:
  explicit StateValue(Kind k) : kind_(k) {}
  void append_line(std::string& out, bool top) const;

  Kind kind_ = Kind::Null;
  int64_t number_ = 0;
  std::string text_;
  std::vector<StateValue> items_;
  std::vector<std::string> names_;
};

}  // namespace ce
