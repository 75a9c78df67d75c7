// Reads .reg text into sections, checking every line before anything is applied.
#include <cstdio>

#include "base/utf.h"
#include "device/registry/names.h"
#include "device/registry/reg_text.h"
#include "winreg.h"

namespace ce::device::reg {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

// Gives -1 for any other character, so callers use it both to test and to convert.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// UTF-8 text from the file as UTF-16, refusing bytes that are not UTF-8.
bool decode(std::string_view utf8, std::u16string& out) {
  bool ill_formed = false;
  out = to_utf16(utf8, &ill_formed);
  return !ill_formed;
}

// The lines of the text with continuations joined and comments dropped.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
  }

  // The next logical line and the number of its first physical line; false at the end.
  bool next(std::string& line, size_t& number, std::string& error) {
    std::string_view raw;
    while (physical(raw)) {
      std::string_view t = trim(raw);
      if (t.empty() || t.front() == ';') continue;
      // Errors name the line where an entry begins, even when the fault lies in one of its
      // continuations.
      number = line_;
      line.assign(t);
      // Trimming comes first, so blanks after the backslash do not hide it. "hex:01,\" followed by
      // "  02" becomes "hex:01,02". A comment or blank line inside a continuation is joined on
      // like any other.
      while (!line.empty() && line.back() == '\\') {
        line.pop_back();
        if (!physical(raw)) {
          // The filled `error` tells this false from the one at the end of the text.
          error = "line " + std::to_string(number) + ": the last line ends in a continuation";
          return false;
        }
        line += trim(raw);
      }
      return true;
    }
    return false;
  }

 private:
  // Counts lines from 1, blank and comment lines included. The last line needs no line feed, and a
  // final one adds no empty line.
  bool physical(std::string_view& raw) {
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    raw = text_.substr(pos_, end - pos_);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    pos_ = end + 1;
    ++line_;
    return true;
  }

  std::string_view text_;
  size_t pos_ = 0;
  size_t line_ = 0;
};

// Parses one line; `fail` records the problem.
class LineParser {
 public:
  // Keeps a view of the line and a reference to the problem text, so both must outlive the parser.
  LineParser(std::string_view line, std::string& problem) : s_(line), problem_(problem) {}

  // Expects the caller to have seen the '['. The size test refuses a lone "[", whose inner length
  // would underflow.
  bool section(Section& out) {
    if (s_.size() < 2 || s_.back() != ']') return fail("a key section must end with ']'");
    std::string_view inner = s_.substr(1, s_.size() - 2);
    if (!inner.empty() && inner.front() == '-') {
      out.remove = true;
      inner.remove_prefix(1);
    }
    std::u16string path;
    if (!decode(inner, path)) return fail("the key path is not UTF-8");
    size_t cut = path.find(u'\\');
    // Without a backslash `cut` is npos and the whole path is taken as the root name.
    // "HKEY_CURRENT_USER\A\B" gives that root and the parts A and B.
    out.root = Tree::root_by_name(std::u16string_view(path).substr(0, cut));
    if (!out.root) return fail("unknown root key \"" + std::string(inner.substr(0, inner.find('\\'))) + "\"");
    std::vector<std::u16string_view> parts;
    if (cut != std::u16string::npos && !split_path(std::u16string_view(path).substr(cut + 1), parts)) {
      return fail("invalid key name in the path (longer than " + std::to_string(kMaxKeyName) +
                  " characters, or holding a NUL, a line break or a lone surrogate)");
    }
    // Testing the parts rather than the backslash also refuses "[-HKEY_CURRENT_USER\]", which has
    // one but names no key below the root.
    if (out.remove && parts.empty()) return fail("a root key cannot be deleted");
    // Refused here because apply_reg has no way to report a key that could not be made.
    if (parts.size() > Tree::kMaxDepth) {
      return fail("the key is " + std::to_string(parts.size()) + " levels deep; a key lies at most " +
                  std::to_string(Tree::kMaxDepth) + " levels below its root");
    }
    // The parts point into the local `path`, so they are copied into strings before it goes away.
    for (auto p : parts) out.path.emplace_back(p);
    return true;
  }

