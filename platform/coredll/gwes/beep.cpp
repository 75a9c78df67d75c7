// MessageBeep: the emulated handset has no sound, so each beep is a line of the device log
// naming the sound that would play.
#include <windows.h>

#include <cstdio>
#include <string>

#include "device/core/device.h"
#include "device/kernel/log.h"

namespace {

const char* sound_of(UINT type) {
  switch (type) {
    case 0xFFFFFFFF: return "simple beep";
    case 0x00000010: return "critical stop";  // MB_ICONHAND
    case 0x00000020: return "question";       // MB_ICONQUESTION
    case 0x00000030: return "exclamation";    // MB_ICONEXCLAMATION
    case 0x00000040: return "asterisk";       // MB_ICONASTERISK
    default: return "default sound";
  }
}

}  // namespace

extern "C" BOOL WINAPI MessageBeep(UINT uType) {
  char type[16];
  snprintf(type, sizeof type, "0x%08X", uType);
  ce::device::current().log().write(std::string("MessageBeep ") + type + ": " + sound_of(uType));
  return TRUE;
}
