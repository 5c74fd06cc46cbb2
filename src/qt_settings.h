// SPDX-License-Identifier: MIT
#pragma once

// Nothing of Qt's settings is read or kept from one run to the next: Qt's file dialog would
// otherwise save its last folder and history where all Qt programs share them, and the next
// run's dialog would start there. Call it before the first dialog.
void keep_no_qt_settings();
