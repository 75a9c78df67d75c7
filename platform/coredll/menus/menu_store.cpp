/*
 * Keeps the menus in one process-wide slot table and converts between handles and slots. create
 * packs a slot number and its generation into a handle, and find unpacks and looks it up. destroy,
 * locate and contains walk the submenus with a stack of their own instead of recursion, and a set
 * of what they have met, so shared or circular submenus are visited once.
 */
#include "coredll/menus/menu_store.h"

#include <cstdint>
#include <new>
#include <unordered_set>

#include "base/slot_table.h"

namespace ce::menus {
namespace {

// A handle is 0x40000000 | generation << 16 | slot: below 2^31, and apart from the graphics
// objects' handles and from the small numbers that child windows use as ids.
constexpr uintptr_t kTag = 0x40000000;
constexpr uintptr_t kTagMask = 0xFF000000;
constexpr size_t kMaxSlots = 0x10000;
constexpr uint32_t kGenerations = 0x100;

using Slots = SlotTable<std::unique_ptr<Menu>>;

struct Table {
  std::recursive_mutex mutex;
  Slots slots{kMaxSlots, kGenerations};
};

// Never destroyed: programs destroy their menus from static destructors too.
Table& table() {
  // Raw storage has no destructor to run at exit, and the static pointer's initializer builds the
  // table exactly once even when threads race to the first call.
  alignas(Table) static unsigned char storage[sizeof(Table)];
  static Table* t = ::new (storage) Table;
  return *t;
}

// Checks the tag byte before unpacking: 0x40030005 gives slot 5, generation 3, while a small
// number such as 5 gives nothing.
std::optional<Slots::Key> key_of(HMENU menu) {
  uintptr_t value = reinterpret_cast<uintptr_t>(menu);
  if ((value & kTagMask) != kTag) return std::nullopt;
  return Slots::Key{value & 0xFFFF, uint32_t((value >> 16) & 0xFF)};
}

}  // namespace

std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock(table().mutex); }

HMENU create(bool popup) {
  auto menu = std::make_unique<Menu>();
  menu->popup = popup;
  auto key = table().slots.insert(std::move(menu));
  if (!key) return nullptr;
  // The tag makes even slot 0 of generation 0 nonzero (0x40000000), so null is free to mean
  // failure.
  return reinterpret_cast<HMENU>(kTag | uintptr_t{key->generation} << 16 | key->slot);
}

Menu* find(HMENU menu) {
  auto key = key_of(menu);
  if (!key) return nullptr;
  std::unique_ptr<Menu>* slot = table().slots.find(*key);
  return slot ? slot->get() : nullptr;
}

bool destroy(HMENU menu) {
  if (!find(menu)) return false;
  // Iterative, and each menu once: a submenu shared by two items goes once.
  std::vector<HMENU> pending{menu};
  std::unordered_set<HMENU> seen{menu};
  while (!pending.empty()) {
    HMENU h = pending.back();
    pending.pop_back();
    // `gone` owns the menu until the end of the pass, so its items can be read after it has left
    // the table.
    std::unique_ptr<Menu> gone = table().slots.remove(*key_of(h));
    if (!gone) continue;
    for (const Item& item : gone->items)
      if (item.submenu && seen.insert(item.submenu).second) pending.push_back(item.submenu);
  }
  return true;
}

std::optional<Place> locate(HMENU menu, UINT position, bool by_position) {
  Menu* m = find(menu);
  if (!m) return std::nullopt;
  if (by_position) {
    if (position >= m->items.size()) return std::nullopt;
    return Place{m, position};
  }
  // Depth first, each submenu once.
  struct Frame {
    Menu* menu;
    size_t next;
  };
  std::vector<Frame> stack{{m, 0}};
  std::unordered_set<Menu*> seen{m};
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next == f.menu->items.size()) {
      stack.pop_back();
      continue;
    }
    // Advanced before any push: the frame later resumes after this item, and `f` may dangle once
    // the stack grows.
    size_t index = f.next++;
    Item& item = f.menu->items[index];
    if (item.submenu) {
      Menu* sub = find(item.submenu);
      if (sub && seen.insert(sub).second) stack.push_back({sub, 0});
    } else if (item.id == position && !item.separator()) {
      return Place{f.menu, index};
    }
  }
  return std::nullopt;
}

bool contains(HMENU outer, const Menu* inner) {
  std::vector<HMENU> pending{outer};
  std::unordered_set<HMENU> seen{outer};
  while (!pending.empty()) {
    HMENU h = pending.back();
    pending.pop_back();
    Menu* m = find(h);
    if (!m) continue;
    if (m == inner) return true;
    for (const Item& item : m->items)
      if (item.submenu && seen.insert(item.submenu).second) pending.push_back(item.submenu);
  }
  return false;
}

}  // namespace ce::menus
