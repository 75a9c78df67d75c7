// The resource header that the handset's IDE tools add to the scripts they write: the soft-key
// menu bar resource type and its values.
#pragma once

#include "winresrc.h"
#include "aygshell.h"

#ifdef RC_INVOKED
// A menu-bar resource is raw data: its menu's id and count of buttons, then each button's image,
// command, state, style, text id, a zero, and the popup of the menu it opens (NOMENU for none).
#define SHMENUBAR RCDATA
#endif

#define IDS_SHNEW 1
#define IDM_SHAREDNEW 10
#define IDM_SHAREDNEWDEFAULT 11
