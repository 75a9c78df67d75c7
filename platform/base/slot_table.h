// A table of objects by slot and generation, behind the handles the runtime gives out: a handle
// encodes a slot and the generation the slot had when the object went in, so a handle kept
// after its object was removed names nothing even once the slot holds another object. How a
// handle encodes the pair is the user's; the table keeps the slots, the free ones and the
// generations. Not locked: its user's lock guards it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "base/invariant.h"

namespace ce {

template <class Pointer>  // std::unique_ptr<T> or std::shared_ptr<T>
class SlotTable {
 public:
  struct Key {
    size_t slot;
    uint32_t generation;
  };

  // At most `max_slots` slots, of which the first `reserved` are never used; generations count
  // from `first_generation` up to `generations` - 1 and start again there.
  SlotTable(size_t max_slots, uint32_t generations, uint32_t first_generation = 1, size_t reserved = 0)
      : max_slots_(max_slots), generations_(generations), first_generation_(first_generation) {
    for (size_t i = 0; i < reserved; ++i) slots_.push_back(Slot{Pointer(), first_generation});
  }

  // Nothing when every slot is taken.
  std::optional<Key> insert(Pointer object) {
    size_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else if (slots_.size() < max_slots_) {
      index = slots_.size();
      slots_.push_back(Slot{Pointer(), first_generation_});
    } else {
      return std::nullopt;
    }
    CE_INVARIANT(!slots_[index].object, "a free slot holds no object");
    slots_[index].object = std::move(object);
    return Key{index, slots_[index].generation};
  }

  // The object the key names; null when the slot is free or has moved to another generation.
  Pointer* find(Key key) {
    if (key.slot >= slots_.size()) return nullptr;
    Slot& slot = slots_[key.slot];
    return slot.object && slot.generation == key.generation ? &slot.object : nullptr;
  }

  // Takes the object out (so that its destructor may run outside the user's lock) and moves
  // the slot to its next generation; null when the key names nothing.
  Pointer remove(Key key) {
    if (!find(key)) return Pointer();
    Slot& slot = slots_[key.slot];
    Pointer object = std::move(slot.object);
    slot.object = Pointer();
    slot.generation = slot.generation + 1 < generations_ ? slot.generation + 1 : first_generation_;
    free_.push_back(key.slot);
    return object;
  }

  // Calls f(Pointer&) for every object in the table, by slot.
  template <class F>
  void for_each(F&& f) {
    for (Slot& slot : slots_)
      if (slot.object) f(slot.object);
  }

 private:
  struct Slot {
    Pointer object;
    uint32_t generation;
  };
  size_t max_slots_;
  uint32_t generations_;
  uint32_t first_generation_;
  std::vector<Slot> slots_;
  std::vector<size_t> free_;
};

}  // namespace ce
