// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

class QSocketNotifier;

// A logout or a shutdown sends SIGTERM or SIGHUP, Ctrl+C in a terminal SIGINT: the program then
// ends as when its window is closed, through the event loop and with status 0, open dialogs
// included. The signal handler only notes the signal; the event loop does the rest. Windows ends
// a program through its window messages, which Qt already answers. Construct it right after the
// QApplication and keep it until the event loop has returned.
class ShutdownSignals
{
public:
    ShutdownSignals();
    ~ShutdownSignals();
    ShutdownSignals(const ShutdownSignals &) = delete;
    ShutdownSignals &operator=(const ShutdownSignals &) = delete;

private:
    std::unique_ptr<QSocketNotifier> signal_noted;
};
