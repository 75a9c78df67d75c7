// Messages whose wParam or lParam carries a pointer (a string, a structure, a buffer to fill).
// Only plain numbers travel between processes, so these can neither be posted nor sent to a
// window of another process: the window manager refuses them there, and so does the control
// command. The numbers are the platform's own (the SDK headers name them too); the table keeps
// the names for messages that say what was refused.
//
// The list covers the system messages, the edit, list box, combo box and scroll bar control
// messages, and the tab control and property sheet messages that carry pointers. The last two
// are numbered from WM_USER up, so a program's private message with one of those numbers is
// refused as well when it is meant for another process.
#pragma once

#include <cstdint>

namespace ce::device {

struct PointerMessage {
  const char* name;
  uint32_t message;
};

inline constexpr PointerMessage kPointerMessages[] = {
    {"WM_CREATE", 0x0001},
    {"WM_SETTEXT", 0x000C},
    {"WM_GETTEXT", 0x000D},
    {"WM_SETTINGCHANGE", 0x001A},
    {"WM_GETMINMAXINFO", 0x0024},
    {"WM_DRAWITEM", 0x002B},
    {"WM_MEASUREITEM", 0x002C},
    {"WM_DELETEITEM", 0x002D},
    {"WM_COMPAREITEM", 0x0039},
    {"WM_WINDOWPOSCHANGING", 0x0046},
    {"WM_WINDOWPOSCHANGED", 0x0047},
    {"WM_COPYDATA", 0x004A},
    {"WM_NOTIFY", 0x004E},
    {"WM_HELP", 0x0053},
    {"WM_STYLECHANGING", 0x007C},
    {"WM_STYLECHANGED", 0x007D},
    {"WM_NCCREATE", 0x0081},
    {"WM_NCCALCSIZE", 0x0083},
    {"EM_GETSEL", 0x00B0},
    {"EM_GETRECT", 0x00B2},
    {"EM_SETRECT", 0x00B3},
    {"EM_SETRECTNP", 0x00B4},
    {"EM_REPLACESEL", 0x00C2},
    {"EM_GETLINE", 0x00C4},
    {"EM_SETTABSTOPS", 0x00CB},
    {"SBM_SETSCROLLINFO", 0x00E9},
    {"SBM_GETSCROLLINFO", 0x00EA},
    {"WM_INITDIALOG", 0x0110},
    {"CB_GETEDITSEL", 0x0140},
    {"CB_ADDSTRING", 0x0143},
    {"CB_DIR", 0x0145},
    {"CB_GETLBTEXT", 0x0148},
    {"CB_INSERTSTRING", 0x014A},
    {"CB_FINDSTRING", 0x014C},
    {"CB_SELECTSTRING", 0x014D},
    {"CB_GETDROPPEDCONTROLRECT", 0x0152},
    {"CB_FINDSTRINGEXACT", 0x0158},
    {"LB_ADDSTRING", 0x0180},
    {"LB_INSERTSTRING", 0x0181},
    {"LB_GETTEXT", 0x0189},
    {"LB_SELECTSTRING", 0x018C},
    {"LB_DIR", 0x018D},
    {"LB_FINDSTRING", 0x018F},
    {"LB_GETSELITEMS", 0x0191},
    {"LB_SETTABSTOPS", 0x0192},
    {"LB_GETITEMRECT", 0x0198},
    {"LB_FINDSTRINGEXACT", 0x01A2},
    {"PSM_ADDPAGE", 0x0467},
    {"PSM_SETTITLEW", 0x0478},
    {"PSM_SETFINISHTEXTW", 0x0479},
    {"TCM_GETITEMRECT", 0x130A},
    {"TCM_HITTEST", 0x130D},
    {"TCM_ADJUSTRECT", 0x1328},
    {"TCM_GETITEMW", 0x133C},
    {"TCM_SETITEMW", 0x133D},
    {"TCM_INSERTITEMW", 0x133E},
};

// The entry of a pointer-carrying message, or null for a message of plain numbers.
constexpr const PointerMessage* pointer_message(uint32_t message) {
  for (const PointerMessage& p : kPointerMessages)
    if (p.message == message) return &p;
  return nullptr;
}

constexpr bool carries_pointer(uint32_t message) { return pointer_message(message) != nullptr; }

}  // namespace ce::device
