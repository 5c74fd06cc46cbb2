// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QString>

// A session bus of a test's own, with none of the machine's services (session-bus.conf), which
// ends with the object.
class OwnSessionBus
{
public:
    OwnSessionBus() = default;
    ~OwnSessionBus();
    OwnSessionBus(const OwnSessionBus &) = delete;
    OwnSessionBus &operator=(const OwnSessionBus &) = delete;

    // What went wrong, or empty once the bus accepts clients.
    QString start();
    // Where its clients connect, for DBUS_SESSION_BUS_ADDRESS; empty until it started.
    QString address() const;

private:
    QProcess daemon;
    QString bus_address;
};
