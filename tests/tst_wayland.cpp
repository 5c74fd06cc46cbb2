// SPDX-License-Identifier: MIT
#include "child_run.h"
#include "expected_texts.h"
#include "fixture_files.h"
#include "modal_driver.h"
#include "open_window.h"
#include "own_display_servers.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <qpa/qplatformnativeinterface.h>

#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;

// What only a Wayland compositor shows: the window on it, and the clipboard as the compositor
// and other programs (wl-clipboard) see it, on each compositor that Linux desktops use (weston,
// GNOME's mutter, KDE's KWin). For each, this test starts an X server and the compositor on it,
// then runs each case in a child run of itself on Qt's wayland platform; real input comes from
// the X server's keyboard into the compositor (xdotool), as a user's would. The X pointer rests
// where no window of the compositor's clients is: a pointer that enters the window is input
// too, and would make every copy a fresh one.
class tst_wayland : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

private slots:
    void initTestCase_data();
    void init();
    void shows_the_window_and_the_chosen_file() { run_on_wayland("show_and_choose"); }
    void every_copy_by_real_input_reaches_the_clipboard() { run_on_wayland("copies_by_input"); }
    void says_what_the_compositor_did_with_a_press_without_input()
    {
        QFETCH_GLOBAL(QString, compositor);
        if (compositor == u"mutter"_s)
            QSKIP("wl-copy cannot take the clipboard on mutter, which lacks the data-control "
                  "protocol");
        run_on_wayland("press_without_input");
    }
    void reports_a_copy_made_while_another_window_has_the_focus()
    {
        run_on_wayland("press_while_unfocused");
    }

private:
    void run_on_wayland(const char *scenario);

    std::unique_ptr<OwnDisplayServers> servers;
};

// The program on the compositor, in a child run for each case: the window, its file and what
// the case does with them. The compositor is the row's, as in the test that started it.
class tst_wayland_child_runs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data();
    void init();
    void on_wayland();

private:
    void show_and_choose();
    void copies_by_input();
    void press_without_input();
    void press_while_unfocused();
    void hold_focus();
    void press_by_accessibility(const QString &button_text);
    void verify_refusal(const MessageBoxSeen &seen);
    void open_with_file(const QString &name);
    void press_for_real(const QString &button_text);

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<OpenWindow> window;
    QString chosen_path;
};

static void add_compositor_rows()
{
    QTest::addColumn<QString>("compositor");
    for (const QString &compositor : OwnDisplayServers::compositors())
        QTest::newRow(qPrintable(compositor)) << compositor;
}

void tst_wayland::initTestCase_data()
{
    add_compositor_rows();
}

// The compositor of the current row, started once for all its cases.
void tst_wayland::init()
{
    QFETCH_GLOBAL(QString, compositor);
    if (servers && servers->compositor_name == compositor)
        return;
    servers.reset();
    servers = std::make_unique<OwnDisplayServers>();
    QString failure = servers->start_x_server();
    if (failure.isEmpty())
        failure = servers->start_compositor(compositor);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The X server's keyboard goes to the compositor's window, and its pointer where it gives
    // no input to the compositor's clients.
    QProcess xdotool;
    xdotool.setProcessEnvironment(servers->environment());
    xdotool.setProcessChannelMode(QProcess::MergedChannels);
    const QDeadlineTimer deadline(20000);
    do {
        xdotool.start(u"xdotool"_s,
            QStringList { u"mousemove"_s } + servers->resting_pointer()
                + QStringList { u"search"_s } + servers->compositor_window()
                + QStringList { u"windowfocus"_s });
        QVERIFY(xdotool.waitForFinished(20000));
    } while (xdotool.exitCode() != 0 && !deadline.hasExpired() && (QTest::qWait(100), true));
    QVERIFY2(xdotool.exitCode() == 0, xdotool.readAll().constData());
}

