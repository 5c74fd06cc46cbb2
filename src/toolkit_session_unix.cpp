// SPDX-License-Identifier: MIT
#include "desktop_colour_scheme.h"
#include "toolkit_session.h"

#include <QCoreApplication>
#include <QSettings>

void ToolkitSession::keep_settings_for_this_run()
{
    // Qt's file dialog saves its last folder and history in the settings that all Qt programs
    // share, and the next run's dialog would start there. They are files here: this program's go
    // under a path that no one can create, so Qt reads nothing and writes nothing, however the
    // program ends, and the user's own settings stay as they were. Within the run, Qt still
    // remembers the last folder the dialog showed.
    const QString nowhere = QStringLiteral("/dev/null/Valdremo");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
}

void ToolkitSession::follow_desktop_colour_scheme()
{
    // Owned here, and meanwhile among the application's children, where tests look for it.
    if (DesktopColourScheme::follows_desktop())
        colour_follower = std::make_unique<DesktopColourScheme>(
            QDBusConnection::sessionBus(), QCoreApplication::instance());
}
