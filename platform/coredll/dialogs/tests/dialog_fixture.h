// Shared by the dialog tests: a recording dialog procedure with per-test answers, a sample
// template, and reading the device log.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "coredll/dialogs/tests/template_builder.h"
#include "coredll/gwes/tests/msg_recorder.h"
#include "coredll/gwes/tests/support.h"
#include "device/core/device.h"
#include "device/kernel/log.h"

namespace ce::dialogs::testing {

// The answers of the recording dialog procedure, by message; a message without an answer
// gets FALSE.
using Answer = std::function<BOOL(HWND, WPARAM, LPARAM)>;
inline std::map<UINT, Answer>& answers() {
  static std::map<UINT, Answer> a;
  return a;
}

inline BOOL CALLBACK recording_dlgproc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (auto* rec = ce::test::MessageRecorder::current()) rec->record(hwnd, msg, wp, lp);
  auto it = answers().find(msg);
  return it == answers().end() ? FALSE : it->second(hwnd, wp, lp);
}

// The sample: two statics, an automatic multi-line check box, a drop-down list and a default
// push button, in an 8-point Tahoma popup dialog.
enum SampleIds : uint16_t { kTitle = 100, kValue = 101, kCheck = 102, kList = 103, kOk = IDOK };
inline std::vector<uint8_t> sample_template(uint32_t extra_style = WS_VISIBLE) {
  TemplateBuilder b(WS_POPUP | DS_SETFONT | extra_style, 0, 0, 160, 110);
  b.header(u"", 8, u"Tahoma");
  b.item(0x82, kTitle, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 5, 4, 120, 8, u"Battery power");
  b.item(0x82, kValue, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_RIGHT, 90, 20, 60, 8, u"40 %");
  b.item(0x80, kCheck, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX | BS_MULTILINE, 8, 34, 90,
         16, u"Turn off device if not used for");
  b.item(0x85, kList, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 100, 36, 50, 57, u"");
  b.item(0x80, kOk, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 55, 90, 50, 14, u"OK");
  return b.build();
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::test::boot_virtual_device();
    answers().clear();
    log_mark_ = last_log();
  }
  void TearDown() override { answers().clear(); }

  HWND create(const std::vector<uint8_t>& bytes, HWND parent = nullptr, LPARAM param = 0) {
    return CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), parent,
                                      recording_dlgproc, param);
  }

  static uint64_t last_log() {
    auto e = ce::device::current().log().since(0);
    return e.empty() ? 0 : e.back().n;
  }
  // The device log lines written since the test began.
  std::string new_log() const {
    std::string out;
    for (const auto& e : ce::device::current().log().since(log_mark_)) out += e.text + "\n";
    return out;
  }

  uint64_t log_mark_ = 0;
};

}  // namespace ce::dialogs::testing
