// Message-sequence recording for tests of window behaviour: record the messages windows get
// (with how they got them), then compare them with an expected list, row by row.
//
//   ce::test::MessageRecorder rec;
//   rec.register_class(L"probe");
//   HWND h = CreateWindowExW(0, L"probe", ...);
//   EXPECT_TRUE(rec.matches({{WM_NCCREATE}, {WM_NCCALCSIZE}, {WM_CREATE}, ...}));
//
// Flags of an expected row: `sent` (SendMessageW or a message the window manager sends) or
// `posted` (DispatchMessageW of a posted or generated message); `parent` (the message went to a
// window of a parent-role class or marked with mark_parent); `defwinproc` (sent from inside
// DefWindowProcW); `optional` (the row may be missing); `wparam` / `lparam` (compare the
// parameter under its mask). Without `sent` or `posted` either origin is accepted.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ce::test {

enum MessageFlags : unsigned {
  sent = 1,
  posted = 2,
  parent = 4,
  defwinproc = 8,
  optional = 16,
  wparam = 32,
  lparam = 64,
};

struct ExpectedMessage {
  UINT message = 0;
  unsigned flags = 0;
  WPARAM wp = 0;
  LPARAM lp = 0;
  WPARAM wp_mask = ~WPARAM(0);
  LPARAM lp_mask = ~LPARAM(0);
};

struct RecordedMessage {
  HWND hwnd = nullptr;
  UINT message = 0;
  unsigned flags = 0;
  WPARAM wp = 0;
  LPARAM lp = 0;
};

class MessageRecorder {
 public:
  // What a recording procedure answers instead of passing the message on; nullopt passes it on.
  using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

  // The recorder becomes the process's current one (the recording procedures use it).
  MessageRecorder();
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  // A class whose procedure records each message, then asks the handlers, then calls
  // DefWindowProcW. Messages of windows of a parent-role class carry the `parent` flag.
  ATOM register_class(LPCWSTR name, bool parent_role = false, UINT style = 0, HBRUSH background = nullptr,
                      int window_extra = 0);
  // Puts a recording procedure in front of hwnd's procedure (SetWindowLongW GWL_WNDPROC); it
  // records, asks the handlers, then calls the previous procedure with CallWindowProcW.
  void subclass(HWND hwnd);
  void mark_parent(HWND hwnd);

  void on(UINT message, Handler handler);
  void ignore(UINT message);  // never recorded
  void record(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
  void clear() { log_.clear(); }
  const std::vector<RecordedMessage>& messages() const { return log_; }

  // Compares the recording with `expected`; on a mismatch the message lists both sequences
  // side by side with the rows that differ marked.
  ::testing::AssertionResult matches(const std::vector<ExpectedMessage>& expected) const;
  // The same, limited to the messages of one window.
  ::testing::AssertionResult matches(HWND hwnd, const std::vector<ExpectedMessage>& expected) const;

  static std::string name_of(UINT message);
  static MessageRecorder* current();

  static LRESULT CALLBACK class_procedure(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK subclass_procedure(HWND, UINT, WPARAM, LPARAM);

 private:
  std::optional<LRESULT> handle(HWND, UINT, WPARAM, LPARAM);
  ::testing::AssertionResult compare(const std::vector<RecordedMessage>& got,
                                     const std::vector<ExpectedMessage>& expected) const;

  std::vector<RecordedMessage> log_;
  std::set<std::u16string> parent_classes_;  // upper case
  std::set<HWND> parents_;
  std::set<UINT> ignored_;
  std::map<UINT, Handler> handlers_;
  std::map<HWND, WNDPROC> previous_;
  MessageRecorder* outer_ = nullptr;
};

}  // namespace ce::test
