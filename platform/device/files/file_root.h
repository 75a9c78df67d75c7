// The host folder that holds a device's files, walked one part at a time.
//
// Every part of a path is looked up in the folder above it (its exact name first, then any
// name that is the same on the handset, which folds case) and opened relative to that folder's
// descriptor with O_NOFOLLOW, so nothing a path says and nothing planted in the folder (a link,
// an odd host name) reaches outside it. Links are not files of the device: they are left out
// of listings and refused with ERROR_ACCESS_DENIED when named. Host names that the handset
// cannot spell (not UTF-8, or refused by its path rules) are left out too.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/fd.h"

namespace ce::device {

class FileRoot {
 public:
  // Opens the folder; throws std::runtime_error naming it when it cannot.
  explicit FileRoot(const std::string& host_folder);

  // Where the last part of a path is: the folder that holds it and its host name.
  struct Place {
    uint32_t error = 0;  // ERROR_PATH_NOT_FOUND (a folder above is missing or is a file),
                         // ERROR_ACCESS_DENIED (a link), or 0
    Fd folder;           // open O_RDONLY | O_DIRECTORY
    std::string name;    // the existing entry's host name, else the part as given; "." for the root
    bool exists = false;
    struct stat st {};   // when it exists
  };
  Place locate(const std::vector<std::u16string>& parts) const;

  struct Listed {
    std::u16string name;
    std::string host_name;
    struct stat st {};
  };
  // The entries of an open folder the handset can name, in the host's order.
  static std::vector<Listed> list(int folder);

  const std::string& host_folder() const { return host_folder_; }

 private:
  std::string host_folder_;
  Fd root_;
};

// Opens a folder or file named by `name` inside `folder` without following a link.
int open_beneath(int folder, const std::string& name, int flags, mode_t mode = 0);

}  // namespace ce::device
