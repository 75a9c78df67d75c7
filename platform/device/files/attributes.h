// Attributes and times of entries of the device's files, as the handset sees them.
//
// READONLY of a file is the host's write permission (what a user sees on the host too); every
// other attribute (HIDDEN, SYSTEM, ARCHIVE, TEMPORARY, a folder's READONLY) and a creation time
// set by a program are kept in extended attributes of the entry. A file the handset has never
// marked reads as ARCHIVE. Entries are named by an open folder and a host name (FileRoot's
// Place); an empty name means the open file `folder` itself.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "windef.h"

namespace ce::device {

// FILE_ATTRIBUTE_* (NORMAL when a file has none).
uint32_t attributes_of(int folder, const std::string& name, const struct stat& st);
// Stores READONLY, HIDDEN, SYSTEM, ARCHIVE and TEMPORARY; false with the platform's error when
// the host cannot keep them.
bool store_attributes(int folder, const std::string& name, const struct stat& st, uint32_t attributes, uint32_t& error);
bool is_read_only(int folder, const std::string& name, const struct stat& st);

// FILETIME (100 ns since 1601) and the host's times.
FILETIME filetime_of(const struct timespec& t);
struct timespec timespec_of(const FILETIME& t);
// The one SetFileTime stored, else the last write.
FILETIME creation_time_of(int folder, const std::string& name, const struct stat& st);
bool store_creation_time(int folder, const std::string& name, const FILETIME& t);

}  // namespace ce::device
