// SPDX-License-Identifier: MIT
#pragma once

#include "file_import_app.h"
#include "shutdown_signals.h"
#include "toolkit_session.h"

#include <QWidget>

// The program as it runs between its QApplication and its event loop: the signals that end it
// as closing its window does, Qt set up as the program needs it, and its window, shown. main,
// the benchmark and the tests' runs of the whole program all start it this way. Construct it
// right after the QApplication and keep it until the event loop has returned.
class RunningProgram
{
public:
    RunningProgram();
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;

    QWidget &window() { return root; }
    FileImportApp &file_import_app() { return app; }

private:
    const ShutdownSignals shutdown_signals;
    const ToolkitSession toolkit_session;
    QWidget root;
    FileImportApp app;
};
