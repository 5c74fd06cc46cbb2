// SPDX-License-Identifier: MIT
#include "running_program.h"

#include "qt_settings.h"

#include <utility>

// Builds the app inside root, then settles Qt's settings before showing it.
RunningProgram::RunningProgram(FileImportApp::FileAsker ask) : app(root, std::move(ask))
{
    keep_no_qt_settings();
    root.show();
}
