// SPDX-License-Identifier: MIT
#include "own_display_servers.h"

#include "child_run.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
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

QStringList OwnDisplayServers::compositors()
{
    return { u"weston"_s, u"mutter"_s, u"kwin"_s };
}

QString OwnDisplayServers::start_x_server()
{
    // Started as the scripts start theirs; Xvfb picks a free display number itself and writes
    // it once it accepts clients.
    x_server.start(u"bash"_s,
        { u"-c"_s, u"source \"$0\" && exec_own_xvfb 1"_s,
            QString::fromUtf8(VALDREMO_OWN_XVFB_SCRIPT) });
    const QByteArray number = read_until(x_server, "\n").trimmed();
    if (number.isEmpty())
        return u"Xvfb did not start: "_s + QString::fromLocal8Bit(x_server.readAllStandardError());
    x_display = u':' + QString::fromLatin1(number);
    return {};
}

QString OwnDisplayServers::start_compositor(const QString &name)
{
    if (!runtime_folder.isValid())
        return u"no runtime folder for the compositor"_s;
    compositor_name = name;
    wayland_display = u"wayland-valdremo-test"_s;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, x_display);
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime_folder.path());
    environment.remove(u"WAYLAND_DISPLAY"_s);

    // mutter and KWin talk to the session bus at start: one of their own, which ends with them.
    if (const QString failed = session_bus.start(); !failed.isEmpty())
        return failed;
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, session_bus.address());

    QString program;
    QStringList arguments;
    if (name == u"weston"_s) {
        program = u"weston"_s;
        arguments = { u"--backend=x11-backend.so"_s, u"--shell=kiosk-shell.so"_s, u"--no-config"_s,
            u"--idle-time=0"_s, u"--width=1024"_s, u"--height=768"_s,
            u"--socket="_s + wayland_display };
    } else if (name == u"mutter"_s) {
        program = u"mutter"_s;
        arguments = { u"--wayland"_s, u"--nested"_s, u"--no-x11"_s,
            u"--wayland-display="_s + wayland_display };
        environment.insert(u"MUTTER_DEBUG_DUMMY_MODE_SPECS"_s, u"1024x768"_s);
    } else if (name == u"kwin"_s) {
        // Debian 12's kwin_wayland carries a file capability that a container may not grant; a
        // copy has none, and keeps the name by which KWin knows itself.
        const QString bin = runtime_folder.filePath(u"bin"_s);
        program = bin + u"/kwin_wayland"_s;
        if (!QFileInfo::exists(program)
            && !(QDir().mkpath(bin) && QFile::copy(u"/usr/bin/kwin_wayland"_s, program)))
            return u"could not copy /usr/bin/kwin_wayland"_s;
        arguments
            = { u"--x11-display"_s, x_display, u"--socket"_s, wayland_display, u"--no-lockscreen"_s,
                  u"--no-global-shortcuts"_s, u"--width"_s, u"1024"_s, u"--height"_s, u"768"_s };
    } else {
        return u"no such compositor: "_s + name;
    }
    compositor.setProcessEnvironment(environment);
    compositor.setProcessChannelMode(QProcess::MergedChannels);
    compositor.start(program, arguments);
    const QString socket = runtime_folder.filePath(wayland_display);
    const QDeadlineTimer deadline(30000);
    while (!QFileInfo::exists(socket) && !deadline.hasExpired()) {
        if (compositor.waitForFinished(50))
            return name + u" ended: "_s + QString::fromLocal8Bit(compositor.readAll());
    }
    if (!QFileInfo::exists(socket))
        return name + u" made no socket: "_s + QString::fromLocal8Bit(compositor.readAll());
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

QStringList OwnDisplayServers::compositor_window() const
{
    if (compositor_name == u"weston"_s)
        return { u"--class"_s, u"Weston Compositor"_s };
    // mutter and KWin name their windows only in _NET_WM_NAME, which xdotool does not read.
    return { u"--pid"_s, QString::number(compositor.processId()) };
}

QStringList OwnDisplayServers::resting_pointer() const
{
    // weston's kiosk shell covers its whole output with the window: the pointer stays outside
    // it. mutter and KWin take keyboard input only while the pointer is over their own window:
    // it rests in its far corner, where they place no window of the size of this program's.
    if (compositor_name == u"weston"_s)
        return { u"1279"_s, u"1023"_s };
    return { u"1020"_s, u"764"_s };
}
