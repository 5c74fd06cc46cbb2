// SPDX-License-Identifier: MIT
#include "desktop_colour_scheme.h"
#include "toolkit_session.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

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
    // Without a session bus there is no portal to ask, and asking would have the bus library
    // start one (through dbus-launch, where it is installed), which would outlive the program.
    const bool session_bus = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
        || QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + u"/bus"_s);
    if (!DesktopColourScheme::follows_desktop() || !session_bus)
        return;
    // Owned here, and meanwhile among the application's children, where tests look for it.
    colour_follower = std::make_unique<DesktopColourScheme>(
        QDBusConnection::sessionBus(), QCoreApplication::instance());
}
