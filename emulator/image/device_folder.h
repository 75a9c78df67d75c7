// A device folder: where a handset made by `ceemu --device DIR` keeps what outlives a run.
//
//   DIR/registry.reg   the registry hive (loaded at boot, saved on RegFlushKey and at shutdown)
//   DIR/programs.map   the program map, every host path absolute
//
// A new folder is made from an image folder (emulator/image by default): the hive from the
// image's .reg files (device.reg first, then the others in order of their names), the map from
// its programs.map, whose host paths are relative to the emulator's bin folder.
#pragma once

#include <string>

namespace ce::image {

inline constexpr char kHiveFile[] = "registry.reg";
inline constexpr char kProgramMapFile[] = "programs.map";
// The device's files: under a device folder its root "\", in the image what it ships with.
inline constexpr char kFilesFolder[] = "files";

// The image of this build: the source tree's emulator/image.
std::string default_image_folder();

// The folder of the running executable (the build's bin folder for ceemu).
std::string executable_folder();

// Makes `dir` from the image when it does not exist or is empty; leaves a device that is there
// alone. `created` tells which. False with the reason (a malformed .reg names its file and
// line; nothing is left behind then).
bool prepare_device_folder(const std::string& dir, const std::string& image_dir, const std::string& bin_dir,
                           bool* created, std::string* error);

}  // namespace ce::image
