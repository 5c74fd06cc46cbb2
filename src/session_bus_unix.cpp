// SPDX-License-Identifier: MIT
#include "session_bus.h"

#include <QByteArray>
#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where the D-Bus library looks for the session's bus before it starts one: the address that the
// session gives, else the socket that a per-user bus (systemd's, or the desktop's) listens on.
bool session_has_bus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return false;
    const QByteArray socket = qgetenv("XDG_RUNTIME_DIR") + "/bus";
    struct stat found = {};
    return ::stat(socket.constData(), &found) == 0 && S_ISSOCK(found.st_mode)
        && found.st_uid == ::getuid();
}

} // namespace

void start_no_session_bus()
{
    // An address with a transport that no library knows: libdbus and GLib both give up on it at
    // once, quietly, without looking anything up or starting anything, and to anyone who reads
    // the program's environment it says that the bus was turned off, not misconfigured.
    if (!session_has_bus())
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}
