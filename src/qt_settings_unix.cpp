// SPDX-License-Identifier: MIT
#include "qt_settings.h"

#include <QSettings>
#include <QString>

using namespace Qt::Literals::StringLiterals;

void keep_no_qt_settings()
{
    // The settings are files here: this program's go under a path that no one can create, so
    // Qt reads nothing and writes nothing, however the program ends, and the user's own settings
    // stay as they were. Within the run, Qt still remembers the last folder the dialog showed.
    const QString nowhere = u"/dev/null/Valdremo"_s;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
}
