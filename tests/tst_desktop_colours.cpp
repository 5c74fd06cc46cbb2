// SPDX-License-Identifier: MIT
#include "child_run.h"
#include "fixture_files.h"
#include "open_window.h"
#include "own_session_bus.h"
#include "portal_colour_scheme_unix.h"
#include "text_contrast.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// Light or dark as the desktop says, on an X server of the test's own, with a session bus of its
// own where a child run of this test plays the desktop's settings portal: the window's colours
// and how well each text stands out, as the program starts on GNOME and on KDE, and after the
// desktop changes its preference. Each window is a child run too, started as a desktop starts a
// program.
class tst_desktop_colours : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void follows_the_desktop_where_qt_does_not_data();
    void follows_the_desktop_where_qt_does_not();

private:
    OwnSessionBus session_bus;
};

// The settings portal and the windows that the test starts, each a process of its own.
class tst_desktop_colours_child_runs : public QObject
{
    Q_OBJECT

private slots:
    void serve_portal();
    void report_colours();
};

namespace {

const QString portal_service = u"org.freedesktop.portal.Desktop"_s;
const QString portal_path = u"/org/freedesktop/portal/desktop"_s;
const QString settings_interface = u"org.freedesktop.portal.Settings"_s;
// The test's own connection to its session bus.
const QString bus_name = u"tst_desktop_colours"_s;

// The colour scheme setting: 0 no preference, 1 dark, 2 light.
enum Scheme { no_portal = -1, no_preference = 0, dark = 1, light = 2 };

// A window colour and the other colours of a KDE colour scheme of the test's own.
struct KdeColours
{
    const char *window;
    const char *view;
    const char *text;
};
const KdeColours kde_dark { "35,38,41", "24,26,28", "240,240,240" };
const KdeColours kde_light { "236,236,236", "255,255,255", "30,30,30" };
const KdeColours *const no_kde = nullptr;

bool write_kdeglobals(const QString &folder, const KdeColours &colours)
{
    QFile file(folder + u"/kdeglobals"_s);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const char *group : { "Window", "View", "Button", "Tooltip" }) {
        const char *background = qstrcmp(group, "View") == 0 ? colours.view : colours.window;
        file.write(QByteArray("[Colors:") + group + "]\nBackgroundNormal=" + background
            + "\nBackgroundAlternate=" + background + "\nForegroundNormal=" + colours.text
            + "\nForegroundInactive=" + colours.text + "\nForegroundLink=0,87,174"
            + "\nForegroundVisited=69,40,134\n\n");
    }
    file.write("[Colors:Selection]\nBackgroundNormal=61,120,180\nForegroundNormal=255,255,255\n");
    return file.error() == QFileDevice::NoError;
}

QColor colour_of(const char *kde_colour)
{
    const QList<QByteArray> parts = QByteArray(kde_colour).split(',');
    return QColor(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
}

// The settings portal's Settings interface as a desktop's portal serves it, with only the
// colour scheme set. An older portal knows Read alone, whose value is wrapped once more.
class SettingsPortal : public QDBusVirtualObject
{
public:
    SettingsPortal(uint scheme, bool knows_read_one)
        : scheme(scheme), knows_read_one(knows_read_one)
    { }

    void change_scheme(uint new_scheme, const QDBusConnection &bus)
    {
        scheme = new_scheme;
        QDBusMessage signal
            = QDBusMessage::createSignal(portal_path, settings_interface, u"SettingChanged"_s);
        signal << u"org.freedesktop.appearance"_s << u"color-scheme"_s
               << QVariant::fromValue(QDBusVariant(scheme));
        bus.send(signal);
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &bus) override
    {
        const QString method = message.member();
        if (message.interface() != settings_interface
            || (method != u"Read"_s && method != u"ReadOne"_s))
            return false;
        const QList<QVariant> arguments = message.arguments();
        if (method == u"ReadOne"_s && !knows_read_one) {
            bus.send(message.createErrorReply(QDBusError::UnknownMethod, u"No ReadOne here"_s));
        } else if (arguments.size() != 2 || arguments[0] != u"org.freedesktop.appearance"_s
            || arguments[1] != u"color-scheme"_s) {
            bus.send(message.createErrorReply(
                u"org.freedesktop.portal.Error.NotFound"_s, u"Requested setting not found"_s));
        } else {
            QVariant value = QVariant::fromValue(QDBusVariant(scheme));
            if (method == u"Read"_s)
                value = QVariant::fromValue(QDBusVariant(value));
            bus.send(message.createReply(value));
        }
        return true;
    }

    QString introspect(const QString &) const override { return {}; }

private:
    uint scheme;
    bool knows_read_one;
};

} // namespace

void tst_desktop_colours::initTestCase()
{
    const QString failed = session_bus.start();
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY(QDBusConnection::connectToBus(session_bus.address(), bus_name).isConnected());
}

