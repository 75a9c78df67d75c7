/*
 * Cuts a preprocessed script into tokens, finds the outermost blocks that hold raw data and puts
 * computed values in place of their expressions. The tokens carry byte offsets into the script, so
 * text outside the replaced items is copied unchanged, and the file and line that errors name.
 * Each item of a block is parsed from its first token by an Expression, whose end position tells
 * the rewriter where the next item starts. The first error ends the work.
 */
#include "raw_data.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace ce::rc {
namespace {

enum class Kind { Word, Number, String, Punct };

// begin and end are offsets into the scanned text, end exclusive. The views point into the
// caller's script or file name, so tokens must not outlive them.
struct Token {
  Kind kind;
  size_t begin;
  size_t end;
  std::string_view text;
  std::string_view file;
  size_t line;
};

// When error is set, tokens holds only what came before the fault.
struct Scan {
  std::vector<Token> tokens;
  std::string error;
};

// Path characters and bytes from 0x80 up count, so an unquoted file name such as res\a.ico stays
// one token. The cast matters: isalnum is undefined for a negative char.
bool is_word_char(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || c == '.' || c == '\\' || c == ':' || c == '$' || u >= 0x80;
}

constexpr size_t kMaxLine = 1'000'000'000;  // a larger line number in a marker counts as this

// A line marker "# 12 "file"" or "#line 12 "file"": the next line is that line of that file.
void read_marker(std::string_view line, std::string_view& file, size_t& next_line) {
  size_t i = 1;
  while (i < line.size() && line[i] == ' ') ++i;
  if (line.substr(i, 4) == "line") i += 4;
  while (i < line.size() && line[i] == ' ') ++i;
  size_t digits = i;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
  if (i == digits) return;  // #pragma and the like
  size_t n = 0;
  // Capping after each digit keeps n * 10 small, so a number of twenty digits ends as kMaxLine
  // instead of overflowing.
  for (size_t d = digits; d < i; ++d) n = std::min<size_t>(n * 10 + size_t(line[d] - '0'), kMaxLine);
  next_line = n;
  size_t open = line.find('"', i);
  size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
  // A marker without a quoted name changes the line number and keeps the current file.
  if (close != std::string_view::npos) file = line.substr(open + 1, close - open - 1);
}

Scan tokenize(std::string_view text, std::string_view file_name) {
  Scan scan;
  std::string_view file = file_name;
  size_t line = 1;
  // True while only white space has been seen on the line; a # later in a line is ordinary
  // punctuation.
  bool line_start = true;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\n') {
      ++line;
      line_start = true;
      ++i;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (c == '#' && line_start) {
      size_t end = text.find('\n', i);
      if (end == std::string_view::npos) end = text.size();
      size_t next_line = line + 1;
      read_marker(text.substr(i, end - i), file, next_line);
      line = next_line - 1;  // the newline ending the marker counts one
      i = end;
      continue;
    }
    line_start = false;
    size_t begin = i;
    Kind kind;
    if (c == '"' || ((c == 'L' || c == 'l') && i + 1 < text.size() && text[i + 1] == '"')) {
      i += c == '"' ? 1 : 2;
      for (;;) {
        if (i >= text.size() || text[i] == '\n') {
          scan.error = std::string(file) + ":" + std::to_string(line) + ": a string is not closed on its line";
          return scan;
        }
        // An escaped character is skipped together with its backslash, so \" does not end the
        // string.
        if (text[i] == '\\' && i + 1 < text.size()) {
          i += 2;
        } else if (text[i] == '"') {
          ++i;
          if (i < text.size() && text[i] == '"') {
            ++i;  // "" is a quote inside the string
          } else {
            break;
          }
        } else {
          ++i;
        }
      }
      kind = Kind::String;
    } else if (is_word_char(c)) {
      while (i < text.size() && is_word_char(text[i])) ++i;
      // The first character alone decides, so 0x and 12ab are Numbers too; parse_number refuses
      // them later.
      kind = std::isdigit(static_cast<unsigned char>(c)) ? Kind::Number : Kind::Word;
    } else {
      ++i;
      // << and >> become one token, as precedence expects; other punctuation is one character
      // each.
      if ((c == '<' || c == '>') && i < text.size() && text[i] == c) ++i;
      kind = Kind::Punct;
    }
    scan.tokens.push_back({kind, begin, i, text.substr(begin, i - begin), file, line});
  }
  return scan;
}

