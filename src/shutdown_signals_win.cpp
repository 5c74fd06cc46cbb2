// SPDX-License-Identifier: MIT
#include "shutdown_signals.h"

#include <QSocketNotifier>

// Windows asks a program to end through its window messages (WM_CLOSE, WM_ENDSESSION), which Qt
// turns into the window's closing: there is no signal to watch.
ShutdownSignals::ShutdownSignals() = default;

ShutdownSignals::~ShutdownSignals() = default;
