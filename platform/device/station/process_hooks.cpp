/*
 * Holds one set of hooks for the process, replaced whole under a mutex.
 */
#include "device/station/process_hooks.h"

#include <mutex>

namespace ce::device {
namespace {

struct Registered {
  std::mutex mutex;
  // Starts as an empty set, so the pointer is not null before registration.
  std::shared_ptr<const ProcessHooks> hooks = std::make_shared<const ProcessHooks>();
};

Registered& registered() {
  static Registered* r = new Registered;  // never destroyed: the channel may deliver during exit
  return *r;
}

}  // namespace

void set_process_hooks(ProcessHooks hooks) {
  // Declared before the lock, so the replaced hooks are released after the mutex is.
  auto fresh = std::make_shared<const ProcessHooks>(std::move(hooks));
  std::lock_guard lock(registered().mutex);
  registered().hooks.swap(fresh);
}

std::shared_ptr<const ProcessHooks> process_hooks() {
  std::lock_guard lock(registered().mutex);
  return registered().hooks;
}

}  // namespace ce::device
