// The handset's additions to the C run-time, as programs include them: the wide-string
// functions and the generic-text names.
#pragma once

#include "wcrt.h"
#include "tchar.h"
