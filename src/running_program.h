// SPDX-License-Identifier: MIT
#pragma once

#include "desktop_colours.h"
#include "file_import_app.h"
#include "french_catalogue.h"
#include "shutdown_signals.h"

#include <QWidget>

// The program as it runs between its QApplication and its event loop: the signals that end it
// as closing its window does, Qt's texts in French, nothing of Qt's settings kept, light or dark
// as the desktop says, and its window, shown. main, the benchmark and the tests all start it
// this way; only the tests and the benchmark put something of their own in place of the
// open-file dialog. Construct it right after the QApplication, before which they call
// start_no_session_bus (session_bus.h), and keep it until the event loop has returned.
class RunningProgram
{
public:
    explicit RunningProgram(FileImportApp::FileAsker ask = ask_for_file);
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;

    QWidget &window() { return root; }
    FileImportApp &file_import_app() { return app; }
    const DesktopColours &desktop_colours() const { return colours; }

private:
    const ShutdownSignals shutdown_signals;
    const FrenchCatalogue french_catalogue;
    const DesktopColours colours;
    QWidget root;
    FileImportApp app;
};
