// The records that travel on the device socket, member by member in wire order.
#pragma once

#include "device/transport/codec.h"

namespace ce::device::wire {

// The label is the member's own name, turned into a string: CE_MEMBER(Screen, width) becomes
// member(&Screen::width, "width"). Renaming a C++ member therefore renames its label too, and a
// record that needs a different label calls member() directly.
#define CE_MEMBER(type, m) member(&type::m, #m)

// Travels both ways: ScreenSet sends it, ScreenGet and Status return it. The last label is written
// by hand because the member is orientation_degrees while the field is called orientation.
template <> struct Layout<Screen> {
  static constexpr auto members = std::tuple{CE_MEMBER(Screen, width), CE_MEMBER(Screen, height), CE_MEMBER(Screen, dpi),
                                             member(&Screen::orientation_degrees, "orientation")};
};

template <> struct Layout<StationRect> {
  static constexpr auto members = std::tuple{CE_MEMBER(StationRect, left), CE_MEMBER(StationRect, top),
                                             CE_MEMBER(StationRect, right), CE_MEMBER(StationRect, bottom)};
};

template <> struct Layout<TopLevelWindow> {
  using T = TopLevelWindow;
  // T shortens the entries without touching their labels, as only the member is turned into a
  // string: CE_MEMBER(T, hwnd) is still labelled "hwnd". StAdd and StUpdate both send the whole
  // record, so an update carries the unchanged fields too.
  static constexpr auto members = std::tuple{CE_MEMBER(T, hwnd),  CE_MEMBER(T, process_id), CE_MEMBER(T, thread_id),
                                             CE_MEMBER(T, owner), CE_MEMBER(T, class_name), CE_MEMBER(T, title),
                                             CE_MEMBER(T, style), CE_MEMBER(T, ex_style),   CE_MEMBER(T, visible),
                                             CE_MEMBER(T, rect),  CE_MEMBER(T, ok_button)};
};

template <> struct Layout<ForegroundRequest> {
  using T = ForegroundRequest;
  // StRequestForeground sends only hwnd and requested_by; process_id is filled in on the device's
  // side, and StTakeRequests asks by process.
  static constexpr auto members = std::tuple{CE_MEMBER(T, hwnd), CE_MEMBER(T, process_id), CE_MEMBER(T, requested_by)};
};

template <> struct Layout<EventInfo> {
  using T = EventInfo;
  static constexpr auto members = std::tuple{CE_MEMBER(T, id),   CE_MEMBER(T, name),   CE_MEMBER(T, manual_reset),
                                             CE_MEMBER(T, signalled), CE_MEMBER(T, sets), CE_MEMBER(T, pulses),
                                             CE_MEMBER(T, waiters),   CE_MEMBER(T, references)};
};

// id and pid are different numbers: ProcessCreate takes the pid and returns the id, and the id is
// what ProcessEnd, ProcessGet and Terminate expect.
template <> struct Layout<ProcessInfo> {
  using T = ProcessInfo;
  static constexpr auto members =
      std::tuple{CE_MEMBER(T, id), CE_MEMBER(T, pid), CE_MEMBER(T, image), CE_MEMBER(T, ended), CE_MEMBER(T, exit_code)};
};

template <> struct Layout<CreatedEvent> {
  static constexpr auto members = std::tuple{CE_MEMBER(CreatedEvent, id), CE_MEMBER(CreatedEvent, existed)};
};

template <> struct Layout<WaitResult> {
  static constexpr auto members = std::tuple{CE_MEMBER(WaitResult, status), CE_MEMBER(WaitResult, index)};
};
// last names the final enumerator, so a status added after Failed needs this line changed with it.
template <> struct EnumRange<WaitResult::Status> {
  static constexpr auto last = WaitResult::Status::Failed;
};

template <> struct Layout<PowerStatus> {
  using T = PowerStatus;
  // The fields follow the order of Windows CE's SYSTEM_POWER_STATUS_EX2, with the reserved ones
  // kept in their places, so the two can be compared entry by entry.
  static constexpr auto members = std::tuple{
      CE_MEMBER(T, ac_line_status),           CE_MEMBER(T, battery_flag),
      CE_MEMBER(T, battery_life_percent),     CE_MEMBER(T, reserved1),
      CE_MEMBER(T, battery_life_time),        CE_MEMBER(T, battery_full_life_time),
      CE_MEMBER(T, reserved2),                CE_MEMBER(T, backup_battery_flag),
      CE_MEMBER(T, backup_battery_life_percent), CE_MEMBER(T, reserved3),
      CE_MEMBER(T, backup_battery_life_time), CE_MEMBER(T, backup_battery_full_life_time),
      CE_MEMBER(T, battery_voltage),          CE_MEMBER(T, battery_current),
      CE_MEMBER(T, battery_average_current),  CE_MEMBER(T, battery_average_interval),
      CE_MEMBER(T, battery_mah_consumed),     CE_MEMBER(T, battery_temperature),
      CE_MEMBER(T, backup_battery_voltage),   CE_MEMBER(T, battery_chemistry)};
};

template <> struct Layout<TimeZone> {
  using T = TimeZone;
  // In both halves the bias comes before the date, whereas TIME_ZONE_INFORMATION has the date
  // first, so the two cannot be matched by position.
  static constexpr auto members =
      std::tuple{CE_MEMBER(T, bias),          CE_MEMBER(T, standard_name), CE_MEMBER(T, standard_bias),
                 CE_MEMBER(T, standard_date), CE_MEMBER(T, daylight_name), CE_MEMBER(T, daylight_bias),
                 CE_MEMBER(T, daylight_date)};
};

template <> struct Layout<BackpackState> {
  using T = BackpackState;
  static constexpr auto members =
      std::tuple{CE_MEMBER(T, attached), CE_MEMBER(T, record), CE_MEMBER(T, failing), CE_MEMBER(T, short_answer)};
};

template <> struct Layout<StreamOpen> {
  static constexpr auto members = std::tuple{CE_MEMBER(StreamOpen, id), CE_MEMBER(StreamOpen, error)};
};

template <> struct Layout<StreamCounters> {
  using T = StreamCounters;
  static constexpr auto members = std::tuple{CE_MEMBER(T, opens), CE_MEMBER(T, failed_opens), CE_MEMBER(T, requests),
                                             CE_MEMBER(T, failed_requests), CE_MEMBER(T, closes)};
};

// One shape answers both StreamIo and HalIo, whose requests each state an output_size.
template <> struct Layout<IoResult> {
  static constexpr auto members = std::tuple{CE_MEMBER(IoResult, ok), CE_MEMBER(IoResult, error), CE_MEMBER(IoResult, output)};
};

template <> struct EnumRange<DisplayChange> {
  static constexpr auto last = DisplayChange::BadMode;
};

template <> struct Layout<Launched> {
  static constexpr auto members = std::tuple{CE_MEMBER(Launched, error), CE_MEMBER(Launched, process), CE_MEMBER(Launched, pid)};
};

template <> struct Layout<LaunchRecord> {
  using T = LaunchRecord;
  static constexpr auto members =
      std::tuple{CE_MEMBER(T, path), CE_MEMBER(T, params), CE_MEMBER(T, error), CE_MEMBER(T, result), CE_MEMBER(T, pid)};
};

template <> struct Layout<ProgramEntry> {
  static constexpr auto members = std::tuple{CE_MEMBER(ProgramEntry, device_path), CE_MEMBER(ProgramEntry, host_path)};
};

template <> struct Layout<RegValue> {
  // RegEnumValue returns the whole record; RegQuery returns type and data alone, since its caller
  // already gave the name.
  static constexpr auto members = std::tuple{CE_MEMBER(RegValue, name), CE_MEMBER(RegValue, type), CE_MEMBER(RegValue, data)};
};

template <> struct Layout<RegKeyInfo> {
  using T = RegKeyInfo;
  static constexpr auto members =
      std::tuple{CE_MEMBER(T, subkeys),        CE_MEMBER(T, max_subkey_name), CE_MEMBER(T, values),
                 CE_MEMBER(T, max_value_name), CE_MEMBER(T, max_value_data),  CE_MEMBER(T, last_write_filetime)};
};

template <> struct Layout<LogEntry> {
  static constexpr auto members = std::tuple{CE_MEMBER(LogEntry, n), CE_MEMBER(LogEntry, text)};
};

template <> struct Layout<SurfaceInfo> {
  using T = SurfaceInfo;
  // The first four are what SurfPublish sends; damage is not part of that request, and SurfDamage
  // names only the pid.
  static constexpr auto members =
      std::tuple{CE_MEMBER(T, pid), CE_MEMBER(T, name), CE_MEMBER(T, width), CE_MEMBER(T, height), CE_MEMBER(T, damage)};
};

template <> struct Layout<WindowNode> {
  using T = WindowNode;
  // class is a C++ keyword, so the member is class_name and its label is given by hand. The same
  // node serves WindowTrees, WaitWindow and the PushAnswer notice, so a change here touches
  // replies to tools and messages from processes alike.
  static constexpr auto members =
      std::tuple{CE_MEMBER(T, pid),      CE_MEMBER(T, hwnd),    CE_MEMBER(T, parent),  CE_MEMBER(T, owner),
                 CE_MEMBER(T, depth),    member(&T::class_name, "class"), CE_MEMBER(T, id), CE_MEMBER(T, text),
                 CE_MEMBER(T, style),    CE_MEMBER(T, ex_style), CE_MEMBER(T, visible), CE_MEMBER(T, enabled),
                 CE_MEMBER(T, rect),     CE_MEMBER(T, focused), CE_MEMBER(T, foreground),
                 CE_MEMBER(T, state),    CE_MEMBER(T, answering)};
};

template <> struct Layout<InputEvent> {
  using T = InputEvent;
  // All five fields travel whatever the kind of event, so the receiver has to look at kind before
  // it makes use of a coordinate or vk.
  static constexpr auto members =
      std::tuple{CE_MEMBER(T, kind), CE_MEMBER(T, x), CE_MEMBER(T, y), CE_MEMBER(T, vk), CE_MEMBER(T, down)};
};
template <> struct EnumRange<InputEvent::Kind> {
  static constexpr auto last = InputEvent::Kind::Char;
};

// Qualified because the enum lives in transport, not in wire; ScreenStylus carries it in its
// request.
template <> struct EnumRange<transport::StylusStep> {
  static constexpr auto last = transport::StylusStep::Up;
};

#undef CE_MEMBER

}  // namespace ce::device::wire
