// The methods of the device socket, each declared once: its number, its name, how it is
// served, and the fields of its request and of its reply (or of its push or notice). Requests go
// from a process (or the control command) to the device; pushes go from the device to a process
// on its channel; notices are one-way messages from a process on its channel. The proxies, the
// stubs and the encoding of every method derive from this table (call.h).
#pragma once

#include <cstdint>
#include <tuple>

#include "device/transport/codec.h"

namespace ce::device::wire {

// How a method is served.
enum class Serving : uint8_t {
  // A client may get a Failure instead of the hello reply: when the device is full,
  // Loop::refuse_full sends a frame of method Hello and kind Failure whose one text says why, and
  // the connection closes. The code that reads the hello reply has to expect both kinds.
  Hello,   // the first request of a connection
  // A method belongs here only if it cannot wait for a disk or for another client, because the
  // thread that answers it also serves other connections. The table splits neighbours on this
  // ground: RegSet is Quick but RegFlush is a Worker, ScreenGet is Quick but ScreenSet is a
  // Worker. Quick requests also feed the streak in Loop::take: the eighth in a row, each at most
  // 20 ms after the one before, can move the connection to a thread of its own.
  Quick,   // looks at or changes the device's state under its own short locks: answered at once
  // While a worker has the call, the session is busy and Loop::take reads no further frame from it
  // until Loop::resume reports the call done, so a connection has one such call in progress at a
  // time. WaitWindow, WaitLog and WaitIdle are Workers although they take a timeout: they come
  // from tools, and their answers must not count for the clock.
  Worker,  // may take long or wait for other clients: served on a worker
  // ClockAdvance is the one row served this way. Its answer is not counted as handed to the
  // process, which is the difference from Wait.
  Blocking,  // served on a worker; the calling thread counts as idle for the clock meanwhile
  // Only the row Wait, number 45, has this kind, and counts_for_clock() tests for it: 45 gives
  // true, 11 (ClockAdvance) is Blocking and gives false, and a number without a row gives an empty
  // optional, which compares unequal and so gives false as well. Giving another method this kind
  // changes the clock's accounting at both ends at once, since both derive it from this table.
  Wait,      // the same, and the device takes the thread over for the clock: its answer
             // counts as handed to the process, as a push does
  Push,    // from the device to a process
  // Two rows are notices, ClockReport and PushAnswer. The second is named like a push but goes the
  // other way: PushSend, PushTree and PushIdle each carry a token, and the process puts a token in
  // PushAnswer so that the device can tell which push is being answered. A notice has no reply, so
  // its reply list stays empty.
  Notice,  // from a process, one-way
};

using Bytes = std::vector<uint8_t>;

// A name given as a template argument.
template <size_t N>
struct Name {
  // N counts the terminating zero, so "now" is held as four chars. The array has to be public,
  // because a class type can be a template argument only if its members are public.
  char text[N];
  // Left implicit so that a bare literal can stand in the table: in F<uint64_t, "now"> the
  // compiler deduces N = 4 and converts the string at compile time. The zero is copied with the
  // rest, which makes text usable as an ordinary C string.
  constexpr Name(const char (&s)[N]) { std::copy_n(s, N, text); }
};

// One field of a message: its type and its name in errors.
template <typename T, Name N>
struct F {
  using type = T;
  // The pointer stays valid for the whole run, since a template argument of class type is an
  // object with static storage. F<uint32_t, "version">::name can therefore be stored or put in an
  // error without a copy.
  static constexpr const char* name = N.text;
};

// The order of the pack is the order of the values. For the request of RegQuery, Values is
// std::tuple<KeyId, std::u16string>, key first and name second. Code that passes values by
// position relies on this: Server::push_post hands over hwnd, msg, wparam and lparam exactly as
// the PushPost row lists them, and swapping the two integers of like type in a row could still
// compile.
template <typename... Fs>
struct Fields {
  using Values = std::tuple<typename Fs::type...>;
  // Zero for a row that has () in that place, whose Values is then an empty tuple; two for the
  // request of RegQuery.
  static constexpr size_t size = sizeof...(Fs);
};

// X(name, number, text, serving, (request fields), (reply fields))
#define CE_WIRE_METHODS(X) \
  X(Hello, 1, "hello", Hello, (F<uint32_t, "version">, F<uint32_t, "role">, F<uint64_t, "pid">, F<uint64_t, "owner">, F<std::string, "name">, F<uint64_t, "boot">), (F<uint32_t, "version">, F<uint64_t, "owner">, F<bool, "virtual_clock">, F<uint64_t, "boot_steady_ns">)) \
  X(ClockNow, 10, "clock.now", Quick, (), (F<uint64_t, "now">)) \
  X(ClockAdvance, 11, "clock.advance", Blocking, (F<uint64_t, "ms">), (F<uint64_t, "now">)) \
  X(ClockReport, 12, "clock.report", Notice, (F<bool, "idle">, F<uint64_t, "deadline">, F<uint64_t, "handed">, F<uint64_t, "started">), ()) \
  X(LogWrite, 20, "log.write", Quick, (F<std::string, "text">), (F<uint64_t, "n">)) \
  X(LogSince, 21, "log.since", Quick, (F<uint64_t, "n">), (F<std::vector<LogEntry>, "entries">)) \
  X(ScreenGet, 30, "screen.get", Quick, (), (F<Screen, "screen">)) \
  X(ScreenSet, 31, "screen.set", Worker, (F<Screen, "screen">), ()) \
  X(EventCreate, 40, "objects.create_event", Quick, (F<std::string, "name">, F<bool, "manual_reset">, F<bool, "initially_set">), (F<CreatedEvent, "event">)) \
  X(EventOpen, 41, "objects.open_event", Quick, (F<std::string, "name">), (F<std::optional<ObjectId>, "id">)) \
  X(EventSet, 42, "objects.set_event", Quick, (F<ObjectId, "id">), (F<bool, "ok">)) \
  X(EventReset, 43, "objects.reset_event", Quick, (F<ObjectId, "id">), (F<bool, "ok">)) \
  X(EventPulse, 44, "objects.pulse_event", Quick, (F<ObjectId, "id">), (F<bool, "ok">)) \
  X(Wait, 45, "objects.wait", Wait, (F<std::vector<ObjectId>, "ids">, F<bool, "wait_all">, F<uint32_t, "timeout">), (F<WaitResult, "result">)) \
  X(AddRef, 46, "objects.add_ref", Quick, (F<ObjectId, "id">), (F<bool, "ok">)) \
  X(Release, 47, "objects.release", Quick, (F<ObjectId, "id">), (F<bool, "ok">)) \
  X(Events, 48, "objects.events", Quick, (), (F<std::vector<EventInfo>, "events">)) \
  X(ProcessCreate, 49, "objects.create_process", Quick, (F<uint32_t, "pid">, F<std::string, "image">), (F<ObjectId, "id">)) \
  X(ProcessEnd, 50, "objects.end_process", Quick, (F<ObjectId, "id">, F<uint32_t, "exit_code">), (F<bool, "ok">)) \
  X(ProcessGet, 51, "objects.process", Quick, (F<ObjectId, "id">), (F<std::optional<ProcessInfo>, "process">)) \
  X(Processes, 52, "objects.processes", Quick, (), (F<std::vector<ProcessInfo>, "processes">)) \
  X(RegOpen, 60, "registry.open_key", Quick, (F<KeyId, "parent">, F<std::u16string, "path">), (F<int32_t, "rc">, F<KeyId, "key">)) \
  X(RegCreate, 61, "registry.create_key", Quick, (F<KeyId, "parent">, F<std::u16string, "path">), (F<int32_t, "rc">, F<KeyId, "key">, F<bool, "created">)) \
  X(RegDeleteKey, 62, "registry.delete_key", Quick, (F<KeyId, "parent">, F<std::u16string, "path">), (F<int32_t, "rc">)) \
  X(RegQuery, 63, "registry.query_value", Quick, (F<KeyId, "key">, F<std::u16string, "name">), (F<int32_t, "rc">, F<uint32_t, "type">, F<Bytes, "data">)) \
  X(RegSet, 64, "registry.set_value", Quick, (F<KeyId, "key">, F<std::u16string, "name">, F<uint32_t, "type">, F<Bytes, "data">), (F<int32_t, "rc">)) \
  X(RegDeleteValue, 65, "registry.delete_value", Quick, (F<KeyId, "key">, F<std::u16string, "name">), (F<int32_t, "rc">)) \
  X(RegEnumKey, 66, "registry.enum_key", Quick, (F<KeyId, "key">, F<uint32_t, "index">), (F<int32_t, "rc">, F<std::u16string, "name">)) \
  X(RegEnumValue, 67, "registry.enum_value", Quick, (F<KeyId, "key">, F<uint32_t, "index">), (F<int32_t, "rc">, F<RegValue, "value">)) \
  X(RegInfo, 68, "registry.query_info", Quick, (F<KeyId, "key">), (F<int32_t, "rc">, F<RegKeyInfo, "info">)) \
  X(RegFlush, 69, "registry.flush", Worker, (F<KeyId, "key">), (F<int32_t, "rc">)) \
  X(RegFlushAll, 70, "registry.flush_all", Worker, (), (F<int32_t, "rc">)) \
  X(RegExport, 71, "registry.export", Worker, (F<KeyId, "key">), (F<int32_t, "rc">, F<std::string, "text">)) \
  X(RegImport, 72, "registry.import", Worker, (F<Bytes, "text">), (F<int32_t, "rc">, F<std::string, "error">)) \
  X(StAttach, 80, "station.attach_process", Quick, (F<uint32_t, "process_id">), (F<uint32_t, "tag">)) \
  X(StDetach, 81, "station.detach_process", Quick, (F<uint32_t, "process_id">), ()) \
  X(StAdd, 82, "station.add_window", Quick, (F<TopLevelWindow, "window">), ()) \
  X(StUpdate, 83, "station.update_window", Quick, (F<TopLevelWindow, "window">), ()) \
  X(StRemove, 84, "station.remove_window", Quick, (F<uint64_t, "hwnd">), ()) \
  X(StTop, 85, "station.bring_to_top", Quick, (F<uint64_t, "hwnd">), ()) \
  X(StWindows, 86, "station.windows", Quick, (), (F<std::vector<TopLevelWindow>, "windows">)) \
  X(StWindow, 87, "station.window", Quick, (F<uint64_t, "hwnd">), (F<std::optional<TopLevelWindow>, "window">)) \
  X(StFind, 88, "station.find", Quick, (F<std::optional<std::u16string>, "class_name">, F<std::optional<std::u16string>, "title">), (F<std::optional<TopLevelWindow>, "window">)) \
  X(StActive, 89, "station.active_window", Quick, (F<uint32_t, "process_id">), (F<uint64_t, "hwnd">)) \
  X(StSetActive, 90, "station.set_active_window", Quick, (F<uint32_t, "process_id">, F<uint64_t, "hwnd">), ()) \
  X(StLastPopup, 91, "station.last_active_popup", Quick, (F<uint64_t, "owner">), (F<uint64_t, "hwnd">)) \
  X(StForeground, 92, "station.foreground", Quick, (), (F<uint64_t, "hwnd">)) \
  X(StSetForeground, 93, "station.set_foreground", Quick, (F<uint64_t, "hwnd">), ()) \
  X(StRequestForeground, 94, "station.request_foreground", Quick, (F<uint64_t, "hwnd">, F<uint32_t, "requested_by">), ()) \
  X(StTakeRequests, 95, "station.take_foreground_requests", Quick, (F<uint32_t, "process_id">), (F<std::vector<ForegroundRequest>, "requests">)) \
  X(StWorkArea, 96, "station.work_area", Quick, (), (F<StationRect, "area">)) \
  X(StNavHeight, 97, "station.nav_bar_height", Quick, (), (F<int32_t, "pixels">)) \
  X(StSetMenuBar, 98, "station.set_menu_bar", Quick, (F<uint64_t, "hwnd">, F<int32_t, "pixels">), ()) \
  X(StSetNavTitle, 99, "station.set_nav_title", Quick, (F<uint64_t, "hwnd">, F<std::u16string, "text">), ()) \
  X(StNavTitle, 100, "station.nav_title", Quick, (F<uint64_t, "hwnd">), (F<std::u16string, "text">)) \
  X(StSetWaitCursor, 101, "station.set_wait_cursor", Worker, (F<uint32_t, "process_id">, F<bool, "shown">), ()) \
  X(StWaitCursor, 102, "station.wait_cursor", Worker, (F<uint32_t, "process_id">), (F<bool, "shown">)) \
  X(PowerRead, 110, "drivers.read_power_status", Quick, (), (F<std::optional<PowerStatus>, "status">)) \
  X(PowerGet, 111, "drivers.power_status", Quick, (), (F<PowerStatus, "status">)) \
  X(PowerSet, 112, "drivers.set_power_status", Quick, (F<PowerStatus, "status">), ()) \
  X(PowerSetFailing, 113, "drivers.set_power_failing", Quick, (F<bool, "failing">), ()) \
  X(PowerFailing, 114, "drivers.power_failing", Quick, (), (F<bool, "failing">)) \
  X(ModelSet, 115, "drivers.set_battery_model", Quick, (F<BatteryModel, "model">), (F<bool, "ok">)) \
  X(ModelGet, 116, "drivers.battery_model", Quick, (), (F<BatteryModel, "model">)) \
  X(StreamDevices, 117, "drivers.stream_devices", Quick, (), (F<std::vector<std::string>, "names">)) \
  X(StreamOpen, 118, "drivers.open_stream", Quick, (F<std::string, "name">, F<uint32_t, "access">, F<uint32_t, "share">), (F<StreamOpen, "opened">)) \
  X(StreamIo, 119, "drivers.stream_io_control", Quick, (F<uint64_t, "open_id">, F<uint32_t, "code">, F<Bytes, "input">, F<uint32_t, "output_size">), (F<IoResult, "result">)) \
  X(StreamClose, 120, "drivers.close_stream", Quick, (F<uint64_t, "open_id">), (F<bool, "ok">)) \
  X(StreamCounters, 121, "drivers.stream_counters", Quick, (F<std::string, "name">), (F<StreamCounters, "counters">)) \
  X(BackpackAttach, 122, "drivers.attach_backpack", Quick, (F<BackpackRecord, "record">), ()) \
  X(BackpackDetach, 123, "drivers.detach_backpack", Quick, (), ()) \
  X(BackpackFailing, 124, "drivers.set_backpack_failing", Quick, (F<bool, "failing">), ()) \
  X(BackpackShort, 125, "drivers.set_backpack_short_answer", Quick, (F<std::optional<uint32_t>, "bytes">), ()) \
  X(BackpackGet, 126, "drivers.backpack", Quick, (), (F<BackpackState, "state">)) \
  X(HalIo, 127, "drivers.hal_io_control", Quick, (F<uint32_t, "code">, F<Bytes, "input">, F<uint32_t, "output_size">), (F<IoResult, "result">)) \
  X(HalRequests, 128, "drivers.hal_requests", Quick, (F<uint32_t, "code">), (F<uint64_t, "count">)) \
  X(DisplayGet, 129, "drivers.display_orientation", Quick, (), (F<int32_t, "degrees">)) \
  X(DisplaySet, 130, "drivers.set_display_orientation", Worker, (F<int32_t, "degrees">), (F<DisplayChange, "change">)) \
  X(DisplayRefuse, 131, "drivers.set_display_refusing", Quick, (F<bool, "refusing">), ()) \
  X(DisplayRefusing, 132, "drivers.display_refusing", Quick, (), (F<bool, "refusing">)) \
  X(OemGet, 133, "drivers.oem_info", Quick, (), (F<std::string, "text">)) \
  X(OemSet, 134, "drivers.set_oem_info", Quick, (F<std::string, "text">), ()) \
  X(DisplayRotate, 135, "drivers.rotate_display", Worker, (F<int32_t, "degrees">), (F<DisplayChange, "change">)) \
  X(TimeGet, 136, "drivers.system_time", Worker, (), (F<int64_t, "ms">)) \
  X(TimeSet, 137, "drivers.set_system_time", Worker, (F<int64_t, "ms">), (F<bool, "ok">)) \
  X(ZoneGet, 138, "drivers.time_zone", Worker, (), (F<TimeZone, "zone">)) \
  X(ZoneSet, 139, "drivers.set_time_zone", Worker, (F<TimeZone, "zone">), (F<bool, "ok">)) \
  X(Launch, 140, "launcher.launch", Worker, (F<std::string, "path">, F<std::string, "params">, F<int32_t, "show">), (F<Launched, "launched">)) \
  X(Terminate, 141, "launcher.terminate", Quick, (F<ObjectId, "process">, F<uint32_t, "exit_code">), (F<bool, "ok">)) \
  X(Launches, 142, "launcher.launches", Quick, (), (F<std::vector<LaunchRecord>, "launches">)) \
  X(Programs, 143, "launcher.programs", Quick, (), (F<std::vector<ProgramEntry>, "programs">)) \
  X(SetProgram, 144, "launcher.set_program", Quick, (F<std::string, "device_path">, F<std::string, "host_path">), (F<bool, "ok">)) \
  X(AddProgram, 145, "launcher.add_program", Worker, (F<std::string, "device_path">, F<std::string, "host_path">), (F<std::optional<std::string>, "problem">)) \
  X(FilesRoot, 150, "files.root_folder", Worker, (), (F<std::string, "folder">)) \
  X(FileShareOpen, 151, "files.open_share", Quick, (F<uint64_t, "dev">, F<uint64_t, "ino">, F<uint32_t, "access">, F<uint32_t, "share">), (F<uint64_t, "id">)) \
  X(FileShareClose, 152, "files.close_share", Quick, (F<uint64_t, "id">), (F<bool, "ok">)) \
  X(PowerAwakeSet, 153, "power.set_awake", Quick, (F<bool, "awake">), (F<bool, "ok">)) \
  X(PowerAwake, 154, "power.awake", Quick, (), (F<bool, "awake">)) \
  X(Boot, 158, "control.boot", Quick, (), (F<uint64_t, "boot_id">, F<bool, "ready">)) \
  X(Reset, 159, "control.reset", Worker, (), (F<bool, "resetting">, F<int32_t, "saved">)) \
  X(Status, 160, "control.status", Quick, (), (F<Screen, "screen">, F<bool, "virtual_clock">, F<uint64_t, "now">, F<uint64_t, "foreground_hwnd">, F<uint32_t, "foreground_pid">, F<std::string, "navbar_title">, F<bool, "screen_on">, F<bool, "wait_cursor">, F<bool, "backlight_dimmed">, F<uint32_t, "backlight_level">)) \
  X(WindowTrees, 161, "control.windows", Worker, (), (F<std::vector<WindowNode>, "nodes">)) \
  X(PostTo, 162, "control.post", Quick, (F<uint64_t, "hwnd">, F<uint32_t, "msg">, F<uint64_t, "wparam">, F<int64_t, "lparam">), (F<bool, "ok">)) \
  X(SendTo, 163, "control.send", Worker, (F<uint64_t, "hwnd">, F<uint32_t, "msg">, F<uint64_t, "wparam">, F<int64_t, "lparam">), (F<bool, "ok">, F<int64_t, "result">)) \
  X(Quit, 164, "control.quit", Worker, (), (F<int32_t, "saved">)) \
  X(ScreenStylus, 165, "control.stylus", Worker, (F<transport::StylusStep, "step">, F<int32_t, "x">, F<int32_t, "y">), (F<bool, "done">, F<std::string, "why">)) \
  X(ScreenKey, 166, "control.key", Worker, (F<uint32_t, "vk">), (F<bool, "done">, F<std::string, "why">)) \
  X(ScreenOk, 167, "control.ok", Worker, (), (F<bool, "done">, F<std::string, "why">)) \
  X(ScreenShot, 168, "control.screenshot", Worker, (F<std::string, "path">), (F<bool, "done">, F<std::string, "why">)) \
  X(WaitWindow, 155, "control.wait_window", Worker, (F<uint32_t, "pid">, F<std::optional<std::string>, "class">, F<std::optional<std::string>, "text">, F<bool, "gone">, F<uint64_t, "timeout_ms">), (F<bool, "met">, F<std::vector<WindowNode>, "nodes">)) \
  X(WaitLog, 156, "control.wait_log", Worker, (F<std::string, "text">, F<uint64_t, "since">, F<uint64_t, "timeout_ms">), (F<bool, "met">, F<std::vector<LogEntry>, "entries">)) \
  X(WaitIdle, 157, "control.wait_idle", Worker, (F<uint64_t, "timeout_ms">), (F<bool, "met">, F<std::vector<uint32_t>, "busy">)) \
  X(ScreenType, 169, "control.type", Worker, (F<std::u16string, "text">), (F<bool, "done">, F<std::string, "why">)) \
  X(SurfPublish, 170, "surfaces.publish", Quick, (F<uint32_t, "pid">, F<std::string, "name">, F<int32_t, "width">, F<int32_t, "height">), (F<bool, "ok">)) \
  X(SurfDamage, 171, "surfaces.damage", Quick, (F<uint32_t, "pid">), (F<bool, "ok">)) \
  X(SurfWithdraw, 172, "surfaces.withdraw", Quick, (F<uint32_t, "pid">), ()) \
  X(SurfGet, 173, "surfaces.surface", Quick, (F<uint32_t, "pid">), (F<std::optional<SurfaceInfo>, "surface">)) \
  X(SurfList, 174, "surfaces.surfaces", Quick, (), (F<std::vector<SurfaceInfo>, "surfaces">)) \
  X(SurfChanges, 175, "surfaces.changes", Quick, (), (F<uint64_t, "changes">)) \
  X(ClipOpen, 240, "clipboard.open", Quick, (F<uint32_t, "pid">, F<uint64_t, "window">), (F<bool, "ok">)) \
  X(ClipClose, 241, "clipboard.close", Quick, (F<uint32_t, "pid">), (F<bool, "ok">)) \
  X(ClipEmpty, 242, "clipboard.empty", Quick, (F<uint32_t, "pid">), (F<bool, "ok">)) \
  X(ClipSet, 243, "clipboard.set", Quick, (F<uint32_t, "pid">, F<uint32_t, "format">, F<Bytes, "data">), (F<bool, "ok">)) \
  X(ClipGet, 244, "clipboard.get", Quick, (F<uint32_t, "pid">, F<uint32_t, "format">), (F<std::optional<Bytes>, "data">)) \
  X(ClipFormats, 245, "clipboard.formats", Quick, (), (F<std::vector<uint32_t>, "formats">)) \
  X(ClipOwner, 246, "clipboard.owner", Quick, (), (F<uint64_t, "window">)) \
  X(PushPost, 180, "push.post", Push, (F<uint64_t, "hwnd">, F<uint32_t, "msg">, F<uint64_t, "wparam">, F<int64_t, "lparam">), ()) \
  X(PushSend, 181, "push.send", Push, (F<uint64_t, "token">, F<uint64_t, "hwnd">, F<uint32_t, "msg">, F<uint64_t, "wparam">, F<int64_t, "lparam">), ()) \
  X(PushBroadcast, 182, "push.broadcast", Push, (F<uint32_t, "msg">, F<uint64_t, "wparam">, F<int64_t, "lparam">), ()) \
  X(PushForeground, 183, "push.foreground", Push, (F<uint64_t, "hwnd">), ()) \
  X(PushTree, 184, "push.tree", Push, (F<uint64_t, "token">, F<bool, "with_states">), ()) \
  X(PushTick, 185, "push.tick", Push, (F<uint64_t, "now">), ()) \
  X(PushInput, 186, "push.input", Push, (F<InputEvent, "event">), ()) \
  X(PushBackground, 187, "push.background", Push, (F<uint64_t, "to">), ()) \
  X(PushIdle, 188, "push.idle", Push, (F<uint64_t, "token">), ()) \
  X(PushAnswer, 190, "push.answer", Notice, (F<uint64_t, "token">, F<bool, "ok">, F<int64_t, "result">, F<std::vector<WindowNode>, "nodes">), ())

// The values are the numbers sent on the socket, so a number already in use must keep its meaning.
// They need not ascend or be without gaps: WaitWindow is 155 and stands after ScreenShot, 168.
// They must be unique, though, and the compiler sees to it: two rows with one number would give
// method_name() a repeated case label and Call a repeated specialisation. Being a scoped enum, it
// can have an enumerator StreamOpen beside the record type StreamOpen.
enum class Method : uint16_t {
// Takes the first two columns and lets the dots swallow the rest. A row's field lists each count
// as one macro argument, because the commas inside them are shielded by the outer parentheses; a
// list written without those would be split and shift the columns.
#define CE_WIRE_ENUM(name, number, ...) name = number,
  // Becomes Hello = 1, ClockNow = 10, and so on; the comma after the last row is allowed in an
  // enum.
  CE_WIRE_METHODS(CE_WIRE_ENUM)
#undef CE_WIRE_ENUM
};

// The declaration of one method: Call<M>::serving, Call<M>::Args, Call<M>::Results.
template <Method M>
struct Call;

// Takes the parentheses off a field list. Written before an argument that is itself in
// parentheses, it becomes a macro call: CE_WIRE_LIST (F<bool, "ok">) leaves F<bool, "ok">, and
// CE_WIRE_LIST () leaves nothing, which makes Fields<>.
#define CE_WIRE_LIST(...) __VA_ARGS__
// For the row RegQuery this writes Call<Method::RegQuery> with serving = Serving::Quick, Args =
// Fields<F<KeyId, "key">, F<std::u16string, "name">> and Results = Fields<F<int32_t, "rc">,
// F<uint32_t, "type">, F<Bytes, "data">>. The general Call is declared but has no body, so using
// it with a Method value that has no row stops the build instead of yielding an empty description.
#define CE_WIRE_CALL(method, number, text, how, args, results) \
  template <>                                                    \
  struct Call<Method::method> {                                  \
    static constexpr Serving serving = Serving::how;             \
    using Args = Fields<CE_WIRE_LIST args>;                      \
    using Results = Fields<CE_WIRE_LIST results>;                \
  };
// Has to come after both Method and the declaration of Call, which every specialisation names.
// Naming Fields<...> does not yet build its tuple, so a type used in a row need only be declared
// here; it must be complete where Values is put to use.
CE_WIRE_METHODS(CE_WIRE_CALL)
#undef CE_WIRE_CALL
#undef CE_WIRE_LIST

// The method's name ("registry.query_value"), or nullptr for a number that names none.
const char* method_name(uint16_t method);
// How it is served; nothing for a number that names none.
std::optional<Serving> serving_of(uint16_t method);

// What a connection is for, as its hello says.
enum class Role : uint8_t {
  // Loop::take makes an exception for this role. Other connections are not read while a reply to
  // them is still unsent, but a channel is read on regardless: if its notices waited behind unread
  // pushes, the device could be waiting for an answer that it refuses to read.
  Channel = 0,     // a handset process's channel: the device pushes on it; opened first
  // One connection per thread matters because a busy connection is not read: a thread held in a
  // Wait would otherwise keep back the calls of the process's other threads.
  Thread = 1,      // calls of one thread of a handset process
  Controller = 2,  // the control command and tools: calls only, takes no part in the clock
};

// Hello carries a version as the first field in both directions, so that the two ends can compare.
// Adding, removing or reordering fields in a row, or members in a Layout, changes the bytes of a
// message but not its method number, so the number alone does not show that two ends disagree.
// Such a change calls for a new value here.
inline constexpr uint32_t kProtocolVersion = 4;

// Answers that the device counts as handed to a process for the clock's idle accounting, as it
// counts its pushes: the waits. Both ends must agree on this.
inline bool counts_for_clock(uint16_t method) { return serving_of(method) == Serving::Wait; }

}  // namespace ce::device::wire