bool is(const Token& t, std::string_view text) { return t.text == text; }
bool opens(const Token& t) { return t.kind == Kind::Punct ? is(t, "{") : (t.kind == Kind::Word && is(t, "BEGIN")); }
bool closes(const Token& t) { return t.kind == Kind::Punct ? is(t, "}") : (t.kind == Kind::Word && is(t, "END")); }

bool is_memory_option(const Token& t) {
  static const std::set<std::string_view> options = {"PRELOAD", "LOADONCALL", "FIXED",  "MOVEABLE", "DISCARDABLE",
                                                     "PURE",    "IMPURE",     "SHARED", "NONSHARED"};
  return t.kind == Kind::Word && options.count(t.text) != 0;
}

// Types whose blocks are not raw data, and the statements of dialog and version headers, whose
// last value may stand just before a BEGIN.
bool is_keyword(const Token& t) {
  static const std::set<std::string_view> keywords = {
      "MENU",          "MENUEX",      "STRINGTABLE", "ACCELERATORS", "VERSIONINFO",    "DIALOG",
      "DIALOGEX",      "STYLE",       "EXSTYLE",     "CAPTION",      "FONT",           "CLASS",
      "CHARACTERISTICS", "VERSION",   "LANGUAGE",    "FILEVERSION",  "PRODUCTVERSION", "FILEFLAGSMASK",
      "FILEFLAGS",     "FILEOS",      "FILETYPE",    "FILESUBTYPE",  "BEGIN",          "END"};
  return t.kind == Kind::Word && keywords.count(t.text) != 0;
}

// Whether the block opened at tokens[open] holds raw data: "name type [options] BEGIN" with a
// type that is RCDATA or one of the program's own.
bool opens_raw_data(const std::vector<Token>& tokens, size_t open) {
  // For IDR_X CEUX DISCARDABLE BEGIN this steps back over DISCARDABLE, which leaves CEUX as the
  // type and IDR_X as the name.
  size_t i = open;
  while (i > 0 && is_memory_option(tokens[i - 1])) --i;
  if (i < 2) return false;
  const Token& type = tokens[i - 1];
  const Token& name = tokens[i - 2];
  // The keyword tests keep out 1 MENU BEGIN by its type and STYLE 0x80 BEGIN by its name. In STYLE
  // 0x80 | 0x40 BEGIN the name would be the |, which is no name either.
  bool type_ok = (type.kind == Kind::Word || type.kind == Kind::Number) && !is_keyword(type);
  bool name_ok = (name.kind == Kind::Word || name.kind == Kind::Number || name.kind == Kind::String) && !is_keyword(name);
  return type_ok && name_ok;
}

struct Value {
  int64_t number = 0;
  bool dword = false;  // an L suffix on one of its numbers
};

// Reads decimal, 0x and 0o numbers after taking off L and U suffixes; a leading 0 alone does not
// mean octal, so 010 is 10. Gives nothing for a digit outside the base or a value above
// 0xFFFFFFFF.
std::optional<Value> parse_number(std::string_view text) {
  Value v;
  while (!text.empty() && (text.back() == 'L' || text.back() == 'l' || text.back() == 'U' || text.back() == 'u')) {
    if (text.back() == 'L' || text.back() == 'l') v.dword = true;
    text.remove_suffix(1);
  }
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'o' || text[1] == 'O')) {
    base = 8;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  uint64_t n = 0;
  for (char c : text) {
    int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
            : std::isxdigit(static_cast<unsigned char>(c)) ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                                                           : 99;
    if (d >= base) return std::nullopt;
    n = n * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    // Tested after each digit, so n cannot overflow its 64 bits however long the number is.
    if (n > 0xFFFFFFFFu) return std::nullopt;
  }
  v.number = static_cast<int64_t>(n);
  return v;
}

// A recursive-descent evaluator over the tokens of one raw-data item.
class Expression {
 public:
  // Keeps a reference to the tokens, which must outlive the object; at is the index of the item's
  // first token.
  Expression(const std::vector<Token>& tokens, size_t at) : tokens_(tokens), at_(at) {}

