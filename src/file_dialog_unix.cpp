// SPDX-License-Identifier: MIT
#include "file_dialog.h"

// Qt's dialog, which shows the desktop's own where Qt's platform theme has one (GTK's, KDE's).
FileChoice ask_for_file(QWidget &parent)
{
    return ask_with_qt_dialog(parent);
}
