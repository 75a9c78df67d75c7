// The device's registry: one tree of keys and values shared by every process of the handset.
//
// The interface takes and returns values only, so that it can be served over a socket: a key is
// named by a KeyId, names and string data are UTF-16, data are byte vectors, and every call
// returns a Win32 error code (ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, ...).
//
// A KeyId names one key for as long as the key exists; ids are never reused. Once a key is
// deleted, its id (and the ids of its former subkeys) answer ERROR_KEY_DELETED; an id that never
// named a key answers ERROR_INVALID_HANDLE. Opening therefore needs no matching close.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ce::device {

using KeyId = uint64_t;

// The predefined roots, each always present.
inline constexpr KeyId kClassesRoot = 1;   // HKEY_CLASSES_ROOT
inline constexpr KeyId kCurrentUser = 2;   // HKEY_CURRENT_USER
inline constexpr KeyId kLocalMachine = 3;  // HKEY_LOCAL_MACHINE
inline constexpr KeyId kUsers = 4;         // HKEY_USERS

struct RegValue {
  std::u16string name;  // empty: the key's default value
  uint32_t type = 0;    // REG_NONE, REG_SZ, ...
  std::vector<uint8_t> data;
};

// What RegQueryInfoKeyW reports. Lengths of names are in characters without the terminator;
// max_value_data is in bytes.
struct RegKeyInfo {
  uint32_t subkeys = 0;
  uint32_t max_subkey_name = 0;
  uint32_t values = 0;
  uint32_t max_value_name = 0;
  uint32_t max_value_data = 0;
  uint64_t last_write_filetime = 0;  // 100 ns units since 1601-01-01 UTC
};

class Registry {
 public:
  virtual ~Registry() = default;

  // Paths are relative to `parent`, components separated by '\'; a leading backslash and empty
  // components are ignored, so an empty path names `parent` itself. Names compare without
  // regard to case and keep the case they were created with.

  // Finds an existing key; never creates one.
  virtual int32_t open_key(KeyId parent, std::u16string_view path, KeyId& key) = 0;
  // Finds or creates the key and every missing key on the way; `created` tells which.
  virtual int32_t create_key(KeyId parent, std::u16string_view path, KeyId& key, bool& created) = 0;
  // Deletes the key with all its subkeys. A root cannot be deleted (ERROR_ACCESS_DENIED).
  virtual int32_t delete_key(KeyId parent, std::u16string_view path) = 0;

  virtual int32_t query_value(KeyId key, std::u16string_view name, uint32_t& type,
                              std::vector<uint8_t>& data) = 0;
  virtual int32_t set_value(KeyId key, std::u16string_view name, uint32_t type,
                            const std::vector<uint8_t>& data) = 0;
  virtual int32_t delete_value(KeyId key, std::u16string_view name) = 0;

  // Subkeys are listed in order of their names (case-insensitive), values in order of
  // creation. Past the end: ERROR_NO_MORE_ITEMS.
  virtual int32_t enum_key(KeyId key, uint32_t index, std::u16string& name) = 0;
  virtual int32_t enum_value(KeyId key, uint32_t index, RegValue& value) = 0;
  virtual int32_t query_info(KeyId key, RegKeyInfo& info) = 0;

  // Writes the hive if anything changed since it was last written (no-op in memory only).
  // ERROR_CANTWRITE when it could not be written (the log says why); the old file stays.
  virtual int32_t flush(KeyId key) = 0;
  virtual int32_t flush_all() = 0;

  // The key and its subtree as .reg text ("REGEDIT4" header, one section per key).
  virtual int32_t export_reg(KeyId key, std::string& text) = 0;
  // Applies .reg text: all of it or, when any line is malformed, none of it. On failure the
  // result is ERROR_BADDB and `error` says which line and what is wrong with it.
  virtual int32_t import_reg(std::string_view text, std::string& error) = 0;
};

}  // namespace ce::device
