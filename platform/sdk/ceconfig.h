// What the handset's operating system offers, as the SDK's configuration header says it: the
// version and the components a program may test for.
#pragma once

#ifndef _WIN32_WCE
#define _WIN32_WCE 0x501
#endif
#ifndef UNDER_CE
#define UNDER_CE 0x501
#endif
#define CE_MAJOR_VER 0x0005
#define CE_MINOR_VER 0x0001
#define CE_BUILD_VER 0
