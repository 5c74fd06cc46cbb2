// SPDX-License-Identifier: MIT
#include "event_seen.h"
#include "file_import_app.h"
#include "fixture_files.h"
#include "modal_driver.h"
#include "open_window.h"
#include "session_bus.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <xcb/xcb.h>

using namespace Qt::Literals::StringLiterals;

// What only a real display server shows: the window's size on screen, and the clipboard as other
// programs see it. The window system's close request is the Debian package's as-installed test's
// (debian/tests/smoke), which debian_smoke_test_tells_failures runs on the built program.
class tst_real_display : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        start_no_session_bus();
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

private slots:
    void initTestCase();
    void the_window_is_600_by_400_on_screen();
    void a_long_name_leaves_the_window_its_size_on_screen();
    void another_program_reads_the_copied_path();
    void judges_a_copy_by_the_clipboards_own_answer_data();
    void judges_a_copy_by_the_clipboards_own_answer();
};

void tst_real_display::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
}

void tst_real_display::the_window_is_600_by_400_on_screen()
{
    const OpenWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.root));
    QCOMPARE(window.root.size(), QSize(600, 400));
    QCOMPARE(window.root.windowHandle()->size(), QSize(600, 400));
}

// The window's size as the X server has it, asked on Qt's own connection: the answer comes after
// every request that Qt made before, a new size among them.
static QSize size_on_screen(const QWidget &window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11->connection();
    // xcb hands over replies allocated with malloc, and the caller must release them with free.
    // The same holder is used for each reply in these tests.
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(
            connection, xcb_get_geometry(connection, xcb_window_t(window.winId())), nullptr),
        &std::free);
    // Without a reply this is an invalid size of -1 by -1, which cannot equal the expected 600 by
    // 400.
    return geometry ? QSize(geometry->width, geometry->height) : QSize();
}

// The smallest size that the window asks the window manager for (WM_NORMAL_HINTS), or none.
static QSize minimum_size_hint_on_screen(const QWidget &window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11->connection();
    // The offset and length count units of 32 bits: 18 of them hold the whole WM_SIZE_HINTS
    // structure. The 0 after the connection leaves the property in place.
    const auto cookie = xcb_get_property(connection, 0, xcb_window_t(window.winId()),
        XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    constexpr quint32 program_minimum_size = 1 << 4;
    // The last field read below is hints[6], so at least seven values of 4 bytes, 28 bytes in all,
    // must have come back.
    if (!reply || xcb_get_property_value_length(reply.get()) < 7 * 4)
        return {};
    const auto *hints = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    if (!(hints[0] & program_minimum_size))
        return {};
    // The structure starts with the flags, then x, y, width and height, which puts the minimum
    // width at index 5 and the minimum height at index 6.
    return QSize(int(hints[5]), int(hints[6]));
}

void tst_real_display::a_long_name_leaves_the_window_its_size_on_screen()
{
    QTemporaryDir folder;
    // 7 characters, 189 and 4 make a name of 200 characters, or 201 bytes in UTF-8 because of the
    // accent. That stays under the usual limit of 255 bytes for a file name.
    const QString path = folder.filePath(u"Relevé "_s + QString(189, u'x') + u".pdf"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    OpenWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.root));
    // Taken before the file is chosen, to tell whether the long name raises the window's minimum
    // size.
    const QSize hint_before = minimum_size_hint_on_screen(window.root);
    window.driver.expect(choose_file(path));
    window.click(u"Sélectionner un fichier"_s);
    window.verify_dialogs_answered();
    // The layout takes in the long name before the status line is repainted with it.
    const EventSeen status_painted(
        *window.root.findChild<QWidget *>(u"status_bar"_s), QEvent::Paint);
    QTRY_VERIFY(status_painted.count() > 0);

    // The X server's answer and Qt's own record are both checked, as Qt may hold a size that the
    // server does not have yet, or the reverse.
    QCOMPARE(size_on_screen(window.root), QSize(600, 400));
    QCOMPARE(window.root.windowHandle()->size(), QSize(600, 400));
    const QSize hint_after = minimum_size_hint_on_screen(window.root);
    QCOMPARE(hint_after, hint_before);
    // Equal hints alone would also pass if the window had been unable to shrink from the start.
    QVERIFY(hint_after.width() < 600);
}

void tst_real_display::another_program_reads_the_copied_path()
{
    QTemporaryDir folder;
    // The accents, the apostrophe and the en dash show whether the text keeps its characters on
    // the way through the other program.
    const QString path = folder.filePath(u"Déclaration d'impôts – 2026.pdf"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    OpenWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.root));
    window.driver.expect(choose_file(path));
    window.click(u"Sélectionner un fichier"_s);
    window.click(u"Copier le chemin"_s);
    window.verify_dialogs_answered();

    // xclip asks this process for the text, so the event loop must keep running meanwhile.
    QProcess xclip;
    xclip.start(
        u"xclip"_s, { u"-o"_s, u"-selection"_s, u"clipboard"_s, u"-t"_s, u"UTF8_STRING"_s });
    QVERIFY2(xclip.waitForStarted(), "xclip is not installed");
    // The macro handles events between its checks, where QProcess::waitForFinished() would block
    // this thread and leave xclip without an answer.
    QTRY_COMPARE_WITH_TIMEOUT(xclip.state(), QProcess::NotRunning, 10000);
    QCOMPARE(xclip.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(xclip.readAllStandardOutput()), path);
}

