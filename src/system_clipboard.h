// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

// Puts text alone on the system clipboard, in place of all that it held, for the window of
// owner. Returns the description of the failure, or empty once the clipboard holds the text.
QString put_on_system_clipboard(QWidget &owner, const QString &text);
