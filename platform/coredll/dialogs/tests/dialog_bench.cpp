// A complete repaint of a dialog of 20 controls (statics, check boxes and drop-down lists) on the
// 240 x 320 screen surface: erase and paint of the dialog and of every control.
#include <windows.h>

#include <benchmark/benchmark.h>

#include "coredll/dialogs/tests/template_builder.h"
#include "coredll/gwes/tests/support.h"

namespace {

using ce::dialogs::testing::TemplateBuilder;

// Fills two columns of ten rows, 18 units apart, cycling through the three kinds. Item 7, for
// example, is in row 3 of the right column, at x 82 and y 58, and is a check box.
std::vector<uint8_t> twenty_controls() {
  TemplateBuilder t(WS_POPUP | WS_VISIBLE | DS_SETFONT, 0, 0, 160, 200);
  t.header(u"", 8, u"Tahoma");
  for (uint16_t i = 0; i < 20; ++i) {
    int16_t y = int16_t(4 + (i / 2) * 18);
    int16_t x = int16_t(i % 2 ? 82 : 4);
    switch (i % 3) {
      case 0:
        t.item(0x82, uint16_t(100 + i), WS_CHILD | WS_VISIBLE | SS_LEFT, x, y, 74, 8, u"Battery power remaining:");
        break;
      case 1:
        t.item(0x80, uint16_t(100 + i), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, x, y, 74, 12,
               u"Turn off device");
        break;
      default:
        t.item(0x85, uint16_t(100 + i), WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, x, y, 74, 60, u"");
        break;
    }
  }
  return t.build();
}

BOOL CALLBACK plain_dlgproc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// Only the invalidation and the pumping are timed; booting the device, creating the dialog and
// filling the lists happen once, before the loop.
void BM_RepaintTwentyControlDialog(benchmark::State& state) {
  ce::test::boot_virtual_device(240, 320, 96);
  std::vector<uint8_t> bytes = twenty_controls();
  HWND dlg = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()),
                                        nullptr, plain_dlgproc, 0);
  if (!dlg) {
    state.SkipWithError("the dialog was not created");
    return;
  }
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    // Gives the drop-down lists a selected string, so that their repaint has text to draw. The
    // messages go to every child, without picking out the lists.
    SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"5 minutes"));
    SendMessageW(c, CB_SETCURSEL, 0, 0);
  }
  // Works off what creation and filling left in the queue, so that the first timed pass starts
  // with nothing pending.
  ce::test::pump_messages();
  int painted = 0;
  for (auto _ : state) {
    InvalidateRect(dlg, nullptr, TRUE);
    // The controls are invalidated one by one, so their repaint does not hang on how the dialog's
    // own invalidation treats its children.
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) InvalidateRect(c, nullptr, TRUE);
    painted = ce::test::pump_messages();
  }
  // The count from the last pass alone, not a sum over the iterations.
  state.counters["paints"] = painted;  // the dialog and its 20 controls
  DestroyWindow(dlg);
}
BENCHMARK(BM_RepaintTwentyControlDialog)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
