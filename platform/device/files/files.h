// The device's files: the host folder that holds them (the handset's root "\") and the table of
// open files shared by every process of the device.
//
// Programs reach the folder themselves (FileRoot) and ask the device only whether an open may
// share a file with the others (share_table.h). A served device closes the opens of a process
// that goes; a private device's opens go with its process.
#pragma once

#include <cstdint>
#include <string>

namespace ce::device {

class Files {
 public:
  virtual ~Files() = default;
  // The host folder of the device's files with the handset's folders in it (\Windows,
  // \My Documents, \Program Files, \Temp); empty when it cannot be made (the log says why).
  virtual std::string root_folder() = 0;
  // Records an open of the host file (device and inode numbers) with the access it asks for and
  // the sharing it grants: its id, or 0 when it conflicts with an open already made.
  virtual uint64_t open_share(uint64_t dev, uint64_t ino, uint32_t access, uint32_t share) = 0;
  virtual bool close_share(uint64_t id) = 0;
  // Removes what the device made for this run alone (a temporary folder); called when it shuts
  // down.
  virtual void shutdown() {}
};

// The folders every device has, made in its root when missing.
inline constexpr const char* kStandardFolders[] = {"Windows", "My Documents", "Program Files", "Temp"};

}  // namespace ce::device
