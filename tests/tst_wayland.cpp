// SPDX-License-Identifier: MIT
#include "child_run.h"
#include "fixture_files.h"
#include "modal_driver.h"
#include "open_window.h"
#include "own_display_servers.h"
#include "toolkit_session.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <qpa/qplatformnativeinterface.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// What only a Wayland compositor shows: the window on it, and the clipboard as the compositor
// and other programs (wl-clipboard) see it. This test starts an X server and weston on it, then
// runs each case in a child run of itself on Qt's wayland platform; real input comes from the X
// server's keyboard into weston (xdotool), as a user's would. The X pointer stays off weston's
// output: a pointer that enters the window is input too, and would make every copy a fresh one.
class tst_wayland : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

private slots:
    void initTestCase();
    void shows_the_window_and_the_chosen_file() { run_on_wayland("show_and_choose"); }
    void a_copy_after_a_click_reaches_the_clipboard() { run_on_wayland("copy_after_click"); }
    void reports_a_copy_that_the_compositor_refused() { run_on_wayland("refused_copy"); }
    void on_wayland();

private:
    void run_on_wayland(const char *scenario);

    // The child's side.
    void show_and_choose();
    void copy_after_click();
    void refused_copy();
    void open_with_file(const QString &name);
    void press_for_real(const QString &button_text);

    std::unique_ptr<OwnDisplayServers> servers;
    std::unique_ptr<ToolkitSession> toolkit_session;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<OpenWindow> window;
    QString chosen_path;
};

static bool is_child()
{
    return qEnvironmentVariableIsSet("VALDREMO_TEST_WAYLAND");
}

void tst_wayland::initTestCase()
{
    if (is_child()) {
        QCOMPARE(QGuiApplication::platformName(), u"wayland"_s);
        return;
    }
    servers = std::make_unique<OwnDisplayServers>();
    QString failure = servers->start_x_server();
    if (failure.isEmpty())
        failure = servers->start_compositor();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The X server's keyboard goes to weston's window, and its pointer to a corner outside it.
    QProcess xdotool;
    xdotool.setProcessEnvironment(servers->environment());
    xdotool.setProcessChannelMode(QProcess::MergedChannels);
    xdotool.start(u"xdotool"_s,
        { u"mousemove"_s, u"1279"_s, u"1023"_s, u"search"_s, u"--class"_s, u"Weston Compositor"_s,
            u"windowfocus"_s });
    QVERIFY(xdotool.waitForFinished(20000));
    QVERIFY2(xdotool.exitCode() == 0, xdotool.readAll().constData());
}

void tst_wayland::run_on_wayland(const char *scenario)
{
    if (is_child())
        QSKIP("the child runs its one case in on_wayland");
    QProcess child;
    QProcessEnvironment environment = servers->environment();
    environment.insert(u"VALDREMO_TEST_WAYLAND"_s, QString::fromLatin1(scenario));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), { u"on_wayland"_s });
    const bool ended = child.waitForFinished(90000);
    const QByteArray output = child.readAll();
    QVERIFY2(ended, output.constData());
    QVERIFY2(
        child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
}

void tst_wayland::on_wayland()
{
    if (!is_child())
        QSKIP("runs only as the child of the other cases");
    toolkit_session = std::make_unique<ToolkitSession>();
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    const QString scenario = qEnvironmentVariable("VALDREMO_TEST_WAYLAND");
    if (scenario == u"show_and_choose"_s)
        show_and_choose();
    else if (scenario == u"copy_after_click"_s)
        copy_after_click();
    else if (scenario == u"refused_copy"_s)
        refused_copy();
    else
        QFAIL("no such case");
    if (window)
        window->verify_dialogs_answered();
}

