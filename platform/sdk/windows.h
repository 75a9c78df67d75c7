// The handset's programming interface.
#pragma once

#include "windef.h"
#include "winnt.h"
#include "winerror.h"
#include "winbase.h"
#include "winnls.h"
#include "winreg.h"
#include "winuser.h"
#include "wingdi.h"
#include "winioctl.h"
#include "shellapi.h"
#include "wcrt.h"
