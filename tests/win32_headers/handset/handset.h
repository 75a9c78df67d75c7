// What the handset's core library offers and desktop Windows lacks, declared on top of the desktop
// headers. Compiled in ahead of every source of the check, so the deliverables' own includes stay
// as they are. Where the handset gives a desktop name another value, the handset's value wins.
#pragma once

#include <windows.h>

// Extended window styles of the handset's navigation bar.
#define WS_EX_NODRAG 0x40000000L
#define WS_EX_CAPTIONOKBTN 0x80000000L

#define SPI_GETPLATFORMTYPE 257
#define SPI_GETOEMINFO 258

// Display orientation: the handset keeps the orientation out of the desktop's field bits, and
// its 270-degree value is a bit of its own.
#undef DM_DISPLAYORIENTATION
#define DM_DISPLAYORIENTATION 0x00800000L
#define DM_DISPLAYQUERYORIENTATION 0x01000000L
#define DMDO_0 0
#undef DMDO_90
#define DMDO_90 1
#undef DMDO_180
#define DMDO_180 2
#undef DMDO_270
#define DMDO_270 4

// Events are set, reset and pulsed through one call.
#define EVENT_PULSE 1
#define EVENT_RESET 2
#define EVENT_SET 3

#define BATTERY_CHEMISTRY_ALKALINE 0x01
#define BATTERY_CHEMISTRY_NICD 0x02
#define BATTERY_CHEMISTRY_NIMH 0x03
#define BATTERY_CHEMISTRY_LION 0x04
#define BATTERY_CHEMISTRY_LIPOLY 0x05
#define BATTERY_CHEMISTRY_ZINCAIR 0x06
#define BATTERY_CHEMISTRY_UNKNOWN 0xFF

#ifndef RC_INVOKED

typedef struct _SYSTEM_POWER_STATUS_EX {
  BYTE ACLineStatus;
  BYTE BatteryFlag;
  BYTE BatteryLifePercent;
  BYTE Reserved1;
  DWORD BatteryLifeTime;
  DWORD BatteryFullLifeTime;
  BYTE Reserved2;
  BYTE BackupBatteryFlag;
  BYTE BackupBatteryLifePercent;
  BYTE Reserved3;
  DWORD BackupBatteryLifeTime;
  DWORD BackupBatteryFullLifeTime;
} SYSTEM_POWER_STATUS_EX, *PSYSTEM_POWER_STATUS_EX, *LPSYSTEM_POWER_STATUS_EX;

typedef struct _SYSTEM_POWER_STATUS_EX2 {
  BYTE ACLineStatus;
  BYTE BatteryFlag;
  BYTE BatteryLifePercent;
  BYTE Reserved1;
  DWORD BatteryLifeTime;
  DWORD BatteryFullLifeTime;
  BYTE Reserved2;
  BYTE BackupBatteryFlag;
  BYTE BackupBatteryLifePercent;
  BYTE Reserved3;
  DWORD BackupBatteryLifeTime;
  DWORD BackupBatteryFullLifeTime;
  DWORD BatteryVoltage;
  DWORD BatteryCurrent;
  DWORD BatteryAverageCurrent;
  DWORD BatteryAverageInterval;
  DWORD BatterymAHourConsumed;
  DWORD BatteryTemperature;
  DWORD BackupBatteryVoltage;
  BYTE BatteryChemistry;
} SYSTEM_POWER_STATUS_EX2, *PSYSTEM_POWER_STATUS_EX2, *LPSYSTEM_POWER_STATUS_EX2;

#ifdef __cplusplus
extern "C" {
#endif
BOOL WINAPI GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX pstatus, BOOL fUpdate);
DWORD WINAPI GetSystemPowerStatusEx2(PSYSTEM_POWER_STATUS_EX2 pstatus, DWORD dwLen, BOOL fUpdate);
BOOL WINAPI EventModify(HANDLE hEvent, DWORD func);
BOOL WINAPI KernelIoControl(DWORD dwIoControlCode, LPVOID lpInBuf, DWORD nInBufSize, LPVOID lpOutBuf,
                            DWORD nOutBufSize, LPDWORD lpBytesReturned);
void NKDbgPrintfW(LPCWSTR lpszFmt, ...);
#ifdef __cplusplus
}
#endif

#endif  // RC_INVOKED

// A handset program's entry point takes its command line in wide characters: the desktop calls
// that entry wWinMain.
#define WinMain wWinMain

// Property sheets: the handset's sheet can fill the screen and asks its callback for more.
#define PSH_MAXIMIZE 0x00002000
#define PSCB_GETVERSION 3
#define PSCB_GETTITLE 4
#define PSCB_GETLINKTEXT 5
#define PSCB_NOPRESHEET 6

// The hardware abstraction layer's device type in I/O control codes.
#define FILE_DEVICE_HAL 0x00000101
