// SPDX-License-Identifier: MIT
#include "running_program.h"

#include "qt_settings.h"

// Settles Qt's settings before showing the window that app has filled.
RunningProgram::RunningProgram() : app(root)
{
    keep_qt_settings_for_this_run();
    root.show();
}
