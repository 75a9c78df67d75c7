// The screen surface of a process on a served device: before the process first paints, its
// surface moves into shared memory and is published in the device's surface table (again when
// a rotation resized it); after it painted, the damage is reported, at most once each time a
// thread of the process runs out of messages. A process with a private device does the same
// when it shows its screen in a desktop window (desktop_window.h), which opens once the surface
// is first published; otherwise it does nothing.
#pragma once

namespace ce::gwes {

// Called before a DC on the screen surface is handed out.
void prepare_served_screen();
// Called when a screen DC is released.
void note_screen_painted();
// Whether painting happened since the last report (cheap: no device call).
bool screen_damage_pending();
// Reports the damage to the device; call without the window manager's lock held.
void report_screen_damage();

}  // namespace ce::gwes
