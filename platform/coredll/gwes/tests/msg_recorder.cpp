/*
 * Logs the messages that reach instrumented windows and compares the log with an expected
 * sequence. Window procedures are static functions, so they find their recorder through one
 * process-wide pointer, which recorders save and restore like a stack. A procedure first logs the
 * message with its origin, then lets a registered handler answer, and otherwise passes it to the
 * previous procedure or DefWindowProcW. Flags are fixed at logging time, so roles and ignored
 * messages have to be set up before the messages arrive. The pointer and the log have no lock, so
 * recorded windows belong on a single thread.
 */
#include "coredll/gwes/tests/msg_recorder.h"

#include <cstdio>
#include <sstream>

#include "coredll/internal/window_manager.h"

namespace ce::test {
namespace {

// Null while no recorder exists; the procedures then record nothing and pass messages on.
MessageRecorder* g_current = nullptr;

struct Name {
  UINT id;
  const char* text;
};

// Used only for the text of failures. Matching compares ids, so a message absent from this table
// still matches and is merely printed as a number.
constexpr Name kNames[] = {
    {WM_NULL, "WM_NULL"}, {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"},
    {WM_SIZE, "WM_SIZE"}, {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_KILLFOCUS, "WM_KILLFOCUS"}, {WM_ENABLE, "WM_ENABLE"}, {WM_SETREDRAW, "WM_SETREDRAW"},
    {WM_SETTEXT, "WM_SETTEXT"}, {WM_GETTEXT, "WM_GETTEXT"}, {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
    {WM_PAINT, "WM_PAINT"}, {WM_CLOSE, "WM_CLOSE"}, {WM_QUIT, "WM_QUIT"}, {WM_ERASEBKGND, "WM_ERASEBKGND"},
    {WM_SYSCOLORCHANGE, "WM_SYSCOLORCHANGE"}, {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
    {WM_WININICHANGE, "WM_WININICHANGE"}, {WM_CANCELMODE, "WM_CANCELMODE"}, {WM_SETCURSOR, "WM_SETCURSOR"},
    {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"}, {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
    {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"}, {WM_NOTIFY, "WM_NOTIFY"}, {WM_SETFONT, "WM_SETFONT"},
    {WM_GETFONT, "WM_GETFONT"}, {WM_NCCREATE, "WM_NCCREATE"}, {WM_NCDESTROY, "WM_NCDESTROY"},
    {WM_NCCALCSIZE, "WM_NCCALCSIZE"}, {WM_NCHITTEST, "WM_NCHITTEST"}, {WM_NCPAINT, "WM_NCPAINT"},
    {WM_GETDLGCODE, "WM_GETDLGCODE"}, {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"},
    {WM_INITDIALOG, "WM_INITDIALOG"}, {WM_COMMAND, "WM_COMMAND"}, {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
    {WM_TIMER, "WM_TIMER"}, {WM_HSCROLL, "WM_HSCROLL"}, {WM_VSCROLL, "WM_VSCROLL"},
    {WM_CTLCOLORBTN, "WM_CTLCOLORBTN"}, {WM_CTLCOLORDLG, "WM_CTLCOLORDLG"},
    {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"}, {WM_CTLCOLOREDIT, "WM_CTLCOLOREDIT"},
    {WM_CTLCOLORLISTBOX, "WM_CTLCOLORLISTBOX"}, {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
    {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_LBUTTONUP, "WM_LBUTTONUP"}, {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
    {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"}, {WM_STYLECHANGED, "WM_STYLECHANGED"},
};

// `wparam` and `lparam` are not spelled out as words; the caller decides through with_params
// whether the values are shown.
std::string describe(UINT message, unsigned flags, WPARAM wp, LPARAM lp, bool with_params) {
  std::string s = MessageRecorder::name_of(message);
  if (flags & sent) s += " sent";
  if (flags & posted) s += " posted";
  if (flags & parent) s += " parent";
  if (flags & defwinproc) s += " defwinproc";
  if (flags & optional) s += " optional";
  if (with_params) {
    char b[64];
    std::snprintf(b, sizeof b, " wp=%#lx lp=%#lx", static_cast<unsigned long>(wp), static_cast<unsigned long>(lp));
    s += b;
  }
  return s;
}

// Class names are compared without regard to case, so both the registered name and the one read
// from a window pass through here. Only a to z change.
std::u16string upper(std::u16string s) {
  for (auto& c : s)
    if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
  return s;
}

// `sent` and `posted` are checked only if the row asks for them, but `parent` and `defwinproc`
// must agree both ways: a row without `parent` does not match a message that went to a parent
// window.
bool row_matches(const ExpectedMessage& e, const RecordedMessage& r) {
  if (e.message != r.message) return false;
  if ((e.flags & sent) && !(r.flags & sent)) return false;
  if ((e.flags & posted) && !(r.flags & posted)) return false;
  if (bool(e.flags & parent) != bool(r.flags & parent)) return false;
  if (bool(e.flags & defwinproc) != bool(r.flags & defwinproc)) return false;
  // Both sides are masked, so a row can compare part of a parameter, such as its low word with a
  // mask of 0xFFFF.
  if ((e.flags & wparam) && (e.wp & e.wp_mask) != (r.wp & e.wp_mask)) return false;
  if ((e.flags & lparam) && (e.lp & e.lp_mask) != (r.lp & e.lp_mask)) return false;
  return true;
}

}  // namespace

MessageRecorder::MessageRecorder() : outer_(g_current) { g_current = this; }

// Gives subclassed windows that still exist their own procedure back; otherwise their messages
// would keep going to subclass_procedure, which could no longer find it. Recorders must end in the
// reverse order of their creation for the outer one to become current again.
MessageRecorder::~MessageRecorder() {
  for (auto& [hwnd, proc] : previous_)
    if (IsWindow(hwnd)) SetWindowLongW(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
  g_current = outer_;
}

MessageRecorder* MessageRecorder::current() { return g_current; }

std::string MessageRecorder::name_of(UINT message) {
  for (const Name& n : kNames)
    if (n.id == message) return n.text;
  char b[32];
  // The private range prints as an offset, so WM_USER + 5 reads "WM_USER+5"; an unlisted id
  // elsewhere prints in hex, as "msg 0x8001".
  if (message >= WM_USER && message < WM_APP) std::snprintf(b, sizeof b, "WM_USER+%u", message - WM_USER);
  else std::snprintf(b, sizeof b, "msg %#x", message);
  return b;
}

ATOM MessageRecorder::register_class(LPCWSTR name, bool parent_role, UINT style, HBRUSH background,
                                     int window_extra) {
  WNDCLASSW wc{};
  wc.style = style;
  wc.lpfnWndProc = class_procedure;
  wc.cbWndExtra = window_extra;
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  ATOM atom = RegisterClassW(&wc);
  if (parent_role) parent_classes_.insert(upper(std::u16string(reinterpret_cast<const char16_t*>(name))));
  return atom;
}

void MessageRecorder::subclass(HWND hwnd) {
  auto old = reinterpret_cast<WNDPROC>(
      SetWindowLongW(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&MessageRecorder::subclass_procedure)));
  // A null result means there is no procedure to chain to or to restore, so nothing is stored.
  if (old) previous_[hwnd] = old;
}

void MessageRecorder::mark_parent(HWND hwnd) { parents_.insert(hwnd); }
// A second handler for the same message replaces the first, and an empty one turns the answer off.
// Handlers serve all windows of the recorder and can tell them apart by the handle.
void MessageRecorder::on(UINT message, Handler handler) { handlers_[message] = std::move(handler); }
void MessageRecorder::ignore(UINT message) { ignored_.insert(message); }

void MessageRecorder::record(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  // Ignoring affects the log only; handlers and the next procedure still get the message.
  if (ignored_.count(message)) return;
  // Read while the message is being handled, since it describes the call in progress. If its
  // origin is neither of the two below, a row asking for `sent` or `posted` cannot match.
  gwes::CallInfo call = gwes::current_call();
  unsigned flags = 0;
  if (call.origin == gwes::CallOrigin::Sent) flags |= sent;
  if (call.origin == gwes::CallOrigin::Posted) flags |= posted;
  if (call.from_default_procedure) flags |= defwinproc;
  bool is_parent = parents_.count(hwnd) > 0;
  // The class name is looked up only when the handle itself is not marked. The buffer holds 63
  // characters and the terminator, so parent-role names must fit in that.
  if (!is_parent && !parent_classes_.empty()) {
    WCHAR name[64];
    int n = GetClassNameW(hwnd, name, 64);
    is_parent = parent_classes_.count(upper(std::u16string(reinterpret_cast<const char16_t*>(name), size_t(n)))) > 0;
  }
  if (is_parent) flags |= parent;
  log_.push_back({hwnd, message, flags, wp, lp});
}

std::optional<LRESULT> MessageRecorder::handle(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  auto it = handlers_.find(message);
  // A missing handler, an empty one and one that returns nullopt all mean the same to the caller:
  // pass the message on.
  if (it == handlers_.end() || !it->second) return std::nullopt;
  return it->second(hwnd, message, wp, lp);
}

LRESULT CALLBACK MessageRecorder::class_procedure(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  if (MessageRecorder* r = g_current) {
    // Logged before the handler runs, so messages that the handler or the default procedure causes
    // come after this one in the log.
    r->record(hwnd, message, wp, lp);
    if (auto answer = r->handle(hwnd, message, wp, lp)) return *answer;
  }
  return DefWindowProcW(hwnd, message, wp, lp);
}

LRESULT CALLBACK MessageRecorder::subclass_procedure(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  // Without a recorder or a stored procedure for this window, `previous` stays null and the
  // message goes to DefWindowProcW.
  MessageRecorder* r = g_current;
  WNDPROC previous = nullptr;
  if (r) {
    r->record(hwnd, message, wp, lp);
    if (auto answer = r->handle(hwnd, message, wp, lp)) return *answer;
    auto it = r->previous_.find(hwnd);
    if (it != r->previous_.end()) previous = it->second;
  }
  return previous ? CallWindowProcW(previous, hwnd, message, wp, lp) : DefWindowProcW(hwnd, message, wp, lp);
}

::testing::AssertionResult MessageRecorder::matches(const std::vector<ExpectedMessage>& expected) const {
  return compare(log_, expected);
}

::testing::AssertionResult MessageRecorder::matches(HWND hwnd, const std::vector<ExpectedMessage>& expected) const {
  std::vector<RecordedMessage> mine;
  for (const auto& r : log_)
    if (r.hwnd == hwnd) mine.push_back(r);
  return compare(mine, expected);
}

::testing::AssertionResult MessageRecorder::compare(const std::vector<RecordedMessage>& got,
                                                    const std::vector<ExpectedMessage>& expected) const {
  std::ostringstream table;
  bool ok = true;
  // Index of the next recorded message not yet consumed by a row.
  size_t g = 0;
  for (size_t e = 0; e < expected.size(); ++e) {
    const ExpectedMessage& x = expected[e];
    // Parameters are printed only for rows that compare them, on both the expected and the
    // received side.
    bool params = x.flags & (wparam | lparam);
    std::string want = describe(x.message, x.flags, x.wp, x.lp, params);
    if (g < got.size() && row_matches(x, got[g])) {
      table << "        " << want << "\n";
      ++g;
      continue;
    }
    // A skipped row leaves g in place: expecting A, optional B, C against A, C matches A, skips B,
    // then matches C.
    if (x.flags & optional) {
      table << "  skip  " << want << "\n";
      continue;
    }
    ok = false;
    // A mismatch uses up one entry on each side, with no attempt to realign. Expecting A, B, C
    // against A, C reports C in place of B and then C as missing.
    if (g < got.size()) {
      table << "  ***   expected " << want << "\n        got      "
            << describe(got[g].message, got[g].flags, got[g].wp, got[g].lp, params) << "\n";
      ++g;
    } else {
      table << "  ***   missing  " << want << "\n";
    }
  }
  // Leftover messages fail the comparison even if all rows matched, so an empty expected list
  // asserts that nothing was recorded.
  for (; g < got.size(); ++g) {
    ok = false;
    table << "  ***   extra    " << describe(got[g].message, got[g].flags, got[g].wp, got[g].lp, true) << "\n";
  }
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "message sequence differs:\n" << table.str();
}

}  // namespace ce::test
