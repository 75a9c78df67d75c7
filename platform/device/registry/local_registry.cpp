// The registry of a device in this process: the tree in memory, kept in its hive file.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "device/core/device.h"
#include "device/kernel/log.h"
#include "device/registry/hive_file.h"
#include "device/registry/hive_trailer.h"
#include "device/registry/names.h"
#include "device/registry/reg_text.h"
#include "device/registry/registry.h"
#include "device/registry/tree.h"
#include "winerror.h"

namespace ce::device {
namespace {

using reg::Node;

// Each operation resolves its key id and does its work under `mutex_`, and hands results out as
// copies, so callers hold no pointer into the tree. Changes stay in memory and raise
// `generation_`; the file is written only by a flush.
class LocalRegistry final : public Registry {
 public:
  LocalRegistry(std::string hive_path, Log& log) : path_(std::move(hive_path)), log_(log) {
    // Without a path the registry lives in memory only: nothing is loaded, and save() succeeds
    // without writing.
    if (path_.empty()) return;
    for (const std::string& temp : reg::remove_stale_temporaries(path_)) {
      log_.write("registry: removed " + temp + ", left by a save that did not finish");
    }
    std::string text, error;
    bool exists = false;
    if (!reg::read_hive(path_, text, exists, error)) {
      // A hive that exists but cannot be read or parsed stops construction. Starting empty instead
      // would let the next save replace it.
      if (exists) throw std::runtime_error(error);
      log_.write("registry: no hive at " + path_ + "; starting empty");
      return;
    }
    std::vector<reg::Section> sections;
    if (!reg::parse_reg(text, sections, error)) {
      throw std::runtime_error("registry hive " + path_ + ": " + error);
    }
    // The copy of a cut hive is made here, during construction, before any flush can rename a new
    // file over it.
    if (auto cut = reg::hive_cut(text, sections)) {
      warn_cut(*cut);
      ++generation_;  // the next save writes the hive whole again, even with nothing changed
    }
    reg::apply_reg(tree_, sections);
    // The roots are taken off the count, so an empty hive logs 0 keys.
    log_.write("registry: loaded " + path_ + " (" + std::to_string(tree_.key_count() - tree_.roots().size()) + " keys)");
  }

  int32_t open_key(KeyId parent, std::u16string_view path, KeyId& key) override {
    std::vector<std::u16string_view> parts;
    // Splitting needs only the caller's text, so it is done before the lock is taken.
    if (!reg::split_path(path, parts)) return ERROR_FILE_NOT_FOUND;  // no key has such a name
    std::lock_guard lock(mutex_);
    Node* from = nullptr;
    // ERROR_SUCCESS is 0, so any other result of resolve() is passed straight on and `from` is
    // used only on success.
    if (int32_t r = tree_.resolve(parent, from)) return r;
    Node* node = tree_.find(*from, parts);
    if (!node) return ERROR_FILE_NOT_FOUND;
    key = node->id;
    return ERROR_SUCCESS;
  }

  int32_t create_key(KeyId parent, std::u16string_view path, KeyId& key, bool& created) override {
    std::vector<std::u16string_view> parts;
    // Opening or deleting a key with an impossible name reports it as not found, while creating
    // one is refused as a bad argument.
    if (!reg::split_path(path, parts)) return ERROR_INVALID_PARAMETER;
    std::lock_guard lock(mutex_);
    Node* from = nullptr;
    if (int32_t r = tree_.resolve(parent, from)) return r;
    Node* node = tree_.create(*from, parts, created);
    if (!node) return ERROR_INVALID_PARAMETER;  // deeper than a key may lie
    // Creating a key that is already there only opens it, and leaves nothing new to save.
    if (created) ++generation_;
    key = node->id;
    return ERROR_SUCCESS;
  }