  // Stops at the first token that cannot continue the expression, such as a comma, the closing
  // brace or the next item. position() is then that token's index; after a failure error() holds
  // the reason.
  std::optional<Value> parse() { return binary(0); }
  size_t position() const { return at_; }
  const std::string& error() const { return error_; }

 private:
  static int precedence(std::string_view op) {
    if (op == "|") return 1;
    if (op == "^") return 2;
    if (op == "&") return 3;
    if (op == "<<" || op == ">>") return 4;
    if (op == "+" || op == "-") return 5;
    if (op == "*" || op == "/" || op == "%") return 6;
    // Zero means no binary operator and ends the expression.
    return 0;
  }

  const Token* peek() const { return at_ < tokens_.size() ? &tokens_[at_] : nullptr; }

  std::optional<Value> fail(const std::string& what) {
    if (error_.empty()) error_ = what;
    return std::nullopt;
  }

  // Precedence climbing: the right operand takes only operators that bind tighter than op. In 1 +
  // 2 * 3 it takes 2 * 3, giving 7; in 10 - 4 - 3 it stops at the second minus, so the result is
  // (10 - 4) - 3 = 3.
  std::optional<Value> binary(int min_precedence) {
    std::optional<Value> left = unary();
    while (left) {
      const Token* t = peek();
      int p = t && t->kind == Kind::Punct ? precedence(t->text) : 0;
      if (p == 0 || p <= min_precedence) break;
      std::string_view op = t->text;
      ++at_;
      std::optional<Value> right = binary(p);
      if (!right) return std::nullopt;
      int64_t a = left->number, b = right->number;
      if ((op == "/" || op == "%") && b == 0) return fail("a division by zero");
      // Shifts work on 32 unsigned bits with the count taken modulo 32: 1 << 33 is 2, and -1 >> 28
      // is 15 because zeros come in from the left.
      int64_t r = op == "|"    ? (a | b)
                  : op == "^"  ? (a ^ b)
                  : op == "&"  ? (a & b)
                  : op == "<<" ? static_cast<int64_t>(static_cast<uint32_t>(a) << (b & 31))
                  : op == ">>" ? static_cast<int64_t>(static_cast<uint32_t>(a) >> (b & 31))
                  : op == "+"  ? a + b
                  : op == "-"  ? a - b
                  : op == "*"  ? a * b
                  : op == "/"  ? a / b
                               : a % b;
      // Each result wraps to a signed 32-bit number, and one L operand makes it a DWORD: 0x10L | 1
      // is 17L.
      left = Value{static_cast<int32_t>(static_cast<uint32_t>(r)), left->dword || right->dword};
    }
    return left;
  }

  // Each prefix operator and parenthesis nests one level; a script goes at most this deep.
  static constexpr int kMaxDepth = 200;

  std::optional<Value> unary() {
    // The destructor lowers the depth again on each way out of unary, so only operators and
    // parentheses still open count.
    struct Nesting {
      int& depth;
      explicit Nesting(int& d) : depth(++d) {}
      ~Nesting() { --depth; }
    } nesting(depth_);
    // Without this bound a long run of parentheses would use up the stack through recursion.
    if (depth_ > kMaxDepth) return fail("an expression is nested more than " + std::to_string(kMaxDepth) + " deep");
    const Token* t = peek();
    if (!t) return fail("the block ends inside an expression");
    if (t->kind == Kind::Punct && (is(*t, "-") || is(*t, "+") || is(*t, "~") || is(*t, "!"))) {
      ++at_;
      // The operand is another unary, so prefix operators bind tighter than binary ones and can be
      // chained.
      std::optional<Value> v = unary();
      if (!v) return v;
      if (is(*t, "-")) v->number = -v->number;
      if (is(*t, "~")) v->number = ~v->number;
      if (is(*t, "!")) v->number = v->number == 0;
      return v;
    }
    if (t->kind == Kind::Punct && is(*t, "(")) {
      ++at_;
      std::optional<Value> v = binary(0);
      if (!v) return v;
      const Token* close = peek();
      if (!close || !is(*close, ")")) return fail("a \"(\" is not closed");
      ++at_;
      return v;
    }
    if (t->kind == Kind::Number) {
      std::optional<Value> v = parse_number(t->text);
      if (!v) return fail("\"" + std::string(t->text) + "\" is not a number");
      ++at_;
      return v;
    }
    // NOT acts as ~ and binds as tightly: NOT 1 & 3 is (~1) & 3, which is 2.
    if (t->kind == Kind::Word && (is(*t, "NOT"))) {
      ++at_;
      std::optional<Value> v = unary();
      if (v) v->number = ~v->number;
      return v;
    }
    if (t->kind == Kind::Word)
      return fail("\"" + std::string(t->text) + "\" is not a number (is the header that defines it included?)");
    return fail("\"" + std::string(t->text) + "\" cannot start a value");
  }