// What another program runs to completion while this one goes on answering the compositor
// (wl-paste asks this program for the clipboard's text).
static QString run_beside(const QString &program, const QStringList &arguments)
{
    QProcess other;
    other.start(program, arguments);
    const QDeadlineTimer deadline(10000);
    while (other.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(10);
    if (other.state() != QProcess::NotRunning) {
        other.kill();
        other.waitForFinished();
        return u"<"_s + program + u" did not end>"_s;
    }
    return QString::fromUtf8(other.readAllStandardOutput());
}

// The serial of the last input event that the compositor sent this program, as Qt keeps it.
static quintptr last_input_serial()
{
    return quintptr(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("serial"));
}

static QString clipboard_as_others_read_it()
{
    return run_beside(u"wl-paste"_s, { u"--no-newline"_s });
}

void tst_wayland::open_with_file(const QString &name)
{
    window = std::make_unique<OpenWindow>();
    QVERIFY(QTest::qWaitForWindowExposed(&window->root));
    QTRY_VERIFY(window->root.isActiveWindow());
    chosen_path = make_file_of_size(folder->filePath(name), 3 * 1024 * 1024 / 2);
    window->driver.expect(choose_file(chosen_path));
    window->click(u"Sélectionner un fichier"_s);
    QCOMPARE(window->shown("path_entry"), chosen_path);
}

static QPushButton *button_named(const QWidget &root, const QString &text)
{
    for (auto *candidate : root.findChildren<QPushButton *>())
        if (candidate->text() == text)
            return candidate;
    return nullptr;
}

void tst_wayland::press_for_real(const QString &button_text)
{
    QPushButton *button = button_named(window->root, button_text);
    QVERIFY(button);
    button->setFocus();
    QTRY_VERIFY(button->hasFocus());
    // Space on the X server's keyboard, which weston passes on to the window it has focused.
    const QString done = run_beside(u"xdotool"_s, { u"key"_s, u"space"_s });
    QVERIFY2(done.isEmpty(), qPrintable(done));
}

void tst_wayland::show_and_choose()
{
    open_with_file(u"relevé à Wayland.pdf"_s);
    QCOMPARE(window->shown("name_entry"), u"relevé à Wayland.pdf"_s);
    QCOMPARE(window->shown("size_entry"), u"1.5 Mo"_s);
    QCOMPARE(window->status(), u"Fichier sélectionné: relevé à Wayland.pdf"_s);
}

void tst_wayland::copy_after_click()
{
    open_with_file(u"cliqué.txt"_s);
    press_for_real(u"Copier le chemin"_s);
    QTRY_COMPARE(window->status(), u"Chemin du fichier copié dans le presse-papier"_s);
    QCOMPARE(clipboard_as_others_read_it(), chosen_path);
}

void tst_wayland::refused_copy()
{
    open_with_file(u"refusé.txt"_s);
    press_for_real(u"Copier le nom"_s);
    QTRY_COMPARE(window->status(), u"Nom du fichier copié dans le presse-papier"_s);
    QCOMPARE(clipboard_as_others_read_it(), u"refusé.txt"_s);

    // Another program takes the clipboard after this one's last input. Its window comes and
    // goes over this one, and where the compositor then says that the pointer is over this
    // window again, that is input too: the other program takes the clipboard once more.
    QProcess other;
    bool taken_since_last_input = false;
    for (int attempt = 0; attempt < 5 && !taken_since_last_input; ++attempt) {
        const quintptr input_before = last_input_serial();
        other.kill();
        other.waitForFinished();
        other.start(u"wl-copy"_s, { u"--foreground"_s, u"texte d'un autre programme"_s });
        QTRY_COMPARE_WITH_TIMEOUT(
            clipboard_as_others_read_it(), u"texte d'un autre programme"_s, 10000);
        QTest::qWait(300);
        taken_since_last_input = last_input_serial() == input_before;
    }
    QVERIFY2(taken_since_last_input, "the other program never took the clipboard last");

    // ... and the press comes without input, as a screen reader makes it.
    QPushButton *copy_path = button_named(window->root, u"Copier le chemin"_s);
    QVERIFY(copy_path);
    MessageBoxSeen seen;
    window->driver.expect(press_ok(seen, &window->root));
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(copy_path);
    QVERIFY(button && button->actionInterface());
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(window->driver.all_answered());

    QCOMPARE(seen.title, u"Erreur"_s);
    QVERIFY2(seen.text.startsWith(u"Erreur lors de la copie dans le presse-papier:\n"_s),
        qPrintable(seen.text));
    QVERIFY2(seen.text.contains(u"focus"_s), qPrintable(seen.text));
    QCOMPARE(window->status(), u"Nom du fichier copié dans le presse-papier"_s);
    QCOMPARE(clipboard_as_others_read_it(), u"texte d'un autre programme"_s);
    other.kill();
    other.waitForFinished();
}

QTEST_MAIN(tst_wayland)
#include "tst_wayland.moc"
