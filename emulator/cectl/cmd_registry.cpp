// reg get / set / delete / import / export.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cectl.h"
#include "base/ascii.h"
#include "base/utf.h"
#include "device/registry/registry.h"
#include "winerror.h"
#include "winreg.h"

namespace cectl {

using namespace ce::device;

namespace {

constexpr const char* kUsageText =
    "reg get KEY [VALUE] | reg set KEY VALUE dword:N|sz:TEXT|hex:BYTES | reg delete KEY [VALUE] | "
    "reg import FILE.reg | reg export [KEY]";

// The text before the first backslash and the text after it. HKLM\Software\App becomes
// kLocalMachine and Software\App; a root typed alone leaves path empty.
struct KeyPath {
  KeyId root;
  std::u16string path;
};

// A key as messages name it: a very long one is shortened, so that the reason stays in sight.
std::string shown_key(const std::string& text) {
  constexpr size_t kShown = 80;
  if (text.size() <= kShown) return text;
  // This is a byte offset, so it can fall inside a UTF-8 character; the loop below steps back to
  // that character's first byte. With a three-byte character at bytes 79 to 81, cut goes from 80
  // to 79 and the character is left out whole.
  size_t cut = kShown;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
  // Counted over the full text, not the shortened one: each backslash is one step below the root,
  // so HKLM\A\B has 2 levels.
  size_t levels = size_t(std::count(text.begin(), text.end(), '\\'));
  return text.substr(0, cut) + "... (" + std::to_string(levels) + " levels)";
}

// Text given on the command line as the handset's UTF-16.
std::u16string text16(const std::string& text, const std::string& what) {
  require_utf8(text, what);
  return ce::to_utf16(text);
}

// Root names match in any letter case, long or short, while the rest of the path keeps the case it
// was typed in. An unknown root is a usage error raised before the registry is touched.
KeyPath parse_key(const std::string& text) {
  std::string head = text.substr(0, text.find('\\'));
  // head is shorter than text only if a backslash was found, and the + 1 skips it. For "HKLM\" the
  // substr starts exactly at the end of the text, which is allowed and gives an empty path.
  std::string rest = head.size() < text.size() ? text.substr(head.size() + 1) : "";
  std::string upper = ce::ascii_uppered<char>(head);
  KeyId root = 0;
  if (upper == "HKEY_LOCAL_MACHINE" || upper == "HKLM") root = kLocalMachine;
  else if (upper == "HKEY_CURRENT_USER" || upper == "HKCU") root = kCurrentUser;
  else if (upper == "HKEY_CLASSES_ROOT" || upper == "HKCR") root = kClassesRoot;
  else if (upper == "HKEY_USERS" || upper == "HKU") root = kUsers;
  else throw usage_error("KEY \"" + text + "\" does not start with HKEY_LOCAL_MACHINE (HKLM), HKEY_CURRENT_USER (HKCU), "
                   "HKEY_CLASSES_ROOT (HKCR) or HKEY_USERS (HKU)");
  return {root, text16(rest, "KEY")};
}

std::string type_name(uint32_t type) {
  switch (type) {
    case REG_NONE: return "REG_NONE";
    case REG_SZ: return "REG_SZ";
    case REG_EXPAND_SZ: return "REG_EXPAND_SZ";
    case REG_BINARY: return "REG_BINARY";
    case REG_DWORD: return "REG_DWORD";
    case REG_MULTI_SZ: return "REG_MULTI_SZ";
    default: return "type " + std::to_string(type);
  }
}

// Bytes 1 and 255 give 01,ff, a form parse_data takes back after hex:. Empty data gives an empty
// string.
std::string hex_bytes(const std::vector<uint8_t>& data) {
  std::string out;
  // Exactly enough for a comma, two digits and the terminating zero.
  char b[4];
  for (size_t i = 0; i < data.size(); ++i) {
    std::snprintf(b, sizeof b, "%s%02x", i ? "," : "", data[i]);
    out += b;
  }
  return out;
}

// Reads the bytes as little-endian UTF-16, so 41 00 42 00 00 00 gives AB. An odd last byte is
// ignored, and only zeros at the end are dropped: one in the middle stays in the result.
std::string string_of(const std::vector<uint8_t>& data) {
  std::u16string s;
  // Written as i + 1 < size() because size() - 1 would wrap round to a huge number on empty data.
  for (size_t i = 0; i + 1 < data.size(); i += 2) s += char16_t(data[i] | data[i + 1] << 8);
  while (!s.empty() && s.back() == 0) s.pop_back();
  return ce::to_utf8(s);
}

// Returns the value as JSON and appends its line to text, so a caller can gather several values in
// one string. The default value has an empty name in the JSON but appears as @ in the text.
Json value_json(const RegValue& v, std::string& text) {
  Json data;
  std::string shown;
  // A REG_DWORD whose data is not four bytes long falls through to the hex form, so the indexing
  // below stays within the data.
  if (v.type == REG_DWORD && v.data.size() == 4) {
    // Lowest byte first: 78 56 34 12 gives 0x12345678. Each byte is widened before the shift,
    // since a plain uint8_t becomes a signed int and a high byte of 0x80 or more would reach its
    // sign bit.
    uint32_t n = uint32_t(v.data[0]) | uint32_t(v.data[1]) << 8 | uint32_t(v.data[2]) << 16 | uint32_t(v.data[3]) << 24;
    data = Json(n);
    shown = hex(n) + " (" + std::to_string(n) + ")";
  } else if (v.type == REG_SZ || v.type == REG_EXPAND_SZ) {
    data = Json(string_of(v.data));
    shown = quoted(string_of(v.data));
  } else {
    data = Json(hex_bytes(v.data));
    shown = "hex:" + hex_bytes(v.data);
  }
  std::string name = ce::to_utf8(v.name);
  text += (name.empty() ? "@" : name) + "  " + type_name(v.type) + "  " + shown + "\n";
  return Json::object().set("name", name).set("type", type_name(v.type)).set("data", data);
}

// The value's type and bytes from dword:N, sz:TEXT or hex:BYTES.
std::pair<uint32_t, std::vector<uint8_t>> parse_data(const std::string& spec) {
  if (spec.starts_with("dword:")) {
    uint64_t n = parse_ranged(spec.substr(6), "dword", 0xFFFFFFFF);
    // Stored lowest byte first, the order value_json reads: dword:258 becomes 02 01 00 00.
    return {REG_DWORD, {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)}};
  }
  if (spec.starts_with("sz:")) {
    std::vector<uint8_t> bytes;
    for (char16_t c : text16(spec.substr(3), "the data of sz:")) {
      bytes.push_back(uint8_t(c));
      bytes.push_back(uint8_t(c >> 8));
    }
    // The terminating zero character is part of the stored data, so sz:A is 41 00 00 00 and an
    // empty sz: is still two bytes.
    bytes.push_back(0);
    bytes.push_back(0);
    return {REG_SZ, bytes};
  }
  if (spec.starts_with("hex:")) {
    // Bytes as a .reg file writes them: one or two hexadecimal digits each, comma-separated
    // (01,ff,2); without commas, one such byte or pairs of digits (01ff02).
    std::string list = spec.substr(4);
    // Builds the error without throwing it, so that every malformed list gets the same message
    // quoting the whole list.
    auto refuse = [&] { return usage_error("hex data \"" + list + "\" is not a list of bytes such as 01,ff,20"); };
    std::vector<std::string> items;
    if (list.find(',') != std::string::npos) {
      // The loop runs once more after the last comma, so "01," produces an empty final item and is
      // refused rather than read as one byte.
      for (size_t at = 0;;) {
        size_t comma = list.find(',', at);
        std::string item = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        // For an item of spaces only, the search returns npos and this erases everything; in the
        // next line npos + 1 is 0, which is harmless on the empty string. Spaces inside an item
        // are kept and fail a later test.
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        if (item.empty() || item.size() > 2) throw refuse();
        items.push_back(item);
        if (comma == std::string::npos) break;
        at = comma + 1;
      }
    } else if (list.size() == 1) {
      items.push_back(list);
    } else {
      if (list.size() % 2) throw refuse();
      // An empty list passes the even-length test and adds no items, so hex: alone stores a value
      // with no bytes.
      for (size_t i = 0; i < list.size(); i += 2) items.push_back(list.substr(i, 2));
    }
    std::vector<uint8_t> bytes;
    for (const std::string& item : items) {
      // Tested before stoul because stoul itself would accept a sign, leading blanks or a 0x
      // prefix. With one or two hexadecimal digits the result is at most 255 and fits the byte.
      if (item.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) throw refuse();
      bytes.push_back(uint8_t(std::stoul(item, nullptr, 16)));
    }
    return {REG_BINARY, bytes};
  }
  throw usage_error("data \"" + spec + "\" is not dword:N, sz:TEXT or hex:BYTES");
}

// Returns only on success; any other code is thrown as a refusal, so the handlers can list their
// registry calls one after another and stop at the first that fails.
void check(int32_t rc, const std::string& what) {
  std::string why;
  switch (rc) {
    case ERROR_SUCCESS: return;
    case ERROR_FILE_NOT_FOUND: why = "not found"; break;
    case ERROR_ACCESS_DENIED: why = "access denied"; break;
    case ERROR_KEY_DELETED: why = "the key was deleted"; break;
    case ERROR_INVALID_PARAMETER:
      why = "not a valid key (a key lies at most 512 levels below its root, and each name is 1 to 255 characters)";
      break;
    case ERROR_CANTWRITE: why = "the hive could not be written (the device log says why)"; break;
    default: why = "error " + std::to_string(rc);
  }
  throw refusal(what + ": " + why);
}

// The name of a value given on the command line; @ names the default value.
std::u16string value_name(const std::string& text) { return text == "@" ? u"" : text16(text, "VALUE"); }

int reg_get(Session& s, Args& a) {
  expect_count(a, 1, 2, "reg get KEY [VALUE]");
  Registry& reg = s.device().registry();
  KeyPath kp = parse_key(a[0]);
  KeyId key = 0;
  check(reg.open_key(kp.root, kp.path, key), "key " + shown_key(a[0]));
  Json values = Json::array();
  std::string text;
  if (a.size() == 2) {
    RegValue v;
    v.name = value_name(a[1]);
    check(reg.query_value(key, v.name, v.type, v.data), "value " + a[1] + " of " + shown_key(a[0]));
    values.push(value_json(v, text));
  } else {
    RegValue v;
    // Indexes count up from 0 until enum_value returns a nonzero code. A key without values gives
    // an empty array and no text.
    for (uint32_t i = 0; reg.enum_value(key, i, v) == 0; ++i) values.push(value_json(v, text));
  }
  s.print(Json::object().set("key", a[0]).set("values", values), text);
  return 0;
}

int reg_set(Session& s, Args& a) {
  expect_count(a, 3, 3, "reg set KEY VALUE dword:N|sz:TEXT|hex:BYTES");
  // Data, key and name are all parsed before create_key, so a malformed argument cannot leave a
  // new, empty key behind.
  auto [type, data] = parse_data(a[2]);
  KeyPath kp = parse_key(a[0]);
  std::u16string name = value_name(a[1]);
  Registry& reg = s.device().registry();
  KeyId key = 0;
  bool created = false;
  check(reg.create_key(kp.root, kp.path, key, created), "key " + shown_key(a[0]));
  check(reg.set_value(key, name, type, data), "value " + a[1]);
  // done() comes after the flush, so success is reported only once saving has succeeded.
  check(reg.flush(key), "saving the registry");
  s.done();
  return 0;
}

int reg_delete(Session& s, Args& a) {
  expect_count(a, 1, 2, "reg delete KEY [VALUE]");
  Registry& reg = s.device().registry();
  KeyPath kp = parse_key(a[0]);
  if (a.size() == 1) {
    check(reg.delete_key(kp.root, kp.path), "key " + shown_key(a[0]));
    // Flushed through the root, as the deleted key can no longer be opened to get an id.
    check(reg.flush(kp.root), "saving the registry");
  } else {
    KeyId key = 0;
    check(reg.open_key(kp.root, kp.path, key), "key " + shown_key(a[0]));
    check(reg.delete_value(key, value_name(a[1])), "value " + a[1] + " of " + shown_key(a[0]));
    check(reg.flush(key), "saving the registry");
  }
  s.done();
  return 0;
}

int reg_import(Session& s, Args& a) {
  expect_count(a, 1, 1, "reg import FILE.reg");
  std::error_code ec;
  // Tested first because opening a folder as a stream can succeed on some platforms and then read
  // nothing. With ec a missing path gives false instead of an exception, and the stream test below
  // reports it.
  if (std::filesystem::is_directory(a[0], ec)) throw refusal("cannot read " + a[0] + ": it is a folder");
  std::ifstream in(a[0], std::ios::binary);
  if (!in) throw refusal("cannot read " + a[0]);
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  Registry& reg = s.device().registry();
  if (reg.import_reg(text.str(), error) != 0) throw refusal(a[0] + ": " + error + " (nothing was changed)");
  // A .reg file may name keys under several roots, so everything is flushed, not one key.
  check(reg.flush_all(), "saving the registry");
  s.done();
  return 0;
}

int reg_export(Session& s, Args& a) {
  expect_count(a, 0, 1, "reg export [KEY]");
  Registry& reg = s.device().registry();
  std::string out;
  if (a.size() == 1) {
    KeyPath kp = parse_key(a[0]);
    KeyId key = 0;
    check(reg.open_key(kp.root, kp.path, key), "key " + shown_key(a[0]));
    check(reg.export_reg(key, out), "exporting " + a[0]);
  } else {
    // Every root, under one header.
    for (KeyId root : {kLocalMachine, kCurrentUser, kClassesRoot, kUsers}) {
      std::string part;
      check(reg.export_reg(root, part), "exporting the registry");
      // Only the first non-empty part keeps its REGEDIT4 line. If a part had no line break, npos +
      // 1 is 0 and nothing is erased.
      if (!out.empty() && part.starts_with("REGEDIT4")) part.erase(0, part.find('\n') + 1);
      out += part;
    }
  }
  s.print(Json::object().set("text", out), out);
  return 0;
}

}  // namespace

int cmd_reg(Session& s, Args& a) {
  if (a.empty()) throw usage_error(std::string("usage: cectl ") + kUsageText);
  // Copied before the erase destroys it. After the erase, a[0] is the handler's own first
  // argument, which their expect_count calls rely on.
  std::string sub = a.front();
  a.erase(a.begin());
  // A refusal names what it was about: the key, or the file imported.
  const std::string subject = a.empty() ? "" : a.front();
  try {
    if (sub == "get") return reg_get(s, a);
    if (sub == "set") return reg_set(s, a);
    if (sub == "delete") return reg_delete(s, a);
    if (sub == "import") return reg_import(s, a);
    if (sub == "export") return reg_export(s, a);
  } catch (Error& e) {
    // The error is caught by reference, so what about() adds travels on with the rethrow. Usage
    // errors pass unchanged, as does a refusal from a command without arguments, such as a full
    // export.
    if (e.kind == Error::Kind::Refused && !subject.empty()) e.about(sub == "import" ? "path" : "key", subject);
    throw;
  }
  // Reached only for an unknown subcommand, since each known one returns or throws above.
  throw usage_error(std::string("usage: cectl ") + kUsageText);
}

}  // namespace cectl
