// Writes keys and values as .reg text.
#include <cstdio>

#include "base/utf.h"
#include "device/registry/hive_trailer.h"
#include "device/registry/names.h"
#include "device/registry/reg_text.h"
#include "winreg.h"

namespace ce::device::reg {
namespace {

constexpr size_t kWrapColumn = 77;

void put_quoted(std::string& out, std::u16string_view text) {
  out += '"';
  for (char c : to_utf8(text)) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
}

// REG_SZ data that reads back as the same bytes from a quoted string.
bool clean_string(const std::vector<uint8_t>& data, std::u16string& text) {
  if (data.size() < 2 || data.size() % 2 != 0) return false;
  text.resize(data.size() / 2 - 1);
  for (size_t i = 0; i < text.size(); ++i) text[i] = char16_t(data[2 * i] | data[2 * i + 1] << 8);
  if (data[data.size() - 2] != 0 || data[data.size() - 1] != 0) return false;
  return valid_value_name(text);  // no NUL, no line break, no unpaired surrogate
}

void put_hex(std::string& out, size_t column, const std::vector<uint8_t>& data) {
  char piece[4];
  for (size_t i = 0; i < data.size(); ++i) {
    int n = std::snprintf(piece, sizeof piece, i + 1 < data.size() ? "%02x," : "%02x", data[i]);
    if (i > 0 && column + size_t(n) > kWrapColumn) {
      out += "\\\n  ";
      column = 2;
    }
    out.append(piece, size_t(n));
    column += size_t(n);
  }
}

void put_value(std::string& out, const Value& v) {
  size_t line_start = out.size();
  if (v.name.empty()) {
    out += '@';
  } else {
    put_quoted(out, v.name);
  }
  out += '=';
  std::u16string text;
  if (v.type == REG_SZ && clean_string(v.data, text)) {
    put_quoted(out, text);
  } else if (v.type == REG_DWORD && v.data.size() == 4) {
    char digits[16];
    uint32_t d = uint32_t(v.data[0]) | uint32_t(v.data[1]) << 8 | uint32_t(v.data[2]) << 16 |
                 uint32_t(v.data[3]) << 24;
    std::snprintf(digits, sizeof digits, "dword:%08x", d);
    out += digits;
  } else {
    char prefix[24];
    if (v.type == REG_BINARY) {
      std::snprintf(prefix, sizeof prefix, "hex:");
    } else {
      std::snprintf(prefix, sizeof prefix, "hex(%x):", v.type);
    }
    out += prefix;
    put_hex(out, out.size() - line_start, v.data);
  }
  out += '\n';
}

// What a text written holds: its key sections and value lines.
struct Counts {
  size_t keys = 0;
  size_t values = 0;
};

// One section per key below `top` (itself included), depth first in order of names. The walk
// keeps its own stack and extends one path string, so a deep tree costs neither the thread's
// stack nor a path rebuilt from the root for every key.
Counts put_subtree(std::string& out, const Node& top) {
  Counts counts;
  std::string path = to_utf8(Tree::full_path(top));
  struct Level {
    const Node* node;
    Node::Children::const_iterator next;
    size_t path_size;
  };
  std::vector<Level> stack;
  auto enter = [&](const Node& node) {
    if (node.parent || !node.values.empty()) {
      out += '[';
      out += path;
      out += "]\n";
      for (const Value& v : node.values) put_value(out, v);
      out += '\n';
      ++counts.keys;
      counts.values += node.values.size();
    }
    stack.push_back({&node, node.children.begin(), path.size()});
  };
  enter(top);
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next == level.node->children.end()) {
      stack.pop_back();
      continue;
    }
    const Node& child = *(level.next++)->second;
    path.resize(level.path_size);
    path += '\\';
    path += to_utf8(child.name);
    enter(child);
  }
  return counts;
}

}  // namespace

std::string write_reg(const Node& top) {
  std::string out = "REGEDIT4\n\n";
  put_subtree(out, top);
  return out;
}

std::string write_hive(const Tree& tree) {
  std::string out = "REGEDIT4\n";
  out += kHiveMarker;
  out += "\n\n";
  Counts counts;
  for (const auto& root : tree.roots()) {
    Counts c = put_subtree(out, *root);
    counts.keys += c.keys;
    counts.values += c.values;
  }
  out += hive_trailer(counts.keys, counts.values);
  out += '\n';
  return out;
}

}  // namespace ce::device::reg
