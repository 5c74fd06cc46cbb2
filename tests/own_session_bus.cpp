// SPDX-License-Identifier: MIT
#include "own_session_bus.h"

#include "child_run.h"

using namespace Qt::Literals::StringLiterals;

// Runs a dbus-daemon as a child process that lives no longer than its owner: start() launches it
// and keeps the address it prints, and the destructor asks it to terminate, then kills it if ten
// seconds pass.
OwnSessionBus::~OwnSessionBus()
{
    if (daemon.state() == QProcess::NotRunning)
        return;
    daemon.terminate();
    if (!daemon.waitForFinished(10000)) {
        daemon.kill();
        daemon.waitForFinished();
    }
}

QString OwnSessionBus::start()
{
    daemon.start(u"dbus-daemon"_s,
        { u"--config-file="_s + QString::fromUtf8(VALDREMO_SESSION_BUS_CONFIG), u"--nofork"_s,
            u"--nopidfile"_s, u"--print-address=1"_s });
    // The address comes on standard output, so an empty one means failure, and standard error
    // tells why.
    bus_address = QString::fromLatin1(read_until(daemon, "\n").trimmed());
    if (bus_address.isEmpty())
        return u"dbus-daemon did not start: "_s
            + QString::fromLocal8Bit(daemon.readAllStandardError());
    return {};
}

QString OwnSessionBus::address() const
{
    return bus_address;
}
