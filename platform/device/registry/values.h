// The values of one key: kept in order of creation, found by name (without regard to case) in
// constant time, and listed by index in constant time an element when the indexes come in
// order, so that a key with many values imports, loads and enumerates in linear time.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "device/registry/cursor.h"

namespace ce::device::reg {

struct Value {
  std::u16string name;
  uint32_t type = 0;
  std::vector<uint8_t> data;
};

class Values {
 public:
  using List = std::list<Value>;

  Values() = default;
  Values(const Values&) = delete;
  Values& operator=(const Values&) = delete;

  Value* find(std::u16string_view name);
  // Sets the value of that name, adding it at the end when there is none; false when it had
  // that type and data already.
  bool set(std::u16string_view name, uint32_t type, const std::vector<uint8_t>& data);
  // False when there is no value of that name.
  bool erase(std::u16string_view name);

  size_t size() const { return list_.size(); }
  bool empty() const { return list_.empty(); }
  // The index-th value in order of creation; null past the end.
  const Value* at(size_t index);

  List::const_iterator begin() const { return list_.begin(); }
  List::const_iterator end() const { return list_.end(); }

 private:
  List list_;
  std::unordered_map<std::u16string, List::iterator> by_name_;  // by folded name
  Cursor<List> cursor_;
};

}  // namespace ce::device::reg
