/*
 * Stores values in a list, for creation order, and finds them through a map from folded name to
 * list position. List iterators survive other insertions and erasures, so the map stays valid
 * while set and erase change both together.
 */
#include "device/registry/values.h"

#include "device/registry/names.h"

namespace ce::device::reg {

Value* Values::find(std::u16string_view name) {
  auto it = by_name_.find(folded(name));
  return it == by_name_.end() ? nullptr : &*it->second;
}

bool Values::set(std::u16string_view name, uint32_t type, const std::vector<uint8_t>& data) {
  auto [it, inserted] = by_name_.try_emplace(folded(name));
  if (inserted) {
    it->second = list_.insert(list_.end(), Value{std::u16string(name), type, data});
    return true;
  }
  Value& v = *it->second;
  if (v.type == type && v.data == data) return false;
  v.type = type;
  v.data = data;
  return true;
}

bool Values::erase(std::u16string_view name) {
  auto it = by_name_.find(folded(name));
  if (it == by_name_.end()) return false;
  list_.erase(it->second);
  by_name_.erase(it);
  // Later values move down one index, and the cursor may stand on the erased one.
  cursor_.reset();
  return true;
}

const Value* Values::at(size_t index) {
  if (index >= list_.size()) return nullptr;
  return &*cursor_.at(list_, index);
}

}  // namespace ce::device::reg
