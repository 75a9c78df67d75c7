// The string slots: the texts the pages need, copied once from the string table into fixed
// buffers, and the device-model choice of the property sheet's link text.
#include "powerprops.h"

// The length of each buffer is written a second time as a number, in s_Slots or, for the link
// text, in LoadStringSlots. LoadStringW relies on that number, so a buffer shortened here has to
// be shortened there too.
WCHAR g_szClassSuffix[100];
WCHAR g_szMainBattery[80];
WCHAR g_szCharging[80];
WCHAR g_szOnBattery[160];
WCHAR g_szOnExternal[160];
WCHAR g_szBattCheck[160];
WCHAR g_szACCheck[160];
WCHAR g_szTitle[80];
WCHAR g_szMinute[80];
WCHAR g_szMinutes[80];
WCHAR g_szSettings[80];
WCHAR g_szUnknown[80];
WCHAR g_szState[80];
WCHAR g_szRemaining[80];
WCHAR g_szAlkaline[80];
WCHAR g_szNiCd[80];
WCHAR g_szNiMH[80];
WCHAR g_szLiIon[80];
WCHAR g_szLiIon2[80];
WCHAR g_szBackpackBattery[80];
WCHAR g_szUnknownBattery[80];
WCHAR g_szLinkText[256];
WCHAR g_szBlank[80];
// Starts as 0 like any global and becomes 1 only for an OEM text with "5230" and no "5270". A text
// with neither leaves it as it was.
WORD g_nModelVariant;

// cchSlot counts WCHARs, not bytes, and includes the terminating zero: a slot of 80 holds at most
// 79 characters.
struct STRINGSLOT {
  UINT uId;
  WCHAR* pszSlot;
  int cchSlot;
};

// In loading order.
static const STRINGSLOT s_Slots[] = {
    {IDS_CLASS_SUFFIX, g_szClassSuffix, 100},   {IDS_MAIN_BATTERY, g_szMainBattery, 80},
    {IDS_CHARGING, g_szCharging, 80},           {IDS_ON_BATTERY, g_szOnBattery, 160},
    {IDS_ON_EXTERNAL, g_szOnExternal, 160},     {IDS_BATT_CHECK, g_szBattCheck, 160},
    {IDS_AC_CHECK, g_szACCheck, 160},           {IDS_TITLE, g_szTitle, 80},
    {IDS_MINUTE, g_szMinute, 80},               {IDS_MINUTES, g_szMinutes, 80},
    {IDS_SETTINGS, g_szSettings, 80},           {IDS_UNKNOWN, g_szUnknown, 80},
    {IDS_STATE, g_szState, 80},                 {IDS_REMAINING, g_szRemaining, 80},
    {IDS_ALKALINE, g_szAlkaline, 80},           {IDS_NICD, g_szNiCd, 80},
    {IDS_NIMH, g_szNiMH, 80},                   {IDS_LIION, g_szLiIon, 80},
    {IDS_LIION2, g_szLiIon2, 80},               {IDS_BACKPACK_BATTERY, g_szBackpackBattery, 80},
    {IDS_UNKNOWN_BATTERY, g_szUnknownBattery, 80},
};

// Chooses the model first, then walks s_Slots, then loads the link text, which depends on that
// choice.
void LoadStringSlots(void) {
  // The OEM text names the device model: "5270" is searched first.
  WCHAR szOemInfo[128];
  memset(szOemInfo, 0, sizeof(szOemInfo));
  if (!SystemParametersInfoW(SPI_GETOEMINFO, sizeof(szOemInfo), szOemInfo, 0)) {
    // With an empty text both searches below miss, so a failed query leaves the variant unchanged.
    szOemInfo[0] = 0;
  }
  if (wcsstr(szOemInfo, L"5270") != NULL) {
    g_nModelVariant = 0;
  } else if (wcsstr(szOemInfo, L"5230") != NULL) {
    g_nModelVariant = 1;
  }

  for (size_t i = 0; i < sizeof(s_Slots) / sizeof(s_Slots[0]); i++) {
    LoadStringW(g_hInstance, s_Slots[i].uId, s_Slots[i].pszSlot, s_Slots[i].cchSlot);
  }
  LoadStringW(g_hInstance, g_nModelVariant == 1 ? IDS_LINK_TEXT_5230 : IDS_LINK_TEXT, g_szLinkText, 256);
  // This slot has no string table entry; it is a single space.
  wcscpy(g_szBlank, L" ");
}
