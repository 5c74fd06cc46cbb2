// SPDX-License-Identifier: MIT
#include "display_server.h"
#include "own_display_servers.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>

using namespace Qt::Literals::StringLiterals;

// What the program finds before Qt starts: a display server that answers, or what the user is
// told when none does, as Qt would otherwise abort with a core dump. The display servers are the
// test's own: an X server and a compositor that answer, and two that do not, which no other
// program can take meanwhile.
class tst_display_server : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void finds_what_qt_would_connect_to_data();
    void finds_what_qt_would_connect_to();
    void keeps_its_connection_while_it_lives();
    void the_program_says_so_and_ends_with_status_1_data();
    void the_program_says_so_and_ends_with_status_1();
    void run_sh_says_so_before_building();

private:
    // What a row names, in its expected text, by these stand-ins.
    QString named(const QString &text) const;
    void name_display_servers(const QString &wayland, const QString &x11) const;

    OwnDisplayServers servers;
    // The socket that holds an X display's TCP port without listening on it: connecting to the
    // display is refused, as for an ssh session's forwarded display once the session has gone.
    int held_port = -1;
    QString unanswered_x_display;
    const QString unanswered_wayland_display = u"wayland-gone"_s;
};

static const QString what_to_do = u" Lancez Valdremo depuis une session de bureau."_s;

