// SPDX-License-Identifier: MIT
#include "running_program.h"

#include "qt_settings.h"

RunningProgram::RunningProgram() : app(root)
{
    keep_no_qt_settings();
    root.show();
}
