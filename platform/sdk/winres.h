// The resource header the usual tools include in the scripts they write.
#pragma once

#include "winresrc.h"

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
