#include "device/station/process_hooks.h"

#include <mutex>

namespace ce::device {
namespace {

struct Registered {
  std::mutex mutex;
  ProcessHooks hooks;
};

Registered& registered() {
  static Registered* r = new Registered;  // never destroyed: the channel may deliver during exit
  return *r;
}

}  // namespace

void set_process_hooks(ProcessHooks hooks) {
  std::lock_guard lock(registered().mutex);
  registered().hooks = std::move(hooks);
}

const ProcessHooks& process_hooks() {
  std::lock_guard lock(registered().mutex);
  return registered().hooks;
}

}  // namespace ce::device