  int32_t delete_key(KeyId parent, std::u16string_view path) override {
    std::vector<std::u16string_view> parts;
    if (!reg::split_path(path, parts)) return ERROR_FILE_NOT_FOUND;
    std::lock_guard lock(mutex_);
    Node* from = nullptr;
    if (int32_t r = tree_.resolve(parent, from)) return r;
    Node* node = tree_.find(*from, parts);
    if (!node) return ERROR_FILE_NOT_FOUND;
    // A node without a parent is a root, and roots cannot be deleted.
    if (!node->parent) return ERROR_ACCESS_DENIED;
    tree_.remove(*node);
    ++generation_;
    return ERROR_SUCCESS;
  }

  int32_t query_value(KeyId key, std::u16string_view name, uint32_t& type,
                      std::vector<uint8_t>& data) override {
    std::lock_guard lock(mutex_);
    Node* node = nullptr;
    if (int32_t r = tree_.resolve(key, node)) return r;
    const reg::Value* v = node->values.find(name);
    if (!v) return ERROR_FILE_NOT_FOUND;
    type = v->type;
    data.assign(v->data.begin(), v->data.end());
    return ERROR_SUCCESS;
  }

  int32_t set_value(KeyId key, std::u16string_view name, uint32_t type,
                    const std::vector<uint8_t>& data) override {
    // An empty name passes: it is the default value, which .reg text writes as @.
    if (!reg::valid_value_name(name)) return ERROR_INVALID_PARAMETER;
    std::lock_guard lock(mutex_);
    Node* node = nullptr;
    if (int32_t r = tree_.resolve(key, node)) return r;
    // Setting what is already there returns before the write time and the generation move, so
    // repeating it causes no save.
    if (!node->values.set(name, type, data)) return ERROR_SUCCESS;  // nothing to save
    node->touch();
    ++generation_;
    return ERROR_SUCCESS;
  }

  int32_t delete_value(KeyId key, std::u16string_view name) override {
    std::lock_guard lock(mutex_);
    Node* node = nullptr;
    if (int32_t r = tree_.resolve(key, node)) return r;
    if (!node->values.erase(name)) return ERROR_FILE_NOT_FOUND;
    node->touch();
    ++generation_;
    return ERROR_SUCCESS;
  }

  int32_t enum_key(KeyId key, uint32_t index, std::u16string& name) override {
    std::lock_guard lock(mutex_);
    Node* node = nullptr;
    if (int32_t r = tree_.resolve(key, node)) return r;
    // The cursor requires an index below the size, so this test has to come first. at() also
    // updates the cursor, so even a listing changes the node and needs the lock.
    if (index >= node->children.size()) return ERROR_NO_MORE_ITEMS;
    // Indexes follow the map's current order: after the child at 0 is deleted, the one that was at
    // 1 answers to 0, so a caller deleting while it lists must allow for the shift.
    name = node->child_cursor.at(node->children, index)->second->name;
    return ERROR_SUCCESS;
  }

  int32_t enum_value(KeyId key, uint32_t index, RegValue& value) override {
    std::lock_guard lock(mutex_);
    Node* node = nullptr;
    if (int32_t r = tree_.resolve(key, node)) return r;
    const reg::Value* found = node->values.at(index);
    if (!found) return ERROR_NO_MORE_ITEMS;
    const reg::Value& v = *found;
    value.name = v.name;
    value.type = v.type;
    value.data.assign(v.data.begin(), v.data.end());
    return ERROR_SUCCESS;
  }

  // Name lengths are in UTF-16 units without a terminator, data lengths in bytes. The maxima come
  // from a walk over children and values at each call, so nothing has to be kept up to date when
  // one is removed.
  int32_t query_info(KeyId key, RegKeyInfo& info) override {
    std::lock_guard lock(mutex_);
    Node* node = nullptr;
    if (int32_t r = tree_.resolve(key, node)) return r;
    info = {};
    info.subkeys = uint32_t(node->children.size());
    for (const auto& [folded, child] : node->children) {
      info.max_subkey_name = std::max(info.max_subkey_name, uint32_t(child->name.size()));
    }
    info.values = uint32_t(node->values.size());
    for (const reg::Value& v : node->values) {
      info.max_value_name = std::max(info.max_value_name, uint32_t(v.name.size()));
      info.max_value_data = std::max(info.max_value_data, uint32_t(v.data.size()));
    }
    info.last_write_filetime = node->last_write;
    return ERROR_SUCCESS;
  }

