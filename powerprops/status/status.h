// The battery status page's logic: sampling the power status and turning it into the texts,
// the visibility of the page's controls and the positions of the two charge bars.
#pragma once

#include "../powerprops.h"

enum BatteryStateMode { ModeCharging, ModeLevel, ModeUnknown, ModeAcOnly };

extern SYSTEM_POWER_STATUS_EX2 g_LastPowerStatus;
extern int g_nLastMainPercent;
extern int g_nChargeBarPos;
extern BOOL g_bChargeStarted;
extern WORD g_bSecondBattery;
extern DWORD g_bHiddenUnknownBar;
extern DWORD g_bShowMovingChargeBar;

// The page window and the controls taken once when the page initialises.
extern HWND g_hStatusPage;
extern HWND g_hStatusTitle;
extern HWND g_hChemistry;
extern HWND g_hRemainingLabel;
extern HWND g_hRemainingValue;
extern HWND g_hStateLabel;
extern HWND g_hStateValue;
extern HWND g_hScaleLow;
extern HWND g_hScaleHigh;

DWORD ReadOemPowerFlag(LPCWSTR pszName);
void UpdatePowerStatus(HWND hPage);
BOOL StepChargeBar(BOOL bTick);
void SendHalRequest(void);
void ShowBatteryState(int nMode);
void ShowBarScale(BOOL bShow);
void SetSecondBatteryPresent(BOOL bPresent);
void InitStatusControls(HWND hPage);
