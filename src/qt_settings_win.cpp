// SPDX-License-Identifier: MIT
#include "qt_settings.h"

void keep_no_qt_settings()
{
    // Windows' own file dialog, which the program opens there, keeps nothing in Qt's settings,
    // and the program reads none: there is nothing to move.
}
