// The device's folder: what ceemu keeps of a device between runs.
//
//   DIR/registry.reg   the registry hive (.reg text), loaded at boot, saved on flush and quit
//   DIR/programs.map   the program map, when present
//   DIR/device.log     the device log, appended to
//   DIR/time.txt       the clock setting and the time zone, once either is set
//   DIR/files/         the device's files, its root "\": \Windows, \My Documents,
//                      \Program Files and \Temp are made at the first boot
//   DIR/run/           the private folder of the device socket (ceemu.sock) and of the lock
//                      (ceemu.lock) that the ceemu serving the device holds
//
// The folder and everything in it are private to their user (0700 and 0600); what a wider mode
// was given is narrowed at boot. A folder that does not exist yet (or is empty) is made from
// the default device image
// (emulator/image, or the folder CE_IMAGE_DIR names): its hive from the image's .reg files and
// its program map.
#pragma once

#include <string>

#include "device/transport/socket.h"

namespace ceemu {

struct DeviceFolder {
  std::string dir;
  std::string hive;
  std::string log;
  std::string time;
  std::string programs;  // empty when the folder has no program map
  std::string files;     // the device's files
  std::string socket;    // the default socket path
};

// Makes the folder from the image when it is new (ce::image::prepare_device_folder), narrows
// its modes and names its files. Throws std::runtime_error saying what failed (a malformed
// image file is named with its line).
DeviceFolder open_device_folder(const std::string& dir);

// Takes the folder's lock for as long as the result lives, so that one ceemu at a time serves
// the device. Throws std::runtime_error when another one holds it, or the lock cannot be made.
ce::device::transport::Fd lock_device_folder(const DeviceFolder& folder);

}  // namespace ceemu
