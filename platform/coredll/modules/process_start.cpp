/*
 * Looks the program up once under the loader lock, which enters it in the table.
 */
#include "coredll/modules/process_start.h"

#include <mutex>

#include "coredll/modules/module_table.h"
#include "device/core/device.h"

namespace ce::modules {

void start_process() {
  ce::device::current();
  ModuleTable& t = table();
  std::lock_guard lock(t.lock());
  t.program();
}

}  // namespace ce::modules