void tst_desktop_colours::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(bus_name);
}

void tst_desktop_colours::follows_the_desktop_where_qt_does_not_data()
{
    // Qt picks its platform theme from the desktop: on GNOME its GTK theme, which Debian installs
    // with Qt, and on KDE its KDE theme; or the user names one.
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("theme_named");
    QTest::addColumn<int>("scheme");
    QTest::addColumn<bool>("knows_read_one");
    QTest::addColumn<const KdeColours *>("kde_colours");
    QTest::addColumn<int>("later_scheme");

    const QString gnome = u"GNOME"_s;
    const QString kde = u"KDE"_s;
    const QString none;
    QTest::newRow("GNOME, dark") << gnome << none << int(dark) << true << no_kde << -1;
    QTest::newRow("GNOME, light") << gnome << none << int(light) << true << no_kde << -1;
    QTest::newRow("GNOME, no preference")
        << gnome << none << int(no_preference) << true << no_kde << -1;
    QTest::newRow("GNOME, no portal running")
        << gnome << none << int(no_portal) << true << no_kde << -1;
    QTest::newRow("GNOME, dark, an older portal that knows Read alone")
        << gnome << none << int(dark) << false << no_kde << -1;
    QTest::newRow("GNOME, light, then dark while the window is open")
        << gnome << none << int(light) << true << no_kde << int(dark);
    QTest::newRow("GNOME, dark, then no preference while the window is open")
        << gnome << none << int(dark) << true << no_kde << int(no_preference);
    QTest::newRow("GNOME, dark, a theme the user named")
        << gnome << u"gtk3"_s << int(dark) << true << no_kde << -1;
    QTest::newRow("KDE, a dark colour scheme")
        << kde << none << int(dark) << true << &kde_dark << -1;
    QTest::newRow("KDE, a light colour scheme")
        << kde << none << int(light) << true << &kde_light << -1;
}

void tst_desktop_colours::follows_the_desktop_where_qt_does_not()
{
    QFETCH(QString, desktop);
    QFETCH(QString, theme_named);
    QFETCH(int, scheme);
    QFETCH(bool, knows_read_one);
    QFETCH(const KdeColours *, kde_colours);
    QFETCH(int, later_scheme);

    QTemporaryDir config_home;
    QVERIFY(config_home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, session_bus.address());
    environment.insert(u"XDG_CONFIG_HOME"_s, config_home.path());
    environment.insert(u"XDG_CURRENT_DESKTOP"_s, desktop);
    for (const char *variable : { "QT_STYLE_OVERRIDE", "KDE_SESSION_VERSION", "KDE_FULL_SESSION",
             "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID" })
        environment.remove(QLatin1StringView(variable));
    if (kde_colours) {
        environment.insert(u"KDE_SESSION_VERSION"_s, u"6"_s);
        environment.insert(u"KDE_FULL_SESSION"_s, u"true"_s);
        QVERIFY(write_kdeglobals(config_home.path(), *kde_colours));
    }
    if (!theme_named.isEmpty())
        environment.insert(u"QT_QPA_PLATFORMTHEME"_s, theme_named);

    QProcess portal;
    if (scheme != no_portal) {
        QProcessEnvironment portal_environment = environment;
        portal_environment.insert(u"VALDREMO_FAKE_PORTAL"_s,
            QString::number(scheme) + (knows_read_one ? u" ReadOne"_s : u" Read"_s));
        start_child_run(portal, u"serve_portal"_s, portal_environment);
        QVERIFY2(read_until(portal, "portal ready\n").contains("portal ready\n"),
            qPrintable(QString::fromLocal8Bit(portal.readAllStandardError())));
    }

    QProcess window;
    environment.insert(u"VALDREMO_REPORT_COLOURS"_s, later_scheme < 0 ? u"1"_s : u"2"_s);
    start_child_run(window, u"report_colours"_s, environment);

    QList<int> schemes { scheme };
    if (later_scheme >= 0)
        schemes << later_scheme;
    for (int step = 0; step < schemes.size(); ++step) {
        if (step > 0) {
            portal.write("color-scheme " + QByteArray::number(schemes[step]) + '\n');
            QVERIFY(portal.waitForBytesWritten(30000));
        }
        const QByteArray output = read_until(window, "end of colours\n");
        QVERIFY2(output.contains("end of colours\n"),
            (output + window.readAllStandardError()).constData());
        const QMap<QString, QString> seen = reported_values(output, "colours ");

        // Dark as the desktop prefers where Qt's colours are light, unless the user named the
        // theme; else Qt's colours, KDE's here.
        const QString window_colour = seen[u"window"_s];
        const bool follows = theme_named.isEmpty();
        QCOMPARE(seen[u"follows the desktop"_s], follows ? u"yes"_s : u"no"_s);
        if (kde_colours)
            QCOMPARE(window_colour, colour_of(kde_colours->window).name());
        else if (follows && schemes[step] == dark)
            QCOMPARE(
                window_colour, PortalColourScheme::dark_palette().color(QPalette::Window).name());
        else
            QCOMPARE(window_colour, seen[u"Qt's window"_s]);
        int texts = 0;
        for (auto part = seen.cbegin(); part != seen.cend(); ++part) {
            if (!part.key().startsWith(u"contrast "_s))
                continue;
            ++texts;
            QVERIFY2(part.value().toDouble() >= 4.5,
                qPrintable(part.key() + u": "_s + part.value() + u":1"_s));
        }
        QCOMPARE(texts, 8);
    }
    QVERIFY(window.waitForFinished(30000));
    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
    QCOMPARE(window.exitCode(), 0);
    // The program asked for the portal, and the bus started none of the machine's: without the
    // test's own, nobody owns the name.
    const QDBusReply<bool> portal_owned
        = QDBusConnection(bus_name).interface()->isServiceRegistered(portal_service);
    QVERIFY2(portal_owned.isValid(), qPrintable(portal_owned.error().message()));
    QCOMPARE(portal_owned.value(), scheme != no_portal);
    if (portal.state() != QProcess::NotRunning) {
        portal.closeWriteChannel();
        QVERIFY(portal.waitForFinished(30000));
    }
}

