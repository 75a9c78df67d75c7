// The methods of the device socket. Requests go from a process (or the control command) to the
// device; pushes go from the device to a process on its channel; notices are one-way messages
// from a process on its channel.
#pragma once

#include <cstdint>

namespace ce::device::wire {

// X(name, number, text)
#define CE_WIRE_METHODS(X)                                     \
  X(Hello, 1, "hello")                                         \
  X(ClockNow, 10, "clock.now")                                 \
  X(ClockAdvance, 11, "clock.advance")                         \
  X(ClockReport, 12, "clock.report")                           \
  X(LogWrite, 20, "log.write")                                 \
  X(LogSince, 21, "log.since")                                 \
  X(ScreenGet, 30, "screen.get")                               \
  X(ScreenSet, 31, "screen.set")                               \
  X(EventCreate, 40, "objects.create_event")                   \
  X(EventOpen, 41, "objects.open_event")                       \
  X(EventSet, 42, "objects.set_event")                         \
  X(EventReset, 43, "objects.reset_event")                     \
  X(EventPulse, 44, "objects.pulse_event")                     \
  X(Wait, 45, "objects.wait")                                  \
  X(AddRef, 46, "objects.add_ref")                             \
  X(Release, 47, "objects.release")                            \
  X(Events, 48, "objects.events")                              \
  X(ProcessCreate, 49, "objects.create_process")               \
  X(ProcessEnd, 50, "objects.end_process")                     \
  X(ProcessGet, 51, "objects.process")                         \
  X(Processes, 52, "objects.processes")                        \
  X(RegOpen, 60, "registry.open_key")                          \
  X(RegCreate, 61, "registry.create_key")                      \
  X(RegDeleteKey, 62, "registry.delete_key")                   \
  X(RegQuery, 63, "registry.query_value")                      \
  X(RegSet, 64, "registry.set_value")                          \
  X(RegDeleteValue, 65, "registry.delete_value")               \
  X(RegEnumKey, 66, "registry.enum_key")                       \
  X(RegEnumValue, 67, "registry.enum_value")                   \
  X(RegInfo, 68, "registry.query_info")                        \
  X(RegFlush, 69, "registry.flush")                            \
  X(RegFlushAll, 70, "registry.flush_all")                     \
  X(RegExport, 71, "registry.export")                          \
  X(RegImport, 72, "registry.import")                          \
  X(StAttach, 80, "station.attach_process")                    \
  X(StDetach, 81, "station.detach_process")                    \
  X(StAdd, 82, "station.add_window")                           \
  X(StUpdate, 83, "station.update_window")                     \
  X(StRemove, 84, "station.remove_window")                     \
  X(StTop, 85, "station.bring_to_top")                         \
  X(StWindows, 86, "station.windows")                          \
  X(StWindow, 87, "station.window")                            \
  X(StFind, 88, "station.find")                                \
  X(StActive, 89, "station.active_window")                     \
  X(StSetActive, 90, "station.set_active_window")              \
  X(StLastPopup, 91, "station.last_active_popup")              \
  X(StForeground, 92, "station.foreground")                    \
  X(StSetForeground, 93, "station.set_foreground")             \
  X(StRequestForeground, 94, "station.request_foreground")     \
  X(StTakeRequests, 95, "station.take_foreground_requests")    \
  X(StWorkArea, 96, "station.work_area")                       \
  X(StNavHeight, 97, "station.nav_bar_height")                 \
  X(StSetMenuBar, 98, "station.set_menu_bar")                  \
  X(StSetNavTitle, 99, "station.set_nav_title")                \
  X(StNavTitle, 100, "station.nav_title")                      \
  X(StSetWaitCursor, 101, "station.set_wait_cursor")           \
  X(StWaitCursor, 102, "station.wait_cursor")                  \
  X(PowerRead, 110, "drivers.read_power_status")               \
  X(PowerGet, 111, "drivers.power_status")                     \
  X(PowerSet, 112, "drivers.set_power_status")                 \
  X(PowerSetFailing, 113, "drivers.set_power_failing")         \
  X(PowerFailing, 114, "drivers.power_failing")                \
  X(ModelSet, 115, "drivers.set_battery_model")                \
  X(ModelGet, 116, "drivers.battery_model")                    \
  X(StreamDevices, 117, "drivers.stream_devices")              \
  X(StreamOpen, 118, "drivers.open_stream")                    \
  X(StreamIo, 119, "drivers.stream_io_control")                \
  X(StreamClose, 120, "drivers.close_stream")                  \
  X(StreamCounters, 121, "drivers.stream_counters")            \
  X(BackpackAttach, 122, "drivers.attach_backpack")            \
  X(BackpackDetach, 123, "drivers.detach_backpack")            \
  X(BackpackFailing, 124, "drivers.set_backpack_failing")      \
  X(BackpackShort, 125, "drivers.set_backpack_short_answer")   \
  X(BackpackGet, 126, "drivers.backpack")                      \
  X(HalIo, 127, "drivers.hal_io_control")                      \
  X(HalRequests, 128, "drivers.hal_requests")                  \
  X(DisplayGet, 129, "drivers.display_orientation")            \
  X(DisplaySet, 130, "drivers.set_display_orientation")        \
  X(DisplayRefuse, 131, "drivers.set_display_refusing")        \
  X(DisplayRefusing, 132, "drivers.display_refusing")          \
  X(OemGet, 133, "drivers.oem_info")                           \
  X(OemSet, 134, "drivers.set_oem_info")                       \
  X(DisplayRotate, 135, "drivers.rotate_display")              \
  X(TimeGet, 136, "drivers.system_time")                       \
  X(TimeSet, 137, "drivers.set_system_time")                   \
  X(ZoneGet, 138, "drivers.time_zone")                         \
  X(ZoneSet, 139, "drivers.set_time_zone")                     \
  X(Launch, 140, "launcher.launch")                            \
  X(Terminate, 141, "launcher.terminate")                      \
  X(Launches, 142, "launcher.launches")                        \
  X(Programs, 143, "launcher.programs")                        \
  X(SetProgram, 144, "launcher.set_program")                   \
  X(Status, 160, "control.status")                             \
  X(WindowTrees, 161, "control.windows")                       \
  X(PostTo, 162, "control.post")                               \
  X(SendTo, 163, "control.send")                               \
  X(Quit, 164, "control.quit")                                 \
  X(ScreenStylus, 165, "control.stylus")                       \
  X(ScreenKey, 166, "control.key")                             \
  X(ScreenOk, 167, "control.ok")                               \
  X(ScreenShot, 168, "control.screenshot")                     \
  X(SurfPublish, 170, "surfaces.publish")                      \
  X(SurfDamage, 171, "surfaces.damage")                        \
  X(SurfWithdraw, 172, "surfaces.withdraw")                    \
  X(SurfGet, 173, "surfaces.surface")                          \
  X(SurfList, 174, "surfaces.surfaces")                        \
  X(SurfChanges, 175, "surfaces.changes")                      \
  X(PushPost, 180, "push.post")                                \
  X(PushSend, 181, "push.send")                                \
  X(PushBroadcast, 182, "push.broadcast")                      \
  X(PushForeground, 183, "push.foreground")                    \
  X(PushTree, 184, "push.tree")                                \
  X(PushTick, 185, "push.tick")                                \
  X(PushInput, 186, "push.input")                              \
  X(PushBackground, 187, "push.background")                    \
  X(PushAnswer, 190, "push.answer")

enum class Method : uint16_t {
#define CE_WIRE_ENUM(name, number, text) name = number,
  CE_WIRE_METHODS(CE_WIRE_ENUM)
#undef CE_WIRE_ENUM
};

// The method's name ("registry.query_value"), or nullptr for a number that names none.
const char* method_name(uint16_t method);

// What a connection is for, as its hello says.
enum class Role : uint8_t {
  Channel = 0,     // a handset process's channel: the device pushes on it; opened first
  Thread = 1,      // calls of one thread of a handset process
  Controller = 2,  // the control command and tools: calls only, takes no part in the clock
};

inline constexpr uint32_t kProtocolVersion = 3;

// Answers that the device counts as handed to a process for the clock's idle accounting, as it
// counts its pushes: the waits. Both ends must agree on this.
inline bool counts_for_clock(uint16_t method) { return method == uint16_t(Method::Wait); }

}  // namespace ce::device::wire
