/*
 * Translates between HKEY values and key ids of the device's registry. Opened keys sit in one
 * process-wide table behind a mutex, with a counter that moves only upward. The predefined roots
 * are matched by value before the table is consulted, so looking one up or closing one takes no
 * lock and changes no entry.
 */
#include "coredll/registry/key_handles.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "device/core/device.h"

namespace ce::registry {
namespace {

// Handle values step by 4 like the platform's, and stay clear of the predefined roots.
constexpr uintptr_t kFirstHandle = 0x10000;
constexpr uintptr_t kStep = 4;

struct Table {
  std::mutex mutex;
  std::unordered_map<uintptr_t, device::KeyId> open;
  uintptr_t next = kFirstHandle;
};

Table& table() {
  static Table t;
  return t;
}

bool predefined(uintptr_t value, device::KeyId& key) {
  switch (value) {
    case 0x80000000u: key = device::kClassesRoot; return true;
    case 0x80000001u: key = device::kCurrentUser; return true;
    case 0x80000002u: key = device::kLocalMachine; return true;
    case 0x80000003u: key = device::kUsers; return true;
    default: return false;
  }
}

}  // namespace

device::Registry& store() { return device::current().registry(); }

HKEY add_key_handle(device::KeyId key) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  uintptr_t value = t.next;
  // The counter must step over the values of the roots: key_of would resolve such a handle as the
  // root and never reach its table entry.
  device::KeyId unused;
  while (predefined(value, unused)) value += kStep;
  t.next = value + kStep;
  t.open.emplace(value, key);
  return reinterpret_cast<HKEY>(value);
}

bool key_of(HKEY handle, device::KeyId& key) {
  uintptr_t value = reinterpret_cast<uintptr_t>(handle);
  if (predefined(value, key)) return true;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.open.find(value);
  if (it == t.open.end()) return false;
  key = it->second;
  return true;
}

bool close_key_handle(HKEY handle) {
  uintptr_t value = reinterpret_cast<uintptr_t>(handle);
  device::KeyId unused;
  if (predefined(value, unused)) return true;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  // erase returns the number of entries removed, so closing the same handle twice gives false the
  // second time.
  return t.open.erase(value) == 1;
}

}  // namespace ce::registry
