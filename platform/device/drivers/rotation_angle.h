// The screen angle the handset keeps in its registry: HKLM\SYSTEM\GDI\ROTATION "Angle", a
// REG_DWORD in degrees. The rotation hardware stores it after each of its turns, and the device
// starts in the orientation it names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ce::device {

class Device;
class Registry;

inline constexpr char16_t kRotationKey[] = u"SYSTEM\\GDI\\ROTATION";
inline constexpr char16_t kAngleValue[] = u"Angle";

// The stored angle when it is a REG_DWORD of 0, 90, 180 or 270. Otherwise nothing, and
// `problem` (when given) says what is there instead; it stays empty when there is no value.
std::optional<int> stored_angle(Registry& registry, std::string* problem = nullptr);

// Writes the angle (making the key when missing) and flushes it to the hive; the Win32 error.
int32_t store_angle(Registry& registry, int degrees);

// Turns the freshly booted device to where it starts: the angle given explicitly, or else the
// stored one. The display then matches the stored angle, which is written when it differs. A
// stored value that names no orientation is logged and left as it is; the display stays upright.
void start_orientation(Device& device, std::optional<int> given);

}  // namespace ce::device
