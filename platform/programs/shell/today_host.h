// The Today screen host: the shell's home window. It loads the Today items the registry names
// (HKLM "Software\Microsoft\Today\Items\<name>"), stacks their windows below the date line, draws
// the background they show through, and drives them with the Today item messages: the refresh
// query every 2 seconds, the selection moved by the up and down keys, navigation and the action
// key handed to the selected item first.
//
// Everything runs on the thread that calls start(): the host window and the item windows belong
// to it, and its message loop (the program's, or a test's pump) delivers their messages.
//
//   auto host = ce::shell::TodayHost::start(GetModuleHandleW(nullptr));
//   ... message loop ...
//   host->shutdown();  // the items' windows go, their libraries are freed (DllMain detach)
#pragma once

#include <windows.h>
#include <todaycmn.h>

#include <memory>
#include <string>
#include <vector>

#include "item_entries.h"
#include "today_class.h"
#include "theme.h"

namespace ce::shell {

inline constexpr WCHAR kHostClass[] = L"" CE_TODAY_HOST_CLASS;
inline constexpr UINT_PTR kRefreshTimer = 1;
inline constexpr UINT kRefreshInterval = 2000;  // ms of the device clock

// Opens the options dialog of item wParam (its index); the result is the dialog's, or -1 when
// the item has no options.
inline constexpr UINT WM_TODAYHOST_OPTIONS = WM_APP + 1;

struct HostOptions {
  std::u16string date_text;       // the date line; empty: the local date, "Tuesday, December 22, 2026"
  bool quit_on_destroy = false;   // post WM_QUIT when the host window goes (the shell program)
};

// An item as the host holds it.
struct HostItem {
  ItemEntry entry;
  HMODULE library = nullptr;
  TODAYLISTITEM record{};  // the item record the item sees; its address stays put
  HWND window = nullptr;
  RECT rect{};             // in the host window's client coordinates
};

class TodayHost {
 public:
  // Creates the host window over the work area, loads the enabled items, signals the shell's
  // readiness, asks each item its height and lays them out. Null when the window cannot be
  // created (a log line says why); items that cannot be loaded are logged and left out.
  static std::unique_ptr<TodayHost> start(HINSTANCE instance, const HostOptions& options = {});
  ~TodayHost();
  TodayHost(const TodayHost&) = delete;
  TodayHost& operator=(const TodayHost&) = delete;

  HWND window() const { return window_; }
  const std::vector<std::unique_ptr<HostItem>>& items() const { return items_; }
  int selected() const { return selected_; }  // -1: none

  // Gives the selection to item `index` (-1 takes it away): the old item loses it, the new one
  // is asked with WM_TODAYCUSTOM_RECEIVEDSELECTION (wParam `key`). False when the item refuses.
  bool select(int index, WPARAM key = 0);
  // Dialog 500 of the item's library with its ordinal 241, modal over the host.
  INT_PTR open_options(int index);
  // One refresh round: the query to every item; re-lays out when one answers TRUE.
  bool refresh();
  // Destroys the item windows and the host window, frees the libraries, resets the readiness
  // event. Called by the destructor when not done before.
  void shutdown();

 private:
  TodayHost(HINSTANCE instance, const HostOptions& options);
  static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

  void load_items();
  void load_item(const ItemEntry& entry);
  void layout();
  void paint();
  bool navigate(UINT key);
  void move_selection(UINT key);
  void took_selection(HWND item);
  void setting_changed(WPARAM wParam, LPARAM lParam);
  int index_of(HWND item) const;
  RECT client() const;

  HINSTANCE instance_;
  HostOptions options_;
  HWND window_ = nullptr;
  HANDLE ready_ = nullptr;
  std::vector<std::unique_ptr<HostItem>> items_;
  int selected_ = -1;
  Theme theme_;
};

}  // namespace ce::shell
