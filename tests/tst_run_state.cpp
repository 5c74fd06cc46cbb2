// SPDX-License-Identifier: MIT
#include "child_run.h"
#include "file_import_app.h"
#include "fixture_files.h"
#include "modal_driver.h"
#include "open_window.h"
#include "own_display_servers.h"
#include "own_session_bus.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <signal.h>

using namespace Qt::Literals::StringLiterals;

// Runs the program's set-up twice in child processes of this test, each with a home folder
// of its own, to see what one run leaves for the next.
class tst_run_state : public QObject
{
    Q_OBJECT

public:
    // Runs before the application object exists. The child runs answer the file dialog as a
    // QFileDialog widget, which a native dialog would not give them.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

private slots:
    void keeps_nothing_between_runs();
    void leaves_nothing_however_it_ends_data();
    void leaves_nothing_however_it_ends();
};

// The program's runs that the tests start and watch.
class tst_run_state_child_runs : public QObject
{
    Q_OBJECT

private slots:
    // run_child() and the ending test start this executable again with one of these function names
    // as its argument, so a child runs just that one.
    void one_run();
    void run_until_ended();
};

static QString run_child(const QString &home, const QString &working_folder, const QString &file)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home);
    environment.insert(u"XDG_CONFIG_HOME"_s, home);
    environment.insert(u"VALDREMO_TEST_CHOOSE"_s, file);
    child.setWorkingDirectory(working_folder);
    start_child_run(child, u"one_run"_s, environment);
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0)
        return u"failed run: "_s + QString::fromUtf8(child.readAll());
    const QByteArray output = child.readAllStandardOutput();
    const QMap<QString, QString> seen = reported_values(output, "run ");
    if (!seen.contains(u"opened in"_s))
        return u"no folder reported: "_s + QString::fromUtf8(output);
    return seen.value(u"opened in"_s);
}

void tst_run_state::keeps_nothing_between_runs()
{
    // The file lies in a third folder. If the first run remembered where it was chosen, the second
    // would open there and not in the working folder.
    QTemporaryDir home, working_folder, elsewhere;
    QVERIFY(home.isValid() && working_folder.isValid() && elsewhere.isValid());
    const QString file = elsewhere.filePath(u"choisi.txt"_s);
    QFile created(file);
    QVERIFY(created.open(QIODevice::WriteOnly));
    created.close();
    // The temporary folder may be reached through a symbolic link, so both this path and the one
    // that the child reports are made canonical before they are compared.
    const QString start_folder = QDir(working_folder.path()).canonicalPath();
    const auto left_in_home = [&] {
        return QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };

    QCOMPARE(run_child(home.path(), working_folder.path(), file), start_folder);
    QCOMPARE(left_in_home(), QStringList());
    // The second run uses the same home folder as the first, so anything kept there could change
    // where its dialog opens.
    QCOMPARE(run_child(home.path(), working_folder.path(), file), start_folder);
    QCOMPARE(left_in_home(), QStringList());
}

void tst_run_state_child_runs::one_run()
{
    const QString file = qEnvironmentVariable("VALDREMO_TEST_CHOOSE");
    QVERIFY2(!file.isEmpty(), "VALDREMO_TEST_CHOOSE names no file to choose");

    OpenWindow window;
    QString opened_in;
    window.driver.expect([&](QWidget *modal) {
        const QDir start = qobject_cast<QFileDialog *>(modal)->directory();
        opened_in = QDir(start.absolutePath()).canonicalPath();
        choose_file(file)(modal);
    });
    window.click(u"Sélectionner un fichier"_s);
    window.verify_dialogs_answered();
    QCOMPARE(window.shown("path_entry"), file);
    report_value("run ", u"opened in"_s, opened_in);
}

// What a run left in a folder of its own, all of it.
static QStringList everything_in(const QString &folder)
{
    QStringList found;
    // Hidden entries and, with QDir::System, sockets, pipes and broken links are included, as a
    // run could leave those behind as well.
    QDirIterator entries(folder,
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (entries.hasNext())
        found << entries.next();
    return found;
}

// The processes still running whose environment holds marker, as "PID COMMAND": what a run
// started and left behind (a program started from it inherits its environment), even where it
// no longer has the run for its parent.
static QStringList processes_carrying(const QByteArray &marker)
{
    QStringList found;
    const QStringList pids = QDir(u"/proc"_s).entryList({ u"[0-9]*"_s }, QDir::Dirs);
    for (const QString &pid : pids) {
        QFile variables(u"/proc/%1/environ"_s.arg(pid));
        if (!variables.open(QIODevice::ReadOnly)
            || !variables.readAll().split('\0').contains(marker))
            continue;
        QFile command_line(u"/proc/%1/cmdline"_s.arg(pid));
        QByteArray command = command_line.open(QIODevice::ReadOnly) ? command_line.readAll() : "";
        found << pid + u' ' + QString::fromLocal8Bit(command.replace('\0', ' ').trimmed());
    }
    return found;
}

// Says which process gets the row's signal: the program itself, its X server or its compositor.
enum class Ending { signal, x_server_gone, compositor_gone };

void tst_run_state::leaves_nothing_however_it_ends_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<bool>("on_wayland");
    QTest::addColumn<int>("signal_number");
    QTest::addColumn<QProcess::ExitStatus>("exit_status");
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<bool>("session_bus");

    const auto add = [](const char *name, Ending ending, bool on_wayland, int signal_number,
                         QProcess::ExitStatus exit_status, int exit_code, bool session_bus = true) {
        QTest::newRow(name) << ending << on_wayland << signal_number << exit_status << exit_code
                            << session_bus;
    };
    add("SIGTERM (logout, shutdown)", Ending::signal, false, SIGTERM, QProcess::NormalExit, 0);
    add("SIGHUP (terminal closed)", Ending::signal, false, SIGHUP, QProcess::NormalExit, 0);
    add("SIGINT (Ctrl+C)", Ending::signal, false, SIGINT, QProcess::NormalExit, 0);
    add("SIGTERM on Wayland", Ending::signal, true, SIGTERM, QProcess::NormalExit, 0);
    add("SIGKILL", Ending::signal, false, SIGKILL, QProcess::CrashExit, 0);
    // Qt ends the program itself when its display server goes, with a failure status of its own:
    // 1 for the X server, and for the compositor 1 on Qt 6.4, -1 (255) on Qt 6.8.
    const int compositor_gone_status = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0) ? 255 : 1;
    add("the X server killed", Ending::x_server_gone, false, SIGKILL, QProcess::NormalExit, 1);
    add("the compositor killed", Ending::compositor_gone, true, SIGKILL, QProcess::NormalExit,
        compositor_gone_status);
    // An X session without a session bus (startx with a plain window manager, ssh -X), on a
    // machine where the D-Bus library can start one itself through dbus-launch.
    add("no session bus, with dbus-launch installed", Ending::signal, false, SIGTERM,
        QProcess::NormalExit, 0, false);
}

