// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Qt cannot show a window without a display server to connect to, and then aborts with a core
// dump, as a program started over ssh without X forwarding meets it. This asks first, the way Qt
// will: what the user is told when no display server answers, with what to do about it; empty
// when one does, or when Qt is asked for a platform that needs none (offscreen, vnc). Call it
// with main's arguments before the QApplication exists.
QString missing_display_server(int argc, const char *const *argv);
