// Globals and routines of the power settings program that its parts share. Everything runs on
// the program's one GUI thread.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <aygshell.h>

#include "res/resource.h"

// Start-up and main window.
extern HINSTANCE g_hInstance;
extern HWND g_hMainWnd;
extern HWND g_hActivePage;

void CountRun(LPCWSTR pszPrefix, LPCWSTR pszName);
BOOL IsTestRunMarkerPresent(void);
ATOM RegisterMainWindowClass(HINSTANCE hInstance);
BOOL CreateMainWindow(HINSTANCE hInstance, int nCmdShow);
LRESULT CALLBACK MainWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// String slots, loaded once at start-up. Each holds at most its size - 1 characters.
extern WCHAR g_szClassSuffix[100];    // 4101 "Power"
extern WCHAR g_szMainBattery[80];     // 4097 "Main battery:"
extern WCHAR g_szCharging[80];        // 4100 "Charging"
extern WCHAR g_szOnBattery[160];      // 4105 "On battery power:"
extern WCHAR g_szOnExternal[160];     // 4112 "On external power:"
extern WCHAR g_szBattCheck[160];      // 4117 "Turn off device if not used for"
extern WCHAR g_szACCheck[160];        // 4118 "Turn off device if not used for"
extern WCHAR g_szTitle[80];           // 4113 "Power"
extern WCHAR g_szMinute[80];          // 4103 "minute"
extern WCHAR g_szMinutes[80];         // 4104 "minutes"
extern WCHAR g_szSettings[80];        // 4116 "Settings"
extern WCHAR g_szUnknown[80];         // 4119 "Unknown"
extern WCHAR g_szState[80];           // 4120 "State:"
extern WCHAR g_szRemaining[80];       // 4121 "Battery power remaining:"
extern WCHAR g_szAlkaline[80];        // 4131 "Alkaline"
extern WCHAR g_szNiCd[80];            // 4132 "NiCd"
extern WCHAR g_szNiMH[80];            // 4133 "NiMH"
extern WCHAR g_szLiIon[80];           // 4134 "Li-ion"
extern WCHAR g_szLiIon2[80];          // 4135 "Li-ion"
extern WCHAR g_szBackpackBattery[80]; // 4155 "Backpack battery:"
extern WCHAR g_szUnknownBattery[80];  // 4158 "Unknown"
extern WCHAR g_szLinkText[256];
extern WCHAR g_szBlank[80];
extern WORD g_nModelVariant;

void LoadStringSlots(void);

// Fonts.
extern DWORD g_dwSysLang;
extern HFONT g_hTextFont;
extern HFONT g_hTitleFont;
extern HFONT g_hListFont;

void CreateFonts(void);
void DeleteFonts(void);

// The property sheet and the protocol its pages share.
extern DWORD g_nPages;

HWND ShowPropertySheet(HWND hwndOwner);
int CALLBACK PropSheetCallback(HWND hwndDlg, UINT uMsg, LPARAM lParam);
void StartPowerHelp(void);
void PostCloseToMainWindow(void);
void CheckPageSet(void);
BOOL IsLargeScreen(void);

// The pages.
BOOL CALLBACK StatusPageProc(HWND hPage, UINT uMsg, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK AdvancedDlgProc(HWND hPage, UINT uMsg, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK BackpackDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
void ApplyAdvancedPage(void);

// The backpack battery driver.
typedef struct _BACKPACK_STATUS {
  BYTE reserved0[6];
  WORD wPercent;
  BYTE reserved1[2];
  WORD wFlags;
  BYTE reserved2[8];
  WORD wType;
} BACKPACK_STATUS;

#define IOCTL_BACKPACK_GET_STATUS 0x80012004
#define BACKPACK_FLAG_CHARGING 0x0001
#define BACKPACK_FLAG_NO_TAKEOVER 0x0010
#define BACKPACK_FLAG_VALID 0x0020
#define BACKPACK_FLAG_ABSENT 0x0040

extern BACKPACK_STATUS g_BackpackStatus;
BOOL IsBackpackBatteryAbsent(void);