namespace {

// Asks the server for the number behind a name, creating it if it does not exist yet. The call
// waits for the answer and gives XCB_ATOM_NONE when there is none.
xcb_atom_t intern_atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, std::strlen(name), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

void tst_real_display::judges_a_copy_by_the_clipboards_own_answer_data()
{
    QTest::addColumn<bool>("taken_by_another_program");
    QTest::addColumn<QtMsgType>("logged_by_another_thread");

    QTest::newRow("a warning from another thread during the copy") << false << QtWarningMsg;
    QTest::newRow("a critical message from another thread during the copy")
        << false << QtCriticalMsg;
    QTest::newRow("a refused selection owner") << true << QtInfoMsg;
    QTest::newRow("a refused selection owner, with a warning from another thread")
        << true << QtWarningMsg;
}

void tst_real_display::judges_a_copy_by_the_clipboards_own_answer()
{
    QFETCH(bool, taken_by_another_program);
    QFETCH(QtMsgType, logged_by_another_thread);

    QTemporaryDir folder;
    const QString path = make_file_of_size(folder.filePath(u"Relevé.pdf"_s), 0);
    QVERIFY(!path.isEmpty());
    OpenWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.root));
    window.app.update_file_info(path);
    const QString status_before = window.status();

    // Another program takes the clipboard, and this program copies before it has heard of that
    // from the X server (the copy's time is then older than the clipboard's own): the server
    // refuses the copy. The new owner is watched for without handling any event.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11->connection();
    const xcb_atom_t clipboard_atom = intern_atom(connection, "CLIPBOARD");
    const auto clipboard_owner = [&] {
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
            xcb_get_selection_owner_reply(
                connection, xcb_get_selection_owner(connection, clipboard_atom), nullptr),
            &std::free);
        return reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
    };
    QProcess other;
    if (taken_by_another_program) {
        const xcb_window_t owner_before = clipboard_owner();
        other.start(u"xclip"_s, { u"-quiet"_s, u"-i"_s, u"-selection"_s, u"clipboard"_s });
        QVERIFY2(other.waitForStarted(), "xclip is not installed");
        other.write("autre");
        QVERIFY(other.waitForBytesWritten(5000));
        other.closeWriteChannel();
        QDeadlineTimer deadline(10000);
        while (clipboard_owner() == owner_before && !deadline.hasExpired())
            QThread::msleep(10);
        QVERIFY(clipboard_owner() != owner_before);
    }

    // Qt tells of the copy while it hands the text over, first of all that it tells of the
    // clipboard from now on; another thread logs its message then, as Qt's D-Bus thread may
    // while a screen reader asks about the window.
    bool logged = false;
    const QMetaObject::Connection during_copy = connect(
        QGuiApplication::clipboard(), &QClipboard::changed, this,
        [&] {
            if (logged || logged_by_another_thread == QtInfoMsg)
                return;
            std::thread another([&] {
                const QLoggingCategory atspi("qt.accessibility.atspi");
                if (logged_by_another_thread == QtWarningMsg)
                    qCWarning(atspi, "a screen reader's question went unanswered");
                else
                    qCCritical(atspi, "a screen reader's question went unanswered");
            });
            another.join();
            logged = true;
        },
        Qt::DirectConnection);

    MessageBoxSeen box;
    if (taken_by_another_program)
        window.driver.expect(press_ok(box, &window.root));
    window.app.copy_filepath();
    disconnect(during_copy);
    window.verify_dialogs_answered();
    QCOMPARE(logged, logged_by_another_thread != QtInfoMsg);

    QProcess reader;
    reader.start(u"xclip"_s, { u"-o"_s, u"-selection"_s, u"clipboard"_s });
    QVERIFY2(reader.waitForStarted(), "xclip is not installed");
    if (taken_by_another_program) {
        QCOMPARE(box.title, u"Erreur"_s);
        QVERIFY2(box.text.startsWith(u"Erreur lors de la copie dans le presse-papier:\n"_s),
            qPrintable(box.text));
        QCOMPARE(window.status(), status_before);
        QVERIFY(reader.waitForFinished(5000));
        QCOMPARE(reader.readAllStandardOutput(), QByteArray("autre"));
        other.kill();
        other.waitForFinished();
    } else {
        QCOMPARE(window.status(), u"Chemin du fichier copié dans le presse-papier"_s);
        // xclip asks this process for the text, so the event loop must keep running meanwhile.
        QTRY_COMPARE_WITH_TIMEOUT(reader.state(), QProcess::NotRunning, 10000);
        QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()), path);
    }
}

QTEST_MAIN(tst_real_display)
#include "tst_real_display.moc"