  // The key is only checked for validity; the whole hive is saved, not just its branch. The inner
  // block releases `mutex_` before save(), which takes `save_mutex_` first and then `mutex_`
  // again: still holding it would deadlock.
  int32_t flush(KeyId key) override {
    {
      std::lock_guard lock(mutex_);
      Node* node = nullptr;
      if (int32_t r = tree_.resolve(key, node)) return r;
    }
    return save();
  }

  int32_t flush_all() override { return save(); }

  int32_t export_reg(KeyId key, std::string& text) override {
    std::lock_guard lock(mutex_);
    Node* node = nullptr;
    if (int32_t r = tree_.resolve(key, node)) return r;
    text = reg::write_reg(*node);
    return ERROR_SUCCESS;
  }

  int32_t import_reg(std::string_view text, std::string& error) override {
    std::vector<reg::Section> sections;
    // The text is parsed completely before the lock and before the tree is touched, so a bad line
    // leaves the registry as it was.
    if (!reg::parse_reg(text, sections, error)) return ERROR_BADDB;
    std::lock_guard lock(mutex_);
    reg::apply_reg(tree_, sections);
    // Raised without asking whether the import changed anything; at worst the next flush writes
    // the same contents again.
    ++generation_;
    return ERROR_SUCCESS;
  }

 private:
  // A hive that our save wrote whole but that lost its end since: what it holds loads, and the
  // file is kept as it is beside the hive before any save replaces it. Said in the log and on
  // standard error, since the registry the device runs with may lack what was cut.
  void warn_cut(const std::string& problem) {
    std::string kept, error;
    kept = reg::keep_bad_copy(path_, error);
    std::string line = "registry: the hive " + path_ + " looks cut short: " + problem + "; " +
                       (kept.empty() ? "no copy of it could be kept (" + error + ")" : "kept as it was in " + kept);
    // A log that already echoes to standard error would otherwise show the line twice.
    log_.write(line);
    if (!log_.echoes_to_stderr()) std::fprintf(stderr, "%s\n", line.c_str());
  }

  // Writes the hive when it changed since the last write. Writers are serialised so that an
  // older snapshot never replaces a newer one.
  int32_t save() {
    if (path_.empty()) return ERROR_SUCCESS;
    std::lock_guard writing(save_mutex_);
    std::string text;
    uint64_t generation = 0;
    {
      std::lock_guard lock(mutex_);
      if (generation_ == saved_generation_) return ERROR_SUCCESS;
      generation = generation_;
      // The text is made under `mutex_` but written to disk after its release, so other calls need
      // not wait for the disk.
      text = reg::write_hive(tree_);
    }
    std::string error;
    if (!reg::write_hive_file(path_, text, error)) {
      log_.write("registry: " + error);
      // `saved_generation_` stays behind, so the next flush tries again.
      return ERROR_CANTWRITE;
    }
    std::lock_guard lock(mutex_);
    // Records the generation of the snapshot, not the current one. If 5 was written while a
    // set_value raised the count to 6, 5 is stored and the next flush still sees a change.
    saved_generation_ = generation;
    return ERROR_SUCCESS;
  }

  const std::string path_;
  Log& log_;
  std::mutex save_mutex_;  // taken before mutex_, never after
  // Guards the tree and both generation counters.
  std::mutex mutex_;
  reg::Tree tree_;
  // Equal counters mean nothing to save. Both start at 0 and loading a whole hive moves neither,
  // so a flush without changes leaves the file untouched.
  uint64_t generation_ = 0;
  uint64_t saved_generation_ = 0;
};

}  // namespace

// Throws std::runtime_error when the hive exists but cannot be read or parsed; a missing one is no
// error.
std::unique_ptr<Registry> make_local_registry(const std::string& hive_path, Log& log) {
  return std::make_unique<LocalRegistry>(hive_path, log);
}

}  // namespace ce::device