  bool value(Section::Entry& out) {
    // The caller passes only lines that start with '"' or '@', so there is a first character.
    // After '@' the name stays empty, which marks the default value.
    if (s_.front() == '@') {
      s_.remove_prefix(1);
    } else {
      std::u16string name;
      if (!quoted(name)) return false;
      // Leaves the default value a single spelling.
      if (name.empty()) return fail("an empty value name; the default value is written @");
      if (!valid_value_name(name)) return fail("invalid value name");
      out.value.name = std::move(name);
    }
    skip_space();
    if (!eat('=')) return fail("expected '=' after the value name");
    skip_space();
    if (eat('-')) {
      out.remove = true;
    } else if (!s_.empty() && s_.front() == '"') {
      std::u16string text;
      if (!quoted(text)) return false;
      out.value.type = REG_SZ;
      out.value.data.reserve(text.size() * 2 + 2);
      for (char16_t c : text) {
        // Strings are stored as UTF-16, low byte first, with a terminating zero unit: "A" becomes
        // 41 00 00 00.
        out.value.data.push_back(uint8_t(c));
        out.value.data.push_back(uint8_t(c >> 8));
      }
      out.value.data.insert(out.value.data.end(), {0, 0});
    } else if (eat("dword:")) {
      uint32_t d = 0;
      if (!number(d)) return fail("dword: needs 1 to 8 hexadecimal digits");
      out.value.type = REG_DWORD;
      // Low byte first: dword:1f is stored as 1f 00 00 00.
      out.value.data = {uint8_t(d), uint8_t(d >> 8), uint8_t(d >> 16), uint8_t(d >> 24)};
    } else if (eat("hex:")) {
      out.value.type = REG_BINARY;
      if (!bytes(out.value.data)) return false;
    } else if (eat("hex(")) {
      // The type is hexadecimal like the bytes, so hex(b): is type 11. Any 32-bit number is taken,
      // known type or not.
      if (!number(out.value.type) || !eat("):")) return fail("hex(N): needs a hexadecimal type N");
      if (!bytes(out.value.data)) return false;
    } else {
      return fail("unknown data format (expected \"text\", dword:, hex:, hex(N): or -)");
    }
    skip_space();
    // Each format stops where its own syntax ends, so what is left over is caught here for all of
    // them.
    if (!s_.empty()) return fail("unexpected text after the data: \"" + std::string(s_) + "\"");
    return true;
  }

 private:
  // Returns false so that a caller can record the problem and leave in one statement.
  bool fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
  }

  void skip_space() {
    while (!s_.empty() && is_space(s_.front())) s_.remove_prefix(1);
  }

  bool eat(char c) {
    if (s_.empty() || s_.front() != c) return false;
    s_.remove_prefix(1);
    return true;
  }

  bool eat(std::string_view word) {
    // Takes the whole word or nothing, so after a mismatch the next format can be tried from the
    // same place.
    if (s_.substr(0, word.size()) != word) return false;
    s_.remove_prefix(word.size());
    return true;
  }

  // A quoted string with \\ and \" escapes.
  bool quoted(std::u16string& out) {
    if (!eat('"')) return fail("expected '\"'");
    std::string raw;
    for (;;) {
      if (s_.empty()) return fail("a quoted string is not closed");
      char c = s_.front();
      s_.remove_prefix(1);
      if (c == '"') break;
      if (c == '\\') {
        // An escaped quote is taken here and does not close the string. Other escapes are refused,
        // so a path must be written "C:\\dir".
        if (s_.empty() || (s_.front() != '\\' && s_.front() != '"')) {
          return fail("unknown escape in a quoted string (only \\\\ and \\\" are allowed)");
        }
        c = s_.front();
        s_.remove_prefix(1);
      }
      raw += c;
    }
    // Decoded only once the string is complete, since one character may span several bytes. The
    // byte-wise search for quotes and backslashes holds because UTF-8 uses no ASCII byte inside a
    // longer sequence.
    if (!decode(raw, out)) return fail("a quoted string is not UTF-8");
    return true;
  }

  bool number(uint32_t& out) {
    size_t n = 0;
    out = 0;
    while (n < s_.size() && hex_digit(s_[n]) >= 0) {
      // A ninth digit would push the first out of the 32 bits, so it fails, leading zeros or not.
      if (n == 8) return false;
      out = out << 4 | uint32_t(hex_digit(s_[n]));
      ++n;
    }
    s_.remove_prefix(n);
    return n > 0;
  }

  // Comma-separated bytes of one or two hexadecimal digits; a trailing comma is tolerated.
  bool bytes(std::vector<uint8_t>& out) {
    skip_space();
    while (!s_.empty()) {
      int hi = hex_digit(s_.front());
      if (hi < 0) break;
      s_.remove_prefix(1);
      int lo = s_.empty() ? -1 : hex_digit(s_.front());
      if (lo >= 0) s_.remove_prefix(1);
      // One digit stands for the whole byte: "a" is 0x0a and "a5" is 0xa5. In "123" the 3 follows
      // 12 without a comma, which ends the loop and is refused below. An empty list is allowed and
      // gives no bytes.
      out.push_back(uint8_t(lo >= 0 ? hi << 4 | lo : hi));
      skip_space();
      if (!eat(',')) break;
      skip_space();
    }
    if (!s_.empty() && !is_space(s_.front())) {
      return fail("bad byte list (expected hexadecimal bytes separated by commas)");
    }
    return true;
  }

  std::string_view s_;
  std::string& problem_;
};

}  // namespace

