// SPDX-License-Identifier: MIT
#include "desktop_colours.h"
#include "portal_colour_scheme_unix.h"

#include <QFileInfo>
#include <QString>

using namespace Qt::Literals::StringLiterals;

DesktopColours::DesktopColours()
{
    // Without a session bus there is no portal to ask, and asking would have the bus library
    // start one (through dbus-launch, where it is installed), which would outlive the program.
    const bool session_bus = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
        || QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + u"/bus"_s);
    if (PortalColourScheme::follows_desktop() && session_bus)
        scheme_follower = std::make_unique<PortalColourScheme>(QDBusConnection::sessionBus());
}

DesktopColours::~DesktopColours() = default;
