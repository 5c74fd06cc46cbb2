// SPDX-License-Identifier: MIT
#include "expected_texts.h"
#include "file_import_app.h"
#include "fixture_files.h"
#include "modal_driver.h"
#include "open_window.h"
#include "status_line.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <functional>
#include <memory>
#include <private/qguiapplication_p.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the program sent to screen readers that they speak without focus, on either route,
// described as "ROUTE from SOURCE: TEXT": Qt 6.8's announcement, with its politeness, or a
// notification shown, as Qt 6.4 sends it, by its name.
QStringList heard;

// Listens to Qt's accessibility events and checks which spoken messages each user action causes.
// The handler record() turns the events that count into lines of the shared list heard, and
// announced_by_this_qt() builds the expected lines in the same format. initTestCase() installs the
// handler and switches accessibility on before any window exists. Each test then starts with a new
// window and an empty list, and what it does is compared with the whole list.
QString object_name(const QObject *object)
{
    return object ? object->objectName() : u"nothing"_s;
}

void record(QAccessibleEvent *event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // An announcement is recorded whatever its politeness, so an assertive one shows up as a
    // mismatch instead of being missed.
    if (event->type() == QAccessible::Announcement) {
        auto *announcement = static_cast<QAccessibleAnnouncementEvent *>(event);
        const bool polite
            = announcement->politeness() == QAccessible::AnnouncementPoliteness::Polite;
        heard << (polite ? u"polite"_s : u"assertive"_s) + u" announcement from "_s
                + object_name(event->object()) + u": "_s + announcement->message();
        return;
    }
#endif
    // The interface can be null for an object that has none, so it is tested before its role is
    // asked for.
    QAccessibleInterface *source = event->accessibleInterface();
    if (event->type() == QAccessible::ObjectShow && source
        && source->role() == QAccessible::Notification) {
        // A notification that is invisible when its event comes is still recorded, as "hidden",
        // which no expected line matches.
        const QString shown = source->state().invisible ? u"hidden"_s : u"shown"_s;
        // The event's object is the notification itself; the name recorded is that of its parent,
        // as in "notification shown in status_bar: ...".
        heard << u"notification "_s + shown + u" in "_s + object_name(event->object()->parent())
                + u": "_s + source->text(QAccessible::Name);
    }
}

// How this Qt's route tells of the status line's new text.
QString announced_by_this_qt(const QString &text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // The wording must match what record() builds, to the letter, since the lists are compared as
    // text.
    return u"polite announcement from status_bar: "_s + text;
#else
    return u"notification shown in status_bar: "_s + text;
#endif
}

} // namespace

class tst_announcements : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application. Without native dialogs, the boxes
    // are Qt widgets that code in this process can reach.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void announces_each_outcome_once_data();
    void announces_each_outcome_once();
    void the_window_opening_announces_nothing();
    void the_status_line_stays_a_named_status_bar();

private:
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<OpenWindow> window;
    QString chosen_path;
    // Read by the window's callback at the moment it is asked for a file, so a test can set it
    // after the window was made.
    FileChoice next_choice;
};

void tst_announcements::initTestCase()
{
    QAccessible::installUpdateHandler(&record);
    // Qt tells of nothing until a screen reader has turned its accessibility on.
    QPlatformAccessibility *accessibility
        = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(accessibility);
    accessibility->setActive(true);
    QVERIFY(QAccessible::isActive());
}

void tst_announcements::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    chosen_path = make_file_of_size(folder->filePath(u"Relevé d'été.pdf"_s), 8);
    QVERIFY(!chosen_path.isEmpty());

    // The lambda captures this and returns the member's current value, not the one it had when the
    // window was built.
    window = std::make_unique<OpenWindow>([this](QWidget &) { return next_choice; });
    QVERIFY(QTest::qWaitForWindowExposed(&window->root));
    // Cleared only once the window is exposed, so that events from its opening don't count towards
    // a test.
    heard.clear();
}

void tst_announcements::cleanup()
{
    // The check needs the window's driver, so it comes before the window is destroyed; the folder
    // with the chosen file goes last.
    window->verify_dialogs_answered();
    window.reset();
    folder.reset();
}

using Action
    = std::function<void(OpenWindow &, const QString &chosen_path, FileChoice &next_choice)>;
Q_DECLARE_METATYPE(Action)