void tst_display_server::initTestCase()
{
    QString failure = servers.start_x_server();
    if (failure.isEmpty())
        failure = servers.start_compositor(u"weston"_s);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    for (int display = 100; display < 200 && unanswered_x_display.isEmpty(); ++display) {
        held_port = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(held_port >= 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(6000 + display));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(held_port, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
            unanswered_x_display = u"127.0.0.1:%1"_s.arg(display);
        else
            ::close(held_port);
    }
    QVERIFY2(!unanswered_x_display.isEmpty(), "no X display port between 6100 and 6199 was free");
}

void tst_display_server::cleanupTestCase()
{
    if (!unanswered_x_display.isEmpty())
        ::close(held_port);
}

QString tst_display_server::named(const QString &text) const
{
    return QString(text)
        .replace(u"{X}"_s, unanswered_x_display)
        .replace(u"{WAYLAND}"_s, unanswered_wayland_display);
}

// Each of "answers", "gone" or empty (the variable unset).
void tst_display_server::name_display_servers(const QString &wayland, const QString &x11) const
{
    qputenv("XDG_RUNTIME_DIR", servers.runtime_folder.path().toLocal8Bit());
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("DISPLAY");
    if (wayland == u"answers"_s)
        qputenv("WAYLAND_DISPLAY", servers.wayland_display.toLocal8Bit());
    else if (wayland == u"gone"_s)
        qputenv("WAYLAND_DISPLAY", unanswered_wayland_display.toLocal8Bit());
    if (x11 == u"answers"_s)
        qputenv("DISPLAY", servers.x_display.toLocal8Bit());
    else if (x11 == u"gone"_s)
        qputenv("DISPLAY", unanswered_x_display.toLocal8Bit());
}

void tst_display_server::finds_what_qt_would_connect_to_data()
{
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("x11");
    QTest::addColumn<QByteArray>("qt_platform");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    const QString neither = u"Valdremo: aucun affichage auquel se connecter, ni DISPLAY ni "_s
                            u"WAYLAND_DISPLAY n'est défini."_s
        + what_to_do;
    const QString x_gone
        = u"Valdremo: impossible de se connecter à l'affichage « {X} » (DISPLAY)."_s + what_to_do;
    const QString wayland_gone
        = u"Valdremo: impossible de se connecter à l'affichage « {WAYLAND} » (WAYLAND_DISPLAY)."_s
        + what_to_do;
    const QStringList none;

    QTest::newRow("an X server that answers") << ""
                                              << "answers" << QByteArray() << none << "";
    QTest::newRow("a compositor that answers, no DISPLAY") << "answers"
                                                           << "" << QByteArray() << none << "";
    QTest::newRow("a compositor that answers, the X server gone")
        << "answers"
        << "gone" << QByteArray() << none << "";
    // Qt falls back to X11 when the compositor does not answer.
    QTest::newRow("an X server that answers, the compositor gone")
        << "gone"
        << "answers" << QByteArray() << none << "";

    QTest::newRow("nothing named") << ""
                                   << "" << QByteArray() << none << neither;
    QTest::newRow("an X server gone") << ""
                                      << "gone" << QByteArray() << none << x_gone;
    QTest::newRow("a compositor gone") << "gone"
                                       << "" << QByteArray() << none << wayland_gone;
    QTest::newRow("both gone") << "gone"
                               << "gone" << QByteArray() << none
                               << u"Valdremo: impossible de se connecter à l'affichage "_s
                                  u"« {WAYLAND} » (WAYLAND_DISPLAY) ni à l'affichage « {X} » "_s
                                  u"(DISPLAY)."_s
            + what_to_do;

    // Where Qt is asked for a platform, only that one counts.
    QTest::newRow("Qt asked for X11, only a compositor")
        << "answers"
        << "" << QByteArray("xcb") << none
        << u"Valdremo: aucun affichage auquel se connecter, DISPLAY n'est pas défini."_s
            + what_to_do;
    QTest::newRow("Qt asked for Wayland, only an X server")
        << ""
        << "answers" << QByteArray("wayland") << none
        << u"Valdremo: aucun affichage auquel se connecter, WAYLAND_DISPLAY n'est pas défini."_s
            + what_to_do;
    QTest::newRow("Qt asked for X11 with an option, an X server gone")
        << ""
        << "gone" << QByteArray("xcb:nograb") << none << x_gone;
    QTest::newRow("Qt asked for Wayland then X11, an X server that answers")
        << ""
        << "answers" << QByteArray("wayland;xcb") << none << "";
    QTest::newRow("Qt asked for offscreen, nothing named")
        << ""
        << "" << QByteArray("offscreen") << none << "";
    QTest::newRow("Qt asked for Wayland then offscreen, nothing named")
        << ""
        << "" << QByteArray("wayland;offscreen") << none << "";
    QTest::newRow("-platform offscreen, nothing named")
        << ""
        << "" << QByteArray() << QStringList { u"-platform"_s, u"offscreen"_s } << "";
    QTest::newRow("-platform xcb over QT_QPA_PLATFORM=offscreen, nothing named")
        << ""
        << "" << QByteArray("offscreen") << QStringList { u"-platform"_s, u"xcb"_s }
        << u"Valdremo: aucun affichage auquel se connecter, DISPLAY n'est pas défini."_s
            + what_to_do;
}

void tst_display_server::finds_what_qt_would_connect_to()
{
    QFETCH(QString, wayland);
    QFETCH(QString, x11);
    QFETCH(QByteArray, qt_platform);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    name_display_servers(wayland, x11);
    if (qt_platform.isEmpty())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", qt_platform);
    QList<QByteArray> argument_bytes { "Valdremo" };
    for (const QString &argument : arguments)
        argument_bytes << argument.toLocal8Bit();
    std::vector<const char *> argv;
    for (const QByteArray &argument : argument_bytes)
        argv.push_back(argument.constData());

    QCOMPARE(DisplayServerCheck(int(argv.size()), argv.data()).missing(), named(expected));
}

namespace {

xcb_atom_t mark_atom(xcb_connection_t *connection)
{
    const char name[] = "VALDREMO_TEST_MARK";
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

xcb_window_t root_window(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// Whether the root window still carries the mark, which the X server's reset would clear.
bool root_is_marked(xcb_connection_t *connection)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection,
        xcb_get_property(
            connection, 0, root_window(connection), mark_atom(connection), XCB_ATOM_STRING, 0, 16),
        nullptr);
    const bool marked = reply && xcb_get_property_value_length(reply) > 0;
    std::free(reply);
    return marked;
}

} // namespace

// An X server with no other client resets itself when its last client leaves, and refuses new
// clients while it does: Qt's connection, made right after the check's, would meet that. So the
// check's connection stays while the check lives, and the server keeps its state meanwhile.
void tst_display_server::keeps_its_connection_while_it_lives()
{
    OwnDisplayServers alone;
    const QString failure = alone.start_x_server();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    name_display_servers({}, {});
    qputenv("DISPLAY", alone.x_display.toLocal8Bit());
    qunsetenv("QT_QPA_PLATFORM");
    const char *argv[] = { "Valdremo" };

    xcb_connection_t *marker = xcb_connect(nullptr, nullptr);
    QVERIFY(xcb_connection_has_error(marker) == 0);
    const char mark[] = "here";
    xcb_change_property(marker, XCB_PROP_MODE_REPLACE, root_window(marker), mark_atom(marker),
        XCB_ATOM_STRING, 8, uint32_t(std::strlen(mark)), mark);
    QVERIFY(root_is_marked(marker));
    {
        const DisplayServerCheck check(1, argv);
        QCOMPARE(check.missing(), QString());
        // The check's connection is now the server's only client; had it left, the server
        // would reset once the marker is gone, as soon as it reads that.
        xcb_disconnect(marker);
        QTest::qWait(500);
        xcb_connection_t *later = xcb_connect(nullptr, nullptr);
        QVERIFY(xcb_connection_has_error(later) == 0);
        const bool marked = root_is_marked(later);
        xcb_disconnect(later);
        QVERIFY2(marked, "the X server reset while the check lived");
    }
}

void tst_display_server::the_program_says_so_and_ends_with_status_1_data()
{
    QTest::addColumn<QString>("x11");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing named") << ""
                                   << u"Valdremo: aucun affichage auquel se connecter, ni "_s
                                      u"DISPLAY ni WAYLAND_DISPLAY n'est défini."_s
            + what_to_do;
    QTest::newRow("an X server gone")
        << "gone"
        << u"Valdremo: impossible de se connecter à l'affichage « {X} » (DISPLAY)."_s + what_to_do;
}

// The environment of a program started from a session that names no display server, or only
// the ones that a row names.
static QProcessEnvironment without_display_servers()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &variable :
        { u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s, u"XDG_SESSION_TYPE"_s })
        environment.remove(variable);
    return environment;
}

