// SPDX-License-Identifier: MIT
#include "own_display_servers.h"

#include "child_run.h"

#include <QDeadlineTimer>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

OwnDisplayServers::OwnDisplayServers() = default;

OwnDisplayServers::~OwnDisplayServers()
{
    for (QProcess *server : { &compositor, &x_server }) {
        server->kill();
        server->waitForFinished();
    }
}

QString OwnDisplayServers::start_x_server()
{
    // Xvfb picks a free display number itself and writes it once it accepts clients.
    x_server.start(u"Xvfb"_s,
        { u"-displayfd"_s, u"1"_s, u"-nolisten"_s, u"tcp"_s, u"-screen"_s, u"0"_s,
            u"1280x1024x24"_s });
    const QByteArray number = read_until(x_server, "\n").trimmed();
    if (number.isEmpty())
        return u"Xvfb did not start: "_s + QString::fromLocal8Bit(x_server.readAllStandardError());
    x_display = u':' + QString::fromLatin1(number);
    return {};
}

QString OwnDisplayServers::start_compositor()
{
    if (!runtime_folder.isValid())
        return u"no runtime folder for the compositor"_s;
    wayland_display = u"wayland-valdremo-test"_s;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, x_display);
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime_folder.path());
    compositor.setProcessEnvironment(environment);
    compositor.setProcessChannelMode(QProcess::MergedChannels);
    compositor.start(u"weston"_s,
        { u"--backend=x11-backend.so"_s, u"--shell=kiosk-shell.so"_s, u"--no-config"_s,
            u"--idle-time=0"_s, u"--width=1024"_s, u"--height=768"_s,
            u"--socket="_s + wayland_display });
    const QString socket = runtime_folder.filePath(wayland_display);
    const QDeadlineTimer deadline(20000);
    while (!QFileInfo::exists(socket) && !deadline.hasExpired()) {
        if (compositor.waitForFinished(50))
            return u"weston ended: "_s + QString::fromLocal8Bit(compositor.readAll());
    }
    if (!QFileInfo::exists(socket))
        return u"weston made no socket: "_s + QString::fromLocal8Bit(compositor.readAll());
    return {};
}

QProcessEnvironment OwnDisplayServers::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, x_display);
    if (compositor.state() == QProcess::Running) {
        environment.insert(u"QT_QPA_PLATFORM"_s, u"wayland"_s);
        environment.insert(u"WAYLAND_DISPLAY"_s, wayland_display);
        environment.insert(u"XDG_RUNTIME_DIR"_s, runtime_folder.path());
    } else {
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    }
    return environment;
}
