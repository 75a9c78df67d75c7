// The host window's messages: painting the background, the items' requests (colours,
// watermark, a taken selection), the refresh timer, keys and setting changes.
#include "today_host.h"

namespace ce::shell {

LRESULT CALLBACK TodayHost::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* host = static_cast<TodayHost*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    host->window_ = hwnd;
    SetWindowLongW(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(host));
  }
  auto* host = reinterpret_cast<TodayHost*>(GetWindowLongW(hwnd, GWL_USERDATA));
  if (!host || host->window_ != hwnd) return DefWindowProcW(hwnd, message, wParam, lParam);
  return host->handle(message, wParam, lParam);
}

LRESULT TodayHost::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the watermark is painted with the rest in WM_PAINT
    case WM_PAINT:
      paint();
      return 0;
    case WM_TIMER:
      if (wParam == kRefreshTimer) {
        refresh();
        return 0;
      }
      break;
    case WM_KEYDOWN:
      if (navigate(UINT(wParam))) return 0;
      break;
    case TODAYM_GETCOLOR:
      return LRESULT(Theme::color(wParam));
    case TODAYM_DRAWWATERMARK: {
      auto* info = reinterpret_cast<TODAYDRAWWATERMARKINFO*>(lParam);
      if (!info || !info->hdc) return FALSE;
      // The item's rectangle, in the item's coordinates, lies here in the host's.
      POINT origin{info->rc.left, info->rc.top};
      if (info->hwnd) MapWindowPoints(info->hwnd, window_, &origin, 1);
      theme_.draw_watermark(info->hdc, info->rc, origin);
      return TRUE;
    }
    case TODAYM_TOOKSELECTION:
      took_selection(reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_TODAYHOST_OPTIONS:
      return open_options(int(wParam));
    case WM_SETTINGCHANGE:
      setting_changed(wParam, lParam);
      return 0;
    case WM_SIZE:
      layout();
      return 0;
    case WM_DESTROY:
      window_ = nullptr;
      if (options_.quit_on_destroy) PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void TodayHost::paint() {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(window_, &ps);
  RECT rc = client();
  theme_.draw_watermark(hdc, ps.rcPaint, POINT{ps.rcPaint.left, ps.rcPaint.top});
  if (ps.rcPaint.top < theme_.date_line_height()) theme_.draw_date_line(hdc, rc.right, options_.date_text);
  EndPaint(window_, &ps);
}

// The selected item sees every navigation key first; up and down it hands back move the
// selection to the next item that accepts it. The action key goes to the selected item.
bool TodayHost::navigate(UINT key) {
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
      if (selected_ >= 0 &&
          SendMessageW(items_[size_t(selected_)]->window, WM_TODAYCUSTOM_USERNAVIGATION, key, 0)) {
        return true;
      }
      if (key == VK_UP || key == VK_DOWN) move_selection(key);
      return true;
    case VK_RETURN:
      if (selected_ >= 0) SendMessageW(items_[size_t(selected_)]->window, WM_TODAYCUSTOM_ACTION, 0, 0);
      return true;
    default:
      return false;
  }
}

void TodayHost::move_selection(UINT key) {
  const int step = key == VK_DOWN ? 1 : -1;
  const int count = int(items_.size());
  int from = selected_ >= 0 ? selected_ + step : (step > 0 ? 0 : count - 1);
  auto shown = [&](int i) { return items_[size_t(i)]->record.cyp > 0; };
  int first = from;
  while (first >= 0 && first < count && !shown(first)) first += step;
  if (first < 0 || first >= count) return;  // at the end: the selection stays
  if (selected_ >= 0) SendMessageW(items_[size_t(selected_)]->window, WM_TODAYCUSTOM_LOSTSELECTION, 0, 0);
  selected_ = -1;
  for (int i = first; i >= 0 && i < count; i += step) {
    if (shown(i) && SendMessageW(items_[size_t(i)]->window, WM_TODAYCUSTOM_RECEIVEDSELECTION, key, 0)) {
      selected_ = i;
      return;
    }
  }
}

// Items hear of every setting change. A rotation gives the host the new work area, and the
// screen starts blank after it, so the host and every item are painted again.
void TodayHost::setting_changed(WPARAM wParam, LPARAM lParam) {
  for (const auto& item : items_) SendMessageW(item->window, WM_SETTINGCHANGE, wParam, lParam);
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  RECT now{};
  GetWindowRect(window_, &now);
  if (!EqualRect(&area, &now)) {
    MoveWindow(window_, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
  } else if (wParam == SETTINGCHANGE_RESET) {
    layout();
  }
  if (wParam == SETTINGCHANGE_RESET) {
    for (const auto& item : items_) InvalidateRect(item->window, nullptr, TRUE);
  }
}

}  // namespace ce::shell