void tst_display_server::the_program_says_so_and_ends_with_status_1()
{
    QFETCH(QString, x11);
    QFETCH(QString, expected);

    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment environment = without_display_servers();
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    if (x11 == u"gone"_s)
        environment.insert(u"DISPLAY"_s, unanswered_x_display);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QString::fromUtf8(VALDREMO_EXECUTABLE), {});
    QVERIFY2(program.waitForFinished(30000), "the program did not end");

    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()), named(expected) + u'\n');
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

void tst_display_server::run_sh_says_so_before_building()
{
    const QString message = u"Valdremo: aucun affichage auquel se connecter, ni DISPLAY ni "_s
                            u"WAYLAND_DISPLAY n'est défini."_s
        + what_to_do + u'\n';
    QProcess script;
    script.setProcessEnvironment(without_display_servers());
    script.start(u"bash"_s, { QString::fromUtf8(VALDREMO_RUN_SCRIPT) });
    QVERIFY2(script.waitForFinished(30000), "scripts/run.sh did not end");

    QCOMPARE(script.exitStatus(), QProcess::NormalExit);
    QCOMPARE(script.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(script.readAllStandardError()), message);
    // Installing and building would have said so on the standard output.
    QCOMPARE(script.readAllStandardOutput(), QByteArray());
}

QTEST_GUILESS_MAIN(tst_display_server)
#include "tst_display_server.moc"
