/*
 * Holds the registry's keys as one tree per root and finds them by id or by path. Each node is
 * owned by its parent's child map, or by the list of roots, while the index holds plain pointers,
 * so create and remove must change both together. Child maps use folded names, which makes lookups
 * ignore case while a node keeps the spelling it was created with.
 */
#include "device/registry/tree.h"

#include <chrono>

#include "device/registry/names.h"
#include "winerror.h"

namespace ce::device::reg {
namespace {

// Indexed by the root's id minus kClassesRoot, so the order must follow the ids.
constexpr std::string_view kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                           "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

}  // namespace

uint64_t filetime_now() {
  using namespace std::chrono;
  // 1601-01-01 to 1970-01-01 in 100 ns units.
  constexpr uint64_t kEpochOffset = 116444736000000000ull;
  // A microsecond is ten FILETIME units, so one second after 1970 adds 10,000,000 to the offset.
  auto since_epoch = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  return kEpochOffset + uint64_t(since_epoch) * 10;
}

void Node::touch() { last_write = filetime_now(); }

Tree::Tree() {
  uint64_t now = filetime_now();
  for (KeyId id = kClassesRoot; id <= kUsers; ++id) {
    auto node = std::make_unique<Node>();
    node->id = id;
    std::string_view name = root_name(id);
    node->name.assign(name.begin(), name.end());
    node->last_write = now;
    index_[id] = node.get();
    roots_.push_back(std::move(node));
  }
}

int32_t Tree::resolve(KeyId id, Node*& node) const {
  auto it = index_.find(id);
  if (it != index_.end()) {
    node = it->second;
    return ERROR_SUCCESS;
  }
  node = nullptr;
  // An id at or past next_id_ has not been handed out yet, so it is invalid rather than deleted.
  return (id > kUsers && id < next_id_) ? ERROR_KEY_DELETED : ERROR_INVALID_HANDLE;
}

Node* Tree::find(Node& from, const std::vector<std::u16string_view>& path) const {
  Node* node = &from;
  for (std::u16string_view part : path) {
    auto it = node->children.find(folded(part));
    if (it == node->children.end()) return nullptr;
    node = it->second.get();
  }
  return node;
}

Node* Tree::create(Node& from, const std::vector<std::u16string_view>& path, bool& created) {
  created = false;
  // Checked before the loop so that a refused path leaves no half-made keys: from depth 510, two
  // more parts pass and three fail.
  if (from.depth + path.size() > kMaxDepth) return nullptr;
  Node* node = &from;
  for (std::u16string_view part : path) {
    auto [it, inserted] = node->children.try_emplace(folded(part));
    if (inserted) {
      auto child = std::make_unique<Node>();
      child->id = next_id_++;
      child->name.assign(part);
      child->parent = node;
      child->depth = node->depth + 1;
      // A new child sorts in anywhere and may shift the indexes the cursor relies on.
      node->child_cursor.reset();
      child->touch();
      index_[child->id] = child.get();
      it->second = std::move(child);
      node->touch();
      created = true;
    }
    node = it->second.get();
  }
  return node;
}

void Tree::remove(Node& node) {
  Node* parent = node.parent;
  if (!parent) return;
  // Must come before the erase, while the subtree can still be walked; otherwise the index would
  // keep pointers to destroyed nodes.
  unindex(node);
  parent->children.erase(folded(node.name));  // destroys `node`
  parent->child_cursor.reset();
  parent->touch();
}

void Tree::unindex(Node& top) {
  std::vector<Node*> pending{&top};
  while (!pending.empty()) {
    Node* node = pending.back();
    pending.pop_back();
    index_.erase(node->id);
    for (auto& [name, child] : node->children) pending.push_back(child.get());
  }
}

std::string_view Tree::root_name(KeyId root) {
  if (root < kClassesRoot || root > kUsers) return {};
  return kRootNames[root - kClassesRoot];
}

KeyId Tree::root_by_name(std::u16string_view name) {
  for (KeyId id = kClassesRoot; id <= kUsers; ++id) {
    std::string_view r = root_name(id);
    std::u16string wide(r.begin(), r.end());
    if (same_name(wide, name)) return id;
  }
  return 0;
}

std::u16string Tree::full_path(const Node& node) {
  std::vector<const Node*> chain;
  size_t length = 0;
  for (const Node* n = &node; n; n = n->parent) {
    chain.push_back(n);
    length += n->name.size() + 1;
  }
  std::u16string path;
  path.reserve(length);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += u'\\';
    path += (*it)->name;
  }
  return path;
}

}  // namespace ce::device::reg
