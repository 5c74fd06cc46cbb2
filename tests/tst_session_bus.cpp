// SPDX-License-Identifier: MIT
#include "session_bus.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// What the program leaves of the session's bus before Qt starts: a bus that the session has, by
// its address or by the socket of a per-user bus, stays the one that Qt and GLib use; without
// one, the D-Bus library is given an address that starts nothing.
class tst_session_bus : public QObject
{
    Q_OBJECT

private slots:
    void keeps_the_sessions_bus_data();
    void keeps_the_sessions_bus();
};

enum class AtBus { nothing, socket, file };

void tst_session_bus::keeps_the_sessions_bus_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<AtBus>("at_bus");
    QTest::addColumn<QByteArray>("address_after");

    const QByteArray unset;
    const QByteArray session_address = "unix:path=/run/user/1000/bus";
    QTest::newRow("the session's address") << session_address << AtBus::nothing << session_address;
    QTest::newRow("the session's address and a per-user bus")
        << session_address << AtBus::socket << session_address;
    // The D-Bus library finds that socket itself.
    QTest::newRow("a per-user bus's socket") << unset << AtBus::socket << unset;
    QTest::newRow("no bus") << unset << AtBus::nothing << QByteArray("disabled:");
    QTest::newRow("a file that is no socket where the bus would be")
        << unset << AtBus::file << QByteArray("disabled:");
    QTest::newRow("an empty address")
        << QByteArray("") << AtBus::nothing << QByteArray("disabled:");
}

void tst_session_bus::keeps_the_sessions_bus()
{
    QFETCH(QByteArray, address);
    QFETCH(AtBus, at_bus);
    QFETCH(QByteArray, address_after);

    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QString bus_path = runtime.filePath(u"bus"_s);
    int listening = -1;
    if (at_bus == AtBus::socket) {
        listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(listening >= 0);
        sockaddr_un where {};
        where.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(bus_path);
        QVERIFY(size_t(path.size()) < sizeof where.sun_path);
        std::memcpy(where.sun_path, path.constData(), size_t(path.size()));
        QVERIFY(::bind(listening, reinterpret_cast<sockaddr *>(&where), sizeof where) == 0);
        QVERIFY(::listen(listening, 1) == 0);
    } else if (at_bus == AtBus::file) {
        QFile file(bus_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    if (address.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    start_no_session_bus();

    if (listening >= 0)
        ::close(listening);
    QCOMPARE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), !address_after.isNull());
    QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), address_after);
}

QTEST_GUILESS_MAIN(tst_session_bus)
#include "tst_session_bus.moc"
