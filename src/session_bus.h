// SPDX-License-Identifier: MIT
#pragma once

// Where the session has no bus, the D-Bus library (Qt's, and GLib's under GTK's dialogs) would
// start one of its own through dbus-launch: it writes the bus's address into the user's home,
// and the bus outlives the program until the X server ends. This keeps it from doing so; where
// the session has a bus, nothing changes. Call it before the QApplication exists, before
// anything asks for the bus.
void start_no_session_bus();