// Sections keep the order of the text, and repeated keys are not merged. After a failure
// `sections` holds what was read before the bad line, so a caller must apply it only on true.
bool parse_reg(std::string_view text, std::vector<Section>& sections, std::string& error) {
  sections.clear();
  Lines lines(text);
  std::string line, problem;
  size_t number = 0;
  auto at = [&](size_t n, const std::string& what) {
    error = "line " + std::to_string(n) + ": " + what;
    return false;
  };
  if (!lines.next(line, number, error)) {
    return error.empty() ? at(1, "empty; a .reg text starts with REGEDIT4") : false;
  }
  // The header must match exactly, case included; only blanks around it, and comments or empty
  // lines before it, are passed over.
  if (line != "REGEDIT4") return at(number, "expected the header REGEDIT4");
  while (lines.next(line, number, error)) {
    LineParser parser(line, problem);
    if (line.front() == '[') {
      Section s;
      s.line = number;
      if (!parser.section(s)) return at(number, problem);
      sections.push_back(std::move(s));
    } else if (line.front() == '"' || line.front() == '@') {
      // A value belongs to the section above it, so there must be one, and it must not be a
      // deletion.
      if (sections.empty()) return at(number, "a value before the first key section");
      if (sections.back().remove) return at(number, "a value under a key that is being deleted");
      Section::Entry e;
      if (!parser.value(e)) return at(number, problem);
      sections.back().entries.push_back(std::move(e));
    } else {
      return at(number, "expected a [key] section, a \"name\"= or @= value, or a ; comment");
    }
  }
  // The loop ends both at the end of the text and on a broken continuation; only the latter leaves
  // a message.
  return error.empty();
}

// Sections take effect in order, so a later one wins: [-K] followed by [K] empties the key and
// makes it anew. The caller provides the locking and counts the change.
void apply_reg(Tree& tree, const std::vector<Section>& sections) {
  std::vector<std::u16string_view> path;
  for (const Section& s : sections) {
    path.assign(s.path.begin(), s.path.end());
    Node& root = tree.root(s.root);
    if (s.remove) {
      // Deleting a key that is not there is no error, so the same text can be applied twice.
      if (Node* node = tree.find(root, path)) tree.remove(*node);
      continue;
    }
    bool created = false;
    Node* node = tree.create(root, path, created);
    if (!node) continue;  // too deep: parse_reg refused such a section already
    for (const Section::Entry& e : s.entries) {
      if (e.remove) {
        node->values.erase(e.value.name);
      } else {
        node->values.set(e.value.name, e.value.type, e.value.data);
      }
      // Touched for each entry, even one that leaves the value as it was.
      node->touch();
    }
  }
}

}  // namespace ce::device::reg
