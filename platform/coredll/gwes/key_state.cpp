// GetKeyState and GetAsyncKeyState: whether a hardware key (or the stylus, as VK_LBUTTON) is down.
#include <windows.h>

#include "coredll/gwes/state.h"

using namespace ce::gwes;

namespace {

SHORT key_state(int vk) {
  State& s = state();
  Lock lock(s.mutex);
  bool down = vk == VK_LBUTTON ? s.stylus_target != nullptr
              : vk == VK_SHIFT ? s.shift_down
              : vk >= 0 && vk < 256 && s.keys_down.test(size_t(vk));
  return down ? SHORT(0x8000) : SHORT(0);
}

}  // namespace

extern "C" SHORT WINAPI GetKeyState(int nVirtKey) { return key_state(nVirtKey); }
extern "C" SHORT WINAPI GetAsyncKeyState(int vKey) { return key_state(vKey); }
