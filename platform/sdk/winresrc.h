// What a resource script needs of the SDK: the constants of windows, dialogs, controls,
// languages and version blocks.
#pragma once

#include "windows.h"
#include "commctrl.h"
#include "winver.h"
