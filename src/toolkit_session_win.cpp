// SPDX-License-Identifier: MIT
#include "toolkit_session.h"

void ToolkitSession::keep_settings_for_this_run()
{
    // Windows' own file dialog, which the program opens there, keeps nothing in Qt's settings,
    // and the program reads none: there is nothing to move.
}

void ToolkitSession::follow_desktop_colour_scheme()
{
    // Qt follows Windows' light or dark mode for apps itself.
}
