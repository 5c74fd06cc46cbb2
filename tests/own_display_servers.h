// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// An X server of a test's own (Xvfb, on a display number that no other server holds) and, on
// it, a Wayland compositor of its own (weston's X11 backend with its kiosk shell, which shows
// each window full screen at the output's top left), with a runtime folder of its own. A test
// can end either one; both end with it.
class OwnDisplayServers
{
public:
    OwnDisplayServers();
    ~OwnDisplayServers();
    OwnDisplayServers(const OwnDisplayServers &) = delete;
    OwnDisplayServers &operator=(const OwnDisplayServers &) = delete;

    // Each returns what went wrong, or empty once the server accepts clients.
    QString start_x_server();
    QString start_compositor();

    // The environment of a program run on them: on the compositor once it runs, else on the X
    // server.
    QProcessEnvironment environment() const;

    QProcess x_server;
    QProcess compositor;
    QString x_display; // ":N"
    QString wayland_display;
    QTemporaryDir runtime_folder;
};