// A child run: the settings portal, until its standard input ends; each line
// "color-scheme N" changes the setting.
void tst_desktop_colours_child_runs::serve_portal()
{
    const QStringList fake = qEnvironmentVariable("VALDREMO_FAKE_PORTAL").split(u' ');
    QVERIFY2(fake.size() == 2, "VALDREMO_FAKE_PORTAL names no setting");
    QDBusConnection bus = QDBusConnection::sessionBus();
    SettingsPortal settings(fake[0].toUInt(), fake[1] == u"ReadOne"_s);
    QVERIFY(bus.registerVirtualObject(portal_path, &settings));
    QVERIFY(bus.registerService(portal_service));
    std::printf("portal ready\n");
    std::fflush(stdout);

    QEventLoop until_input_ends;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    connect(&input, &QSocketNotifier::activated, this, [&] {
        char buffer[256];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            until_input_ends.quit();
            return;
        }
        pending.append(buffer, count);
        while (pending.contains('\n')) {
            const QByteArray line = pending.left(pending.indexOf('\n'));
            pending.remove(0, line.size() + 1);
            if (line.startsWith("color-scheme "))
                settings.change_scheme(line.mid(13).toUInt(), bus);
        }
    });
    until_input_ends.exec();
}

// A child run: the window with a chosen file, its colours reported once the desktop's
// preference has been followed, then again after each change.
void tst_desktop_colours_child_runs::report_colours()
{
    const int reports = qEnvironmentVariableIntValue("VALDREMO_REPORT_COLOURS");
    QVERIFY2(reports >= 1, "VALDREMO_REPORT_COLOURS asks for no report");
    const QString qt_window = QApplication::palette().color(QPalette::Window).name();
    // The whole program, as the desktop starts it; what follows the desktop answers later,
    // from the event loop, so the spy below hears every answer.
    OpenWindow window;
    auto *follower
        = qobject_cast<PortalColourScheme *>(window.program.desktop_colours().follower());
    std::unique_ptr<QSignalSpy> followed;
    if (follower)
        followed = std::make_unique<QSignalSpy>(follower, &PortalColourScheme::followed);
    QTemporaryDir folder;
    const QString path = make_file_of_size(folder.filePath(u"Relevé de compte.pdf"_s), 1536);
    QVERIFY(!path.isEmpty());
    QVERIFY(QTest::qWaitForWindowExposed(&window.root));
    // Measured as the user reads it: the window active, where some themes dim the texts of
    // the others.
    window.root.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window.root));
    window.app.update_file_info(path);

    for (int report = 1; report <= reports; ++report) {
        if (follower)
            QTRY_VERIFY_WITH_TIMEOUT(followed->count() >= report, 30000);
        QCoreApplication::processEvents();
        const QImage image = window.root.grab().toImage();
        report_value("colours ", u"follows the desktop"_s, follower ? u"yes"_s : u"no"_s);
        report_value("colours ", u"window"_s, window.root.palette().color(QPalette::Window).name());
        report_value("colours ", u"Qt's window"_s, qt_window);
        const QMap<QString, double> contrasts = text_contrasts(window.root, image);
        for (auto text = contrasts.cbegin(); text != contrasts.cend(); ++text)
            report_value("colours contrast ", text.key(), QString::number(text.value(), 'f', 2));
        std::printf("end of colours\n");
        std::fflush(stdout);
    }
}

VALDREMO_TEST_MAIN_WITH_CHILD_RUNS(tst_desktop_colours, tst_desktop_colours_child_runs)
#include "tst_desktop_colours.moc"
