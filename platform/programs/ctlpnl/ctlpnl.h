// The control panel launcher: the applets it opens and what their pages share.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <aygshell.h>

#include "res/resource.h"

// The event the backlight settings set once they wrote a change; the power manager waits on it.
#define BACKLIGHT_CHANGE_EVENT L"BackLightChangeEvent"
#define BACKLIGHT_KEY L"ControlPanel\\Backlight"
#define BEAM_KEY L"ControlPanel\\Beam"

// Brightness levels run from the dimmest to the brightest.
#define BRIGHTNESS_MIN 0
#define BRIGHTNESS_MAX 10

extern HINSTANCE g_hInstance;
extern HFONT g_hTitleFont;

// An applet: its main window's class (found again by a second start), its sheet's caption
// and pages, built and run until "ok" or closing.
typedef int (*APPLETPROC)(HWND hwndOwner);
int RunApplet(LPCWSTR pszClass, APPLETPROC pfnRun);
int RunBacklightApplet(HWND hwndOwner);
int RunBeamApplet(HWND hwndOwner);

// Runs a modal sheet of `nPages` pages (templates, tab titles and procedures) owned by the
// applet's window, maximised with its tabs at the bottom and "ok" in the navigation bar.
INT_PTR RunSheet(HWND hwndOwner, UINT idsCaption, int nPages, const UINT* pTemplates, const UINT* pTitles,
                 const DLGPROC* pProcs);

// The title line of a page: its text in the title font. PageTitleColor answers the page's
// WM_CTLCOLORSTATIC for it (the caption colour) and returns FALSE for other controls.
void InitPageTitle(HWND hPage);
BOOL PageTitleColor(HWND hPage, WPARAM wParam, LPARAM lParam);

// A DWORD of HKEY_CURRENT_USER; `dwDefault` when the key or value is missing or not a DWORD.
DWORD ReadUserDword(LPCWSTR pszKey, LPCWSTR pszValue, DWORD dwDefault);
// Writes it, creating the key; FALSE when the registry refused.
BOOL WriteUserDword(LPCWSTR pszKey, LPCWSTR pszValue, DWORD dwValue);