  const std::vector<Token>& tokens_;
  size_t at_;
  int depth_ = 0;
  std::string error_;
};

// Keeps the low 32 bits for a DWORD and the low 16 otherwise: -1L becomes 4294967295L, -2 becomes
// 65534 and 70000 becomes 4464.
std::string literal(const Value& v) {
  if (v.dword) return std::to_string(static_cast<uint32_t>(v.number)) + "L";
  return std::to_string(static_cast<uint16_t>(v.number));
}

}  // namespace

RewriteResult rewrite_raw_data(std::string_view text, std::string_view file_name) {
  RewriteResult result;
  // A refused script gives its error and none of the text rewritten so far.
  auto refuse = [](std::string error) {
    RewriteResult refused;
    refused.error = std::move(error);
    return refused;
  };
  Scan scan = tokenize(text, file_name);
  if (!scan.error.empty()) return refuse(scan.error);
  const std::vector<Token>& tokens = scan.tokens;
  auto where = [](const Token& t) { return std::string(t.file) + ":" + std::to_string(t.line) + ": "; };
  // Script text before this offset is already in the result, as it was or replaced; later text is
  // appended only when an item changes or at the end.
  size_t copied = 0;
  int depth = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (closes(tokens[i])) {
      if (depth > 0) --depth;
      continue;
    }
    if (!opens(tokens[i])) continue;
    // The depth rises before either test, so a block that is not raw data still counts until its
    // END, and blocks nested in it are never taken for raw data.
    if (depth++ > 0 || !opens_raw_data(tokens, i)) continue;
    // A raw-data block: items, each a string or an expression, separated by optional commas.
    size_t j = i + 1;
    for (;;) {
      if (j >= tokens.size()) return refuse(where(tokens[i]) + "the raw data block is not closed");
      const Token& t = tokens[j];
      if (closes(t)) break;
      if (t.kind == Kind::String || (t.kind == Kind::Punct && is(t, ","))) {
        ++j;
        continue;
      }
      Expression e(tokens, j);
      std::optional<Value> v = e.parse();
      if (!v) return refuse(where(t) + "raw data: " + e.error());
      size_t end = e.position();
      // A lone number keeps its spelling, so 0x04 stays 0x04, but it has been parsed and a
      // malformed one is refused. -1 is two tokens and is rewritten.
      bool plain = end == j + 1 && t.kind == Kind::Number;
      if (!plain) {
        // The value stands apart from its neighbours: "1(2)" must not become "12".
        size_t after = tokens[end - 1].end;
        result.text.append(text.substr(copied, t.begin - copied));
        // In 1(2)3 the copied text ends in 1 and the text after the item starts with 3, so both
        // spaces are added: 1 2 3.
        if (!result.text.empty() && is_word_char(result.text.back())) result.text.push_back(' ');
        result.text.append(literal(*v));
        if (after < text.size() && (is_word_char(text[after]) || text[after] == '"')) result.text.push_back(' ');
        copied = after;
      }
      // A parsed item takes at least one token, so the loop always moves on.
      j = end;
    }
    // The loop's ++i steps past this END, so the closing branch above never sees it and the depth
    // is lowered here.
    i = j;  // the END of the block
    --depth;
  }
  // Copies the rest, which is the whole script when nothing was replaced.
  result.text.append(text.substr(copied));
  return result;
}

}  // namespace ce::rc