void tst_wayland::run_on_wayland(const char *scenario)
{
    QProcess child;
    QProcessEnvironment environment = servers->environment();
    environment.insert(u"VALDREMO_TEST_WAYLAND"_s, QString::fromLatin1(scenario));
    child.setProcessChannelMode(QProcess::MergedChannels);
    QFETCH_GLOBAL(QString, compositor);
    start_child_run(child, u"on_wayland:"_s + compositor, environment);
    const bool ended = child.waitForFinished(90000);
    const QByteArray output = child.readAll();
    QVERIFY2(ended, output.constData());
    QVERIFY2(
        child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
}

void tst_wayland_child_runs::initTestCase_data()
{
    add_compositor_rows();
}

void tst_wayland_child_runs::init()
{
    QCOMPARE(QGuiApplication::platformName(), u"wayland"_s);
}

void tst_wayland_child_runs::on_wayland()
{
    const QString scenario = qEnvironmentVariable("VALDREMO_TEST_WAYLAND");
    // The other program of press_while_unfocused makes no file, and is killed: a folder of its
    // own would outlive it.
    if (scenario == u"hold_focus"_s) {
        hold_focus();
        return;
    }
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    if (scenario == u"show_and_choose"_s)
        show_and_choose();
    else if (scenario == u"copies_by_input"_s)
        copies_by_input();
    else if (scenario == u"press_without_input"_s)
        press_without_input();
    else if (scenario == u"press_while_unfocused"_s)
        press_while_unfocused();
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

void tst_wayland_child_runs::open_with_file(const QString &name)
{
    window = std::make_unique<OpenWindow>();
    QVERIFY(QTest::qWaitForWindowExposed(&window->root));
    QTRY_VERIFY(window->root.isActiveWindow());
    chosen_path = make_file_of_size(folder->filePath(name), 3 * 1024 * 1024 / 2);
    window->driver.expect(choose_file(chosen_path));
    window->click(u"Sélectionner un fichier"_s);
    QCOMPARE(window->shown("path_entry"), chosen_path);
}

void tst_wayland_child_runs::press_for_real(const QString &button_text)
{
    QPushButton *button = window->button(button_text);
    QVERIFY(button);
    button->setFocus();
    QTRY_VERIFY(button->hasFocus());
    // Space on the X server's keyboard, which weston passes on to the window it has focused.
    const QString done = run_beside(u"xdotool"_s, { u"key"_s, u"space"_s });
    QVERIFY2(done.isEmpty(), qPrintable(done));
}

void tst_wayland_child_runs::show_and_choose()
{
    open_with_file(u"relevé à Wayland.pdf"_s);
    QCOMPARE(window->shown("name_entry"), u"relevé à Wayland.pdf"_s);
    QCOMPARE(window->shown("size_entry"), expected_text::size(1572864));
    QCOMPARE(window->status(), expected_text::file_selected(u"relevé à Wayland.pdf"_s));
}

// Twenty copies in a row from the first press after start, the keyboard focus never leaving the
// window: each is taken, says so, and opens no box. Another program reads the clipboard only
// after the last, since reading it takes the keyboard focus on compositors without the
// data-control protocol, and a focus that comes back is when every compositor offers the
// clipboard again.
void tst_wayland_child_runs::copies_by_input()
{
    open_with_file(u"cliqué.txt"_s);
    for (int copy = 1; copy <= 20; ++copy) {
        const bool name = copy % 2 == 1;
        press_for_real(name ? u"Copier le nom"_s : u"Copier le chemin"_s);
        QTRY_COMPARE(
            window->status(), name ? expected_text::name_copied() : expected_text::path_copied());
    }
    QCOMPARE(clipboard_as_others_read_it(), chosen_path);
}

// Another program takes the clipboard after this one's last input, then a press comes without
// input, as a screen reader makes it: the program must say what the compositor did with it.
void tst_wayland_child_runs::press_without_input()
{
    QFETCH_GLOBAL(QString, compositor);
    open_with_file(u"refusé.txt"_s);
    press_for_real(u"Copier le nom"_s);
    QTRY_COMPARE(window->status(), expected_text::name_copied());
    QCOMPARE(clipboard_as_others_read_it(), u"refusé.txt"_s);

    // The other program's window comes and goes over this one, and where the compositor then
    // says that the pointer is over this window again, that is input too: the other program
    // takes the clipboard once more.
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
    QTRY_VERIFY(window->root.isActiveWindow());

    // The compositor decides: weston and KWin 6.3 refuse a copy whose input is older than the
    // clipboard's, KWin 5.27 takes one from the program that has the keyboard focus.
    const QString path_copied = expected_text::path_copied();
    MessageBoxSeen seen;
    window->driver.expect(press_ok(seen, &window->root));
    press_by_accessibility(u"Copier le chemin"_s);
    QTRY_VERIFY(window->driver.all_answered() || window->status() == path_copied);
    const bool refused = window->driver.all_answered();
    if (refused) {
        verify_refusal(seen);
        QCOMPARE(clipboard_as_others_read_it(), u"texte d'un autre programme"_s);
    } else {
        window->driver.withdraw_expected();
        QCOMPARE(clipboard_as_others_read_it(), chosen_path);
    }
    if (compositor == u"weston"_s)
        QVERIFY2(refused, "weston took a copy whose input is older than the clipboard's");
    other.kill();
    other.waitForFinished();
}

// A press while another program's window has the keyboard focus: no compositor here makes the
// copy the clipboard's, and the program says so.
void tst_wayland_child_runs::press_while_unfocused()
{
    open_with_file(u"sans focus.txt"_s);
    press_for_real(u"Copier le nom"_s);
    QTRY_COMPARE(window->status(), expected_text::name_copied());

    QFETCH_GLOBAL(QString, compositor);
    QProcess other;
    start_child_run(
        other, u"on_wayland:"_s + compositor, u"VALDREMO_TEST_WAYLAND"_s, u"hold_focus"_s);
    const QByteArray focused = read_until(other, "focused\n");
    QVERIFY2(focused.contains("focused\n"), focused.constData());
    QTRY_VERIFY(!window->root.isActiveWindow());

    MessageBoxSeen seen;
    window->driver.expect(press_ok(seen, &window->root));
    press_by_accessibility(u"Copier le chemin"_s);
    QTRY_VERIFY(window->driver.all_answered());
    verify_refusal(seen);
    // Where only the program with the focus may read the clipboard, it is read once this one
    // has it back.
    other.kill();
    other.waitForFinished();
    QTRY_VERIFY(window->root.isActiveWindow());
    // weston and mutter forget the refused copy: the clipboard is as it was. KWin 5.27 cancels
    // it, so that Qt holds no text of this program's for anyone to paste (and KWin then answers
    // wl-paste nothing at all); with KWin 6.3 it is the clipboard by the time the window has the
    // focus again.
    if (compositor != u"kwin"_s)
        QCOMPARE(clipboard_as_others_read_it(), u"sans focus.txt"_s);
    else if (QGuiApplication::clipboard()->ownsClipboard())
        QCOMPARE(clipboard_as_others_read_it(), chosen_path);
}

// The other program of press_while_unfocused: a window over the whole output, which says once it
// has the keyboard focus, then waits to be ended.
void tst_wayland_child_runs::hold_focus()
{
    QWidget other;
    other.setWindowTitle(u"Autre programme"_s);
    other.showFullScreen();
    QVERIFY(QTest::qWaitForWindowActive(&other, 20000));
    std::printf("focused\n");
    std::fflush(stdout);
    QTest::qWait(120000);
}

void tst_wayland_child_runs::press_by_accessibility(const QString &button_text)
{
    QPushButton *pressed = window->button(button_text);
    QVERIFY(pressed);
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(pressed);
    QVERIFY(button && button->actionInterface());
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// The box of a copy that the compositor refused; the status line says nothing of it.
void tst_wayland_child_runs::verify_refusal(const MessageBoxSeen &seen)
{
    QCOMPARE(seen.title, u"Erreur"_s);
    QVERIFY2(seen.text.startsWith(u"Erreur lors de la copie dans le presse-papier:\n"_s),
        qPrintable(seen.text));
    QVERIFY2(seen.text.contains(u"focus"_s), qPrintable(seen.text));
    QCOMPARE(window->status(), expected_text::name_copied());
}

VALDREMO_TEST_MAIN_WITH_CHILD_RUNS(tst_wayland, tst_wayland_child_runs)
#include "tst_wayland.moc"