void tst_announcements::announces_each_outcome_once_data()
{
    // Each row pairs an action with the plain texts it must cause, in order. The route's wording
    // is added later, so the rows are the same for each Qt version.
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("announced");

    const auto select = [](OpenWindow &window, const QString &path, FileChoice &next_choice) {
        next_choice = { path, {} };
        window.click(u"Sélectionner un fichier"_s);
    };
    // Both steps are captured by value, because they run after this function has returned. Nesting
    // chains more than two: then(then(a, b), c) runs a, b, c.
    const auto then = [](const Action &first, const Action &second) -> Action {
        return [first, second](OpenWindow &window, const QString &path, FileChoice &next_choice) {
            first(window, path, next_choice);
            second(window, path, next_choice);
        };
    };
    const auto press = [](const QString &button) -> Action {
        return
            [button](OpenWindow &window, const QString &, FileChoice &) { window.click(button); };
    };
    // The answer is queued before the click, as a modal box would hold the click up until it is
    // closed. An empty title afterwards means that no box was seen.
    const auto answered_ok = [](const QString &button) -> Action {
        return [button](OpenWindow &window, const QString &, FileChoice &) {
            MessageBoxSeen box;
            window.driver.expect(press_ok(box));
            window.click(button);
            QVERIFY(!box.title.isEmpty());
        };
    };
    const QString selected = expected_text::file_selected(u"Relevé d'été.pdf"_s);
    const QString name_copied = expected_text::name_copied();
    const QString path_copied = expected_text::path_copied();
    const QString cleared = expected_text::cleared();

    QTest::newRow("a selection") << Action(select) << QStringList { selected };
    QTest::newRow("the name copied")
        << then(select, press(u"Copier le nom"_s)) << QStringList { selected, name_copied };
    QTest::newRow("the path copied")
        << then(select, press(u"Copier le chemin"_s)) << QStringList { selected, path_copied };
    // The second copy leaves the status text as it was, yet it must be heard again; a handler that
    // skipped unchanged text would fail here.
    QTest::newRow("the same copy twice, heard twice")
        << then(then(select, press(u"Copier le nom"_s)), press(u"Copier le nom"_s))
        << QStringList { selected, name_copied, name_copied };
    QTest::newRow("a clear") << then(select, press(u"Effacer"_s))
                             << QStringList { selected, cleared };
    QTest::newRow("a clear with nothing shown") << press(u"Effacer"_s) << QStringList { cleared };
    // A choice with neither path nor error stands for a cancelled dialog.
    QTest::newRow("a cancelled selection") << Action(
        [](OpenWindow &window, const QString &, FileChoice &next_choice) {
            next_choice = {};
            window.click(u"Sélectionner un fichier"_s);
        }) << QStringList {};
    // An error text without a path stands for a dialog that failed. The box must be answered, and
    // one announcement is still expected.
    QTest::newRow("a failed selection, after its error box") << Action(
        [](OpenWindow &window, const QString &, FileChoice &next_choice) {
            next_choice = { {}, u"Le portail ne répond pas"_s };
            MessageBoxSeen box;
            window.driver.expect(press_ok(box));
            window.click(u"Sélectionner un fichier"_s);
            QCOMPARE(box.title, u"Erreur"_s);
        }) << QStringList { expected_text::selection_failed() };
    // Here the box alone tells the user, so the list must stay empty.
    QTest::newRow("a copy refused, nothing shown")
        << answered_ok(u"Copier le nom"_s) << QStringList {};
    QTest::newRow("a copy refused after a clear") << then(then(select, press(u"Effacer"_s)),
        answered_ok(u"Copier le chemin"_s)) << QStringList { selected, cleared };
}

void tst_announcements::announces_each_outcome_once()
{
    QFETCH(Action, action);
    QFETCH(QStringList, announced);
    // A failed check inside an action leaves only that lambda, so the comparisons below still run
    // and can report more.
    action(*window, chosen_path, next_choice);
    QStringList expected;
    for (const QString &text : announced)
        expected << announced_by_this_qt(text);
    // Comparing the whole list catches a missing, repeated, misplaced or extra announcement.
    QCOMPARE(heard, expected);
    // What was announced last is what the status line says, for whoever reads it.
    if (!announced.isEmpty())
        QCOMPARE(window->status(), announced.last());
}

void tst_announcements::the_window_opening_announces_nothing()
{
    // The window from init() goes first and the list is cleared after it, so only the new window's
    // opening can add lines. cleanup() then works on the new window.
    window.reset();
    heard.clear();
    window = std::make_unique<OpenWindow>([this](QWidget &) { return next_choice; });
    QVERIFY(QTest::qWaitForWindowExposed(&window->root));
    QCOMPARE(heard, QStringList {});
}

void tst_announcements::the_status_line_stays_a_named_status_bar()
{
    next_choice = { chosen_path, {} };
    window->click(u"Sélectionner un fichier"_s);
    auto *status_line = window->root.findChild<StatusLine *>(u"status_bar"_s);
    QVERIFY(status_line);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(status_line);
    QVERIFY(accessible);
    // Announcing must not cost the line its role, and its accessible name must be the current
    // text, for a reader that goes to it.
    QCOMPARE(accessible->role(), QAccessible::StatusBar);
    QCOMPARE(
        accessible->text(QAccessible::Name), expected_text::file_selected(u"Relevé d'été.pdf"_s));
}

QTEST_MAIN(tst_announcements)
#include "tst_announcements.moc"
