// Resource identifiers of the Today item library.
#pragma once

// Ids by which the code finds the class name string and the battery and rotation icons in the
// resources.
#define IDS_CLASS_NAME 1
#define IDD_OPTIONS 500

#define IDI_POWER_AC 106
#define IDI_POWER_EMPTY 107
#define IDI_POWER_LOW 108
#define IDI_POWER_TWO 109
#define IDI_POWER_THREE 110
#define IDI_POWER_FULL 111
#define IDI_POWER_ONE 112
#define IDI_ROTATE_270 113
#define IDI_ROTATE_90 114
#define IDI_POWER_ALERT 115
#define IDI_ROTATE_0 116
