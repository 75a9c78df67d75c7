/*
 * Turns the item subkeys of the registry into a list of entries sorted for display. Each subkey is
 * opened in turn, its values are read through two helpers that check the stored type, and the key
 * is closed before the entry is kept or dropped. Disabled items stay in the list with their flag
 * cleared, so leaving them out is up to the caller.
 */
#include "item_entries.h"

#include <algorithm>

namespace ce::shell {
namespace {

bool read_dword(HKEY key, LPCWSTR name, DWORD& out) {
  DWORD type = 0, size = sizeof(out), value = 0;
  // A value of another type or size counts as absent; out is then untouched, so a caller's default
  // such as order 0 survives.
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof(value)) {
    return false;
  }
  out = value;
  return true;
}

bool read_text(HKEY key, LPCWSTR name, std::u16string& out) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) return false;
  std::u16string text(size / sizeof(char16_t), u'\0');
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS) {
    return false;
  }
  text.resize(std::min<size_t>(text.size(), size / sizeof(char16_t)));
  // The stored size may count the terminator: "ab" with it is 3 characters and is cut to 2 here.
  if (size_t nul = text.find(u'\0'); nul != std::u16string::npos) text.resize(nul);
  out = std::move(text);
  return !out.empty();
}

}  // namespace

std::vector<ItemEntry> read_item_entries() {
  std::vector<ItemEntry> entries;
  HKEY items;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kItemsKey, 0, KEY_READ, &items) != ERROR_SUCCESS) return entries;
  for (DWORD i = 0;; ++i) {
    WCHAR name[MAX_PATH];
    DWORD length = MAX_PATH;
    if (RegEnumKeyExW(items, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY key;
    if (RegOpenKeyExW(items, name, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
    ItemEntry entry;
    entry.name.assign(reinterpret_cast<const char16_t*>(name), length);
    DWORD flag = 1;
    if (read_dword(key, L"Enabled", flag)) entry.enabled = flag != 0;
    if (read_dword(key, L"Options", flag)) entry.options = flag != 0;
    read_dword(key, L"Order", entry.order);
    bool has_dll = read_text(key, L"DLL", entry.dll);
    RegCloseKey(key);
    if (!has_dll) {
      NKDbgPrintfW(L"shell: Today item %s has no DLL value; left out", name);
      continue;
    }
    entries.push_back(std::move(entry));
  }
  RegCloseKey(items);
  // Entries with equal orders keep the sequence in which the registry enumerated them.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const ItemEntry& a, const ItemEntry& b) { return a.order < b.order; });
  return entries;
}

}  // namespace ce::shell
