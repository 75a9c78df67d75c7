// The registry's keys and values in memory, and the index from key ids to keys.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "device/registry/cursor.h"
#include "device/registry/registry.h"
#include "device/registry/values.h"

namespace ce::device::reg {

struct Node {
  using Children = std::map<std::u16string, std::unique_ptr<Node>>;  // by folded name

  KeyId id = 0;
  std::u16string name;
  Node* parent = nullptr;  // the key this one lives in; null for a root
  uint32_t depth = 0;      // keys between this one and its root; 0 for a root
  Children children;
  Cursor<Children> child_cursor;  // enum_key's place in `children`
  Values values;
  uint64_t last_write = 0;  // FILETIME

  void touch();
};

class Tree {
 public:
  Tree();
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  // ERROR_SUCCESS with the key, ERROR_KEY_DELETED for a key that no longer exists, or
  // ERROR_INVALID_HANDLE for an id that never named one.
  int32_t resolve(KeyId id, Node*& node) const;

  // A key lies at most this many levels below its root; deeper ones are refused, so that the
  // hive (which names each key by its full path) stays bounded.
  static constexpr size_t kMaxDepth = 512;

  // Walks `path` from `from`: null when a key on the way is missing.
  Node* find(Node& from, const std::vector<std::u16string_view>& path) const;
  // Null, creating nothing, when the key would lie deeper than kMaxDepth.
  Node* create(Node& from, const std::vector<std::u16string_view>& path, bool& created);
  // Removes a non-root key with its subtree; the ids of all of them become deleted ids.
  void remove(Node& node);

  Node& root(KeyId id) { return *roots_.at(id - kClassesRoot); }
  const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
  size_t key_count() const { return index_.size(); }

  // "HKEY_LOCAL_MACHINE" and the like; 0 when the text names no root.
  static std::string_view root_name(KeyId root);
  static KeyId root_by_name(std::u16string_view name);
  // The full path of a key as a .reg section names it, "HKEY_LOCAL_MACHINE\Software\...".
  static std::u16string full_path(const Node& node);

 private:
  void unindex(Node& node);

  std::vector<std::unique_ptr<Node>> roots_;
  std::unordered_map<KeyId, Node*> index_;
  KeyId next_id_ = 16;
};

uint64_t filetime_now();

}  // namespace ce::device::reg
