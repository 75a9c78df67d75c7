// State and routines of the Today item: a strip of up to seven icon slots (battery, screen
// rotation and launchers). Every call arrives on the host's thread that owns the item window.
#pragma once

#include <windows.h>
#include <aygshell.h>
#include <regext.h>
#include <todaycmn.h>

#include "res/resource.h"

#define MAX_ICON_SLOTS 7

typedef struct _ICONSLOT {
  int xLeft;
  HICON hIcon;
  HINSTANCE hResLib;
} ICONSLOT;

extern HINSTANCE g_hInst;
extern DWORD g_dwIconCount;
extern int g_nPowerIconSlot;
extern int g_nRotateIconSlot;
extern DWORD g_dwRotateInterval;
extern DWORD g_dwLastRotateTick;
extern ICONSLOT g_IconSlots[MAX_ICON_SLOTS];
extern int g_nSelected;
extern BOOL g_bHighlight;
extern DWORD g_dwLandscapeMode;
extern int g_nPowerIconId;
extern int g_nRotateIconId;

// Lengths are given at 96 DPI and scaled by the screen's DPI with rounding.
int MulDivRound(int a, int b, int c);
int GetScreenCaps(int nIndex);
int GetLogPixelsX(void);
int GetLogPixelsY(void);
int ScaleX(int n);
int ScaleY(int n);
RECT GetSlotRect(int nSlot);

LPCWSTR GetClassNameString(void);
void ReleaseLauncherSlots(void);

// Status icons and screen rotation.
void SelectBatteryIcon(DWORD dwPercent);
BOOL UpdatePowerIcon(void);
void SetRotateIcon(int nAngle);
int GetRotationAngle(void);
void ReadLandscapeFlags(void);
void RotateScreen(int nCurrentAngle);
void RequestRotation(void);

// The item window.
LRESULT CALLBACK ItemWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void LaunchSlot(int nSlot);
void CloseShellReadyEvent(void);

extern "C" {
HWND WINAPI InitializeCustomItem(TODAYLISTITEM* ptliItem, HWND hwndParent);
BOOL WINAPI CustomItemOptionsDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI DllMain(HANDLE hModule, DWORD dwReason, LPVOID lpReserved);
}