void tst_run_state::leaves_nothing_however_it_ends()
{
    QFETCH(Ending, ending);
    QFETCH(bool, on_wayland);
    QFETCH(int, signal_number);
    QFETCH(QProcess::ExitStatus, exit_status);
    QFETCH(int, exit_code);
    QFETCH(bool, session_bus);

    OwnDisplayServers servers;
    QString failure = servers.start_x_server();
    if (failure.isEmpty() && on_wayland)
        failure = servers.start_compositor(u"weston"_s);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    QTemporaryDir temporary, home, elsewhere;
    QVERIFY(temporary.isValid() && home.isValid() && elsewhere.isValid());
    const QString runtime = servers.runtime_folder.path();
    const QStringList runtime_before = everything_in(runtime);
    const QString file = make_file_of_size(elsewhere.filePath(u"vu.txt"_s), 10);
    QProcess child;
    QProcessEnvironment environment = servers.environment();
    environment.insert(u"TMPDIR"_s, temporary.path());
    environment.insert(u"HOME"_s, home.path());
    environment.insert(u"XDG_CONFIG_HOME"_s, home.path());
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    environment.insert(u"VALDREMO_TEST_CHOOSE"_s, file);
    // Every desktop session has a session bus: one of the test's own, with none of the
    // machine's services.
    OwnSessionBus bus;
    if (session_bus) {
        const QString failed = bus.start();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
    } else {
        QVERIFY2(!QStandardPaths::findExecutable(u"dbus-launch"_s).isEmpty(),
            "dbus-launch is not installed (scripts/setup.sh --tests installs it)");
        environment.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
    }
    start_child_run(child, u"run_until_ended"_s, environment);
    QVERIFY2(read_until(child, "dialog open again").contains("dialog open again"),
        "the child never had its dialog open a second time");

    QProcess &ended = ending == Ending::signal ? child
        : ending == Ending::x_server_gone      ? servers.x_server
                                               : servers.compositor;
    ::kill(pid_t(ended.processId()), signal_number);
    QVERIFY2(child.waitForFinished(30000), "the program did not end");

    // What the program said on its way out, should it end otherwise than expected.
    const QByteArray said = child.readAllStandardError().right(4000);
    QVERIFY2(child.exitStatus() == exit_status, said.constData());
    if (exit_status == QProcess::NormalExit)
        QVERIFY2(child.exitCode() == exit_code,
            qPrintable(u"status %1, not %2: "_s.arg(child.exitCode()).arg(exit_code)
                + QString::fromLocal8Bit(said)));
    QCOMPARE(everything_in(temporary.path()), QStringList());
    QCOMPARE(everything_in(home.path()), QStringList());
    QCOMPARE(everything_in(runtime), runtime_before);
    const QStringList still_running
        = processes_carrying("VALDREMO_TEST_CHOOSE=" + file.toLocal8Bit());
    QVERIFY2(
        still_running.isEmpty(), qPrintable(u"still running: "_s + still_running.join(u", "_s)));
}

void tst_run_state_child_runs::run_until_ended()
{
    const QString file = qEnvironmentVariable("VALDREMO_TEST_CHOOSE");
    QVERIFY2(!file.isEmpty(), "VALDREMO_TEST_CHOOSE names no file to choose");

    OpenWindow window;
    window.driver.expect(choose_file(file));
    window.click(u"Sélectionner un fichier"_s);
    QCOMPARE(window.shown("path_entry"), file);
    // The dialog that ran has saved what it keeps; the second stays open until the program ends,
    // from the event loop that the program runs.
    window.driver.expect([](QWidget *) {
        std::printf("dialog open again\n");
        std::fflush(stdout);
    });
    QPushButton *select_button = window.button(u"Sélectionner un fichier"_s);
    QVERIFY(select_button);
    QMetaObject::invokeMethod(select_button, "click", Qt::QueuedConnection);
    QCOMPARE(QApplication::exec(), 0);
}

VALDREMO_TEST_MAIN_WITH_CHILD_RUNS(tst_run_state, tst_run_state_child_runs)
#include "tst_run_state.moc"
