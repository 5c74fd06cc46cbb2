// SPDX-License-Identifier: MIT
#include "expected_texts.h"
#include "native_dialog_driver.h"
#include "open_window.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Windows' own file dialog, which the program opens itself there, driven through its controls.
class tst_native_file_dialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void gives_the_path_in_windows_form();
    void lists_and_chooses_a_file_without_a_dot();
    void cancelling_changes_nothing();

private:
    void select_file();

    // Declared so that destruction in reverse order ends the driver first, then the window, then
    // the folder, the same order as in cleanup().
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<OpenWindow> window;
    std::unique_ptr<NativeDialogDriver> driver;
};

void tst_native_file_dialog::initTestCase()
{
    // A failure in initTestCase() makes Qt Test skip every test here, so none runs with native
    // dialogs turned off.
    QVERIFY(!QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
}

void tst_native_file_dialog::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    // One name has no dot, one has spaces and an accent, and notes.txt is the one that the tests
    // wait for as the sign that the folder is listed.
    for (const QString &name : { u"LISEZMOI"_s, u"notes.txt"_s, u"Relevé de compte.pdf"_s }) {
        QFile file(folder->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sets the length without writing any content; the size field is later compared with the
        // text for these same 1536 bytes.
        QVERIFY(file.resize(1536));
    }
    window = std::make_unique<OpenWindow>();
    QVERIFY(QTest::qWaitForWindowExposed(&window->root));
    driver = std::make_unique<NativeDialogDriver>();
}

void tst_native_file_dialog::cleanup()
{
    // Checked after each test, so a step that was queued but never reached fails the test even if
    // its own comparisons passed.
    QVERIFY2(driver->all_done() && !driver->timed_out(), "the dialog was not answered as expected");
    driver.reset();
    window.reset();
    folder.reset();
}

// The driver's steps must be queued before this call: the tests read the window's fields straight
// after it, when the dialog has already been answered.
void tst_native_file_dialog::select_file()
{
    window->click(u"Sélectionner un fichier"_s);
}

void tst_native_file_dialog::gives_the_path_in_windows_form()
{
    driver->expect(open_folder(folder->path()));
    driver->expect(wait_until_listed(u"notes.txt"_s));
    driver->expect(choose_by_name(u"Relevé de compte.pdf"_s));
    select_file();

    // The folder typed in the dialog, then the name chosen there, resolved by the dialog.
    const QString expected = QDir::toNativeSeparators(folder->path()) + u"\\Relevé de compte.pdf"_s;
    // With a folder C:/T/ab, for example, the field must show C:\T\ab\Relevé de compte.pdf.
    QCOMPARE(window->shown("path_entry"), expected);
    QCOMPARE(window->shown("name_entry"), u"Relevé de compte.pdf"_s);
    QCOMPARE(window->shown("size_entry"), expected_text::size(1536));
    QCOMPARE(window->status(), expected_text::file_selected(u"Relevé de compte.pdf"_s));
    window->click(u"Copier le chemin"_s);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    QVERIFY(!QGuiApplication::clipboard()->text().contains(u'/'));
}

void tst_native_file_dialog::lists_and_chooses_a_file_without_a_dot()
{
    QStringList listed;
    QString file_type;
    driver->expect(open_folder(folder->path()));
    // Both locals are filled through these pointers while the dialog is up, so they can be read
    // only after select_file().
    driver->expect(wait_until_listed(u"notes.txt"_s, &listed, &file_type));
    driver->expect(choose_by_name(u"LISEZMOI"_s));
    select_file();

    // Windows' dialog shows the patterns beside the name, "*.*" as written.
    const expected_text::FileType every_file = expected_text::file_types().first();
    QCOMPARE(file_type, every_file.name + u" ("_s + every_file.patterns + u')');
    // LISEZMOI would be missing here if "*.*" were matched literally, as a name that needs a dot.
    QVERIFY2(listed.contains(u"LISEZMOI"_s), qPrintable(listed.join(u", "_s)));
    QCOMPARE(window->shown("name_entry"), u"LISEZMOI"_s);
    QCOMPARE(
        window->shown("path_entry"), QDir::toNativeSeparators(folder->filePath(u"LISEZMOI"_s)));
}

void tst_native_file_dialog::cancelling_changes_nothing()
{
    driver->expect(open_folder(folder->path()));
    driver->expect(wait_until_listed(u"notes.txt"_s));
    driver->expect(cancel_dialog());
    select_file();

    // QCOMPARE treats a null QString and an empty one as equal, so either counts as an untouched
    // field.
    for (const char *field : { "name_entry", "path_entry", "size_entry" })
        QCOMPARE(window->shown(field), QString());
    QCOMPARE(window->status(), expected_text::ready());
}

QTEST_MAIN(tst_native_file_dialog)
#include "tst_native_file_dialog.moc"
