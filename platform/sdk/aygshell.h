// The handset shell's helpers: the soft-key menu bar, dialog sizing, the navigation-bar title
// and the registry readers.
#pragma once

#include "windef.h"
#include "regext.h"
#include "winuser.h"

#define SHCMBF_EMPTYBAR 0x0001
#define SHCMBF_HIDDEN 0x0002
#define SHCMBF_HIDESIPBUTTON 0x0004
#define SHCMBF_COLORBK 0x0008
#define SHCMBF_HMENU 0x0010

#define SHIDIM_FLAGS 0x0001

#define SHIDIF_DONEBUTTON 0x0001
#define SHIDIF_SIZEDLG 0x0002
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004
#define SHIDIF_SIPDOWN 0x0008
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010
#define SHIDIF_EMPTYMENU 0x0020
#define SHIDIF_WANTSCROLLBAR 0x0040

// The menu-bar resources' "no menu" entry.
#define NOMENU 0xFFFF

// Messages to a menu bar: a soft key's menu by the key's command (lParam) and the bar's menu.
// SHCMBM_SETSUBMENU gives the key with command wParam the menu lParam and returns the one it had.
// The bar also takes TB_ENABLEBUTTON and TB_GETBUTTONINFOW/TB_SETBUTTONINFOW for its soft keys
// (commctrl.h): a key is named by its command, or by its position with TBIF_BYINDEX.
#define SHCMBM_SETSUBMENU (WM_USER + 400)
#define SHCMBM_GETSUBMENU (WM_USER + 401)
#define SHCMBM_GETMENU (WM_USER + 402)

// Tap and hold (SHRecognizeGesture).
#define SHRG_RETURNCMD 0x00000001
#define SHRG_NOTIFYPARENT 0x00000002
#define SHRG_LONGDELAY 0x00000008
#define SHRG_NOANIMATION 0x00000010
#define GN_CONTEXTMENU 1000

#ifndef RC_INVOKED

typedef struct tagSHMENUBARINFO {
  DWORD cbSize;
  HWND hwndParent;
  DWORD dwFlags;
  UINT nToolBarId;
  HINSTANCE hInstRes;
  int nBmpId;
  int cBmpImages;
  HWND hwndMB;
  COLORREF clrBk;
} SHMENUBARINFO, *PSHMENUBARINFO;
CE_CHECK_SIZE32(SHMENUBARINFO, 36);

typedef struct tagSHINITDLGINFO {
  DWORD dwMask;
  HWND hDlg;
  DWORD dwFlags;
} SHINITDLGINFO, *PSHINITDLGINFO;

// What SHGetUIMetrics tells: the size of the text for the current screen, in points, in pixels
// (a character height: lfHeight = -that), or as a percentage of the usual size. Each is a DWORD.
typedef enum tagSHUIMETRIC {
  SHUIM_INVALID = 0,
  SHUIM_FONTSIZE_POINT,
  SHUIM_FONTSIZE_PIXEL,
  SHUIM_FONTSIZE_PERCENTAGE
} SHUIMETRIC;

// What a full-screen program keeps for SHHandleWMActivate and SHHandleWMSettingChange.
typedef struct tagSHACTIVATEINFO {
  DWORD cbSize;
  HWND hwndLastFocus;
  UINT fSipUp : 1;
  UINT fSipOnDeactivation : 1;
  UINT fActive : 1;
  UINT fReserved : 29;
} SHACTIVATEINFO, *PSHACTIVATEINFO;
#define SHA_INPUTDIALOG 0x00000001

// A tap and hold to recognise: the window and where the stylus went down in its client area.
typedef struct tagSHRGI {
  DWORD cbSize;
  HWND hwndClient;
  POINT ptDown;
  DWORD dwFlags;
} SHRGINFO, *PSHRGINFO;

// What WM_NOTIFY carries to the parent with SHRG_NOTIFYPARENT (hdr.code GN_CONTEXTMENU, the
// point in screen coordinates).
typedef struct tagNMRGINFO {
  NMHDR hdr;
  POINT ptAction;
  DWORD dwItemSpec;
} NMRGINFO, *PNMRGINFO;

CE_BEGIN_DECLS
BOOL WINAPI SHCreateMenuBar(SHMENUBARINFO* pmbi);
// Called on a stylus down in hwndClient: waits while the stylus stays there and shows the
// circle of dots around it; GN_CONTEXTMENU once it has been held long enough (SHRG_LONGDELAY:
// twice as long), after telling the parent with SHRG_NOTIFYPARENT; 0 when the stylus lifts or
// moves away first, and that message then reaches the program.
DWORD WINAPI SHRecognizeGesture(SHRGINFO* shrg);
BOOL WINAPI SHInitDialog(PSHINITDLGINFO pshidi);
BOOL WINAPI SHSetNavBarText(HWND hwndRequester, LPCWSTR pszText);
// Writes the metric into pvBuffer (cbBufferSize bytes) and its size into *pcbRequired (either
// may be NULL to ask the size alone). E_INVALIDARG for an unknown metric, and
// HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER) for a buffer too small.
// From WM_ACTIVATE: the focus is kept when the window is deactivated and given back to it when
// it is activated again (the handset has no input panel to save and restore). From
// WM_SETTINGCHANGE: a top-level window is fitted to the work area again after the screen was
// turned (SETTINGCHANGE_RESET) or the input panel changed (SPI_SETSIPINFO). Both need psai with
// its cbSize set; FALSE with ERROR_INVALID_PARAMETER otherwise.
BOOL WINAPI SHHandleWMActivate(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* psai, DWORD dwFlags);
BOOL WINAPI SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* psai);
HRESULT WINAPI SHGetUIMetrics(SHUIMETRIC shuim, PVOID pvBuffer, DWORD cbBufferSize, DWORD* pcbRequired);
CE_END_DECLS

#endif  // RC_INVOKED
