// SPDX-License-Identifier: MIT
#include "running_program.h"

RunningProgram::RunningProgram() : app(root)
{
    root.show();
}
