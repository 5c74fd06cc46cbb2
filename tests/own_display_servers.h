// SPDX-License-Identifier: MIT
#pragma once

#include "own_session_bus.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// An X server of a test's own (Xvfb, on a display number that no other server holds) and, on
// it, a Wayland compositor of its own in a window of the X server, with a runtime folder and a
// session bus of its own: weston (X11 backend, kiosk shell: each window full screen at the
// output's top left), GNOME's mutter (nested) or KDE's KWin (X11 backend). A test can end
// either server; all end with it.
class OwnDisplayServers
{
public:
    OwnDisplayServers();
    ~OwnDisplayServers();
    OwnDisplayServers(const OwnDisplayServers &) = delete;
    OwnDisplayServers &operator=(const OwnDisplayServers &) = delete;

    // The compositors that start_compositor knows: "weston", "mutter", "kwin".
    static QStringList compositors();

    // Each returns what went wrong, or empty once the server accepts clients.
    QString start_x_server();
    QString start_compositor(const QString &name);

    // The environment of a program run on them: on the compositor once it runs, else on the X
    // server.
    QProcessEnvironment environment() const;
    // What finds the compositor's own window on the X server, for xdotool search.
    QStringList compositor_window() const;
    // Where the X pointer rests while a test gives input, "X Y": where no window of the
    // compositor's clients is, so that the pointer gives them none.
    QStringList resting_pointer() const;

    QProcess x_server;
    OwnSessionBus session_bus;
    QProcess compositor;
    QString compositor_name;
    QString x_display; // ":N"
    QString wayland_display;
    QTemporaryDir runtime_folder;
};
