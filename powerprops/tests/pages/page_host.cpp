/*
 * Boots a private device, points the program's globals at it, and opens a host window in which a
 * test can make one dialog page and then drive and read it. The constructor sets up the device
 * before the strings, fonts and window, and create() must follow it, because item(), text() and
 * visible() look their controls up in the page that create() stores. Changes reach the screen
 * through pump() or advance(), so a test runs one of them before it reads pixels from the screen
 * surface.
 */
#include "page_host.h"

#include <stdexcept>

#include "coredll/gdi/surface.h"
#include "coredll/internal/window_manager.h"
#include "coredll/gwes/tests/support.h"
#include "base/utf.h"
#include "device/kernel/clock.h"
#include "device/registry/registry.h"
#include "powerprops.h"

namespace pages_test {
namespace {

// Lives for the whole process and is not reset by the constructor, so the count carries over from
// one PageHost to the next.
int g_closes = 0;

// Stands in for the sheet (the page's parent) and for the main window (g_hMainWnd): it counts
// WM_CLOSE and otherwise behaves as a plain window.
LRESULT CALLBACK host_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CLOSE) {
    ++g_closes;
    // Returning here keeps the window alive: DefWindowProcW answers WM_CLOSE by destroying it.
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

std::string utf8(const WCHAR* text) {
  return text ? ce::to_utf8(ce::view16(reinterpret_cast<const char16_t*>(text))) : std::string();
}

PageHost::PageHost(const HostSetup& setup) {
  ce::device::BootOptions options;
  options.virtual_clock = true;
  options.screen = setup.screen;
  options.power_manager = setup.power_manager;
  ce::device::Device& device = ce::device::boot_private(options);
  if (!setup.registry.empty()) {
    std::string error;
    if (device.registry().import_reg("REGEDIT4\n\n" + setup.registry, error) != ERROR_SUCCESS)
      throw std::runtime_error("page host: the registry text is refused: " + error);
  }
  device.drivers().set_power_status(setup.power);
  if (setup.backpack) device.drivers().attach_backpack(*setup.backpack);
  else device.drivers().detach_backpack();

  g_hInstance = GetModuleHandleW(nullptr);
  LoadStringSlots();
  CreateFonts();
  g_nPages = setup.pages;

  WNDCLASSW wc{};
  wc.lpfnWndProc = host_proc;
  wc.hInstance = g_hInstance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = L"PagesHost";
  RegisterClassW(&wc);
  RECT wa = ce::gwes::work_area();
  // WS_VISIBLE is needed because a child page is not painted while its parent is hidden.
  host_ = CreateWindowExW(0, L"PagesHost", L"Power Property", WS_POPUP | WS_VISIBLE, wa.left, wa.top,
                          wa.right - wa.left, wa.bottom - wa.top, nullptr, nullptr, g_hInstance, nullptr);
  if (!host_) throw std::runtime_error("page host: the host window cannot be made");
  // The page's parent and g_hMainWnd are one window, so a close sent to either lands in the same
  // count.
  g_hMainWnd = host_;
  pump();
}

PageHost::~PageHost() {
  // IsWindow skips a page that the test has already destroyed. The fonts go last, after the
  // windows that may still use them.
  if (page_ && IsWindow(page_)) DestroyWindow(page_);
  if (host_ && IsWindow(host_)) DestroyWindow(host_);
  DeleteFonts();
}

HWND PageHost::create(int template_id, DLGPROC proc) {
  page_ = CreateDialogParamW(g_hInstance, MAKEINTRESOURCEW(template_id), host_, proc, 0);
  if (!page_)
    throw std::runtime_error("page host: dialog " + std::to_string(template_id) + " cannot be made (error " +
                             std::to_string(GetLastError()) + ")");
  ShowWindow(page_, SW_SHOW);
  pump();
  return page_;
}

ce::device::Device& PageHost::device() const { return ce::device::current(); }
ce::device::Drivers& PageHost::drivers() const { return device().drivers(); }
void PageHost::set_power(const ce::device::PowerStatus& status) const { drivers().set_power_status(status); }

void PageHost::pump() const { ce::test::pump_messages(); }

void PageHost::advance(uint64_t ms) const { ce::test::advance_and_pump(ms); }

uint64_t PageHost::hal_requests() const { return drivers().hal_requests(ce::device::kHalRequest); }

std::string PageHost::text(int id) const {
  // Holds at most 255 characters and the terminator; longer text is cut. The zero fill makes a
  // missing control read as an empty string.
  WCHAR buffer[256] = {};
  GetWindowTextW(item(id), buffer, 256);
  return utf8(buffer);
}

// A missing control has style 0 and so reads as not visible.
bool PageHost::visible(int id) const { return (GetWindowLongW(item(id), GWL_STYLE) & WS_VISIBLE) != 0; }

int PageHost::closes() const { return g_closes; }

uint32_t PageHost::pixel(int x, int y) const {
  const ce::gdi::Surface& s = ce::gdi::screen_surface();
  if (x < 0 || y < 0 || x >= s.width || y >= s.height)
    throw std::runtime_error("page host: pixel " + std::to_string(x) + "," + std::to_string(y) + " is off the " +
                             std::to_string(s.width) + "x" + std::to_string(s.height) + " screen");
  // Rows are stride elements apart, which may exceed the width: with a stride of 256, pixel (5, 2)
  // is element 2 * 256 + 5 = 517. The mask drops the top byte.
  return s.pixels[size_t(y) * size_t(s.stride) + size_t(x)] & 0xFFFFFF;
}

POINT PageHost::client_origin(HWND hwnd) {
  POINT p{0, 0};
  ClientToScreen(hwnd, &p);
  return p;
}

void PageHost::screenshot(const std::string& png_path) const {
  std::string error;
  if (!ce::gdi::write_png(ce::gdi::screen_surface(), png_path, &error))
    throw std::runtime_error("page host: cannot write " + png_path + ": " + error);
}

BitmapPixels load_bitmap_pixels(int id) {
  HBITMAP bitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
  if (!bitmap) throw std::runtime_error("bitmap " + std::to_string(id) + " does not load");
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  BitmapPixels out;
  out.width = info.bmWidth;
  out.height = info.bmHeight;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      // COLORREF keeps red in the low byte, so the channels are swapped to compare directly with
      // PageHost::pixel: 0x00332211 becomes 0x112233.
      out.pixels.push_back(uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c));
    }
  }
  // The bitmap must leave the context first, since GDI does not delete a bitmap that is still
  // selected.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return out;
}

}  // namespace pages_test
