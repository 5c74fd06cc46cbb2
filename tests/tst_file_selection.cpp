// SPDX-License-Identifier: MIT
#include "expected_texts.h"
#include "file_import_app.h"
#include "fixture_files.h"
#include "modal_driver.h"
#include "open_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <cerrno>
#include <clocale>
#include <functional>
#include <memory>
#include <stdexcept>
#include <system_error>

using namespace Qt::Literals::StringLiterals;

#ifdef Q_OS_WIN
// What Windows itself says for that error code.
static QString expected_windows_description(DWORD code)
{
    // FORMAT_MESSAGE_IGNORE_INSERTS keeps any %1 in the system text as it stands, since no
    // arguments are passed for it.
    wchar_t message[512];
    // The return value counts the characters written and is 0 on failure, which gives an empty
    // string. System messages end in a line break, which trimmed() takes off.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, message, 512, nullptr);
    return QString::fromWCharArray(message, length).trimmed();
}
#endif

// What the C library says of a missing file, in the current locale.
static QString no_such_file_text()
{
    // The text is looked up at each call, so two calls around a setlocale() can give two
    // languages.
    return QString::fromLocal8Bit(std::generic_category().message(ENOENT));
}

class tst_file_selection : public QObject
{
    Q_OBJECT

public:
    // Qt Test calls this before it creates the application object, hence static. Without native
    // dialogs, the file dialog is made of Qt widgets, which the tests can find and type into.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

private slots:
    void init();
    void cleanup();

    // Has to stay the first test that opens a dialog: slots run in the order they are declared, a
    // later dialog opens where the last one was left, and this test expects the current folder.
    void opens_the_dialog_as_specified();
    void takes_a_name_typed_at_the_first_focus();
    void lists_files_without_a_dot_under_all_files();
    void cancelling_changes_nothing();
    // Qt Test fills the table from the slot ending in _data, then runs the test of the same name
    // once per row, with init() and cleanup() around each row.
    void shows_the_chosen_file_data();
    void shows_the_chosen_file();
    void a_second_choice_replaces_the_first();
    void shows_the_size_of_a_link_target();
    void reports_a_file_removed_after_the_choice();
    void describes_the_failure_in_the_users_language();
    void reports_a_dialog_that_failed_data();
    void reports_a_dialog_that_failed();

private:
    // Gives back the full path of the new file; the tests take an empty string to mean that it
    // could not be made.
    QString make_file(const QString &name, qint64 size) const;
    void click_select();
    MessageBoxSeen choose_then_remove(const QString &path);

    // Declared before the window so that it is destroyed after it, the same order as in cleanup().
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<OpenWindow> window;
};

void tst_file_selection::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    window = std::make_unique<OpenWindow>();
    // The tests click at once, so the window must be on screen before they start.
    QVERIFY(QTest::qWaitForWindowExposed(&window->root));
}

void tst_file_selection::cleanup()
{
    // Has to come before the reset, because the window owns the driver that knows which answers
    // are still waiting.
    window->verify_dialogs_answered();
    window.reset();
    folder.reset();
}

QString tst_file_selection::make_file(const QString &name, qint64 size) const
{
    // The name may lead into a subfolder, as "autre dossier/deuxième.csv" does; that test makes
    // the subfolder first.
    return make_file_of_size(folder->filePath(name), size);
}

void tst_file_selection::click_select()
{
    window->click(u"Sélectionner un fichier"_s);
}

void tst_file_selection::opens_the_dialog_as_specified()
{
    QString title, selected_filter, directory, accept_text, cancel_text;
    QStringList filters;
    int file_mode = -1;
    window->driver.expect([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        selected_filter = dialog->selectedNameFilter();
        file_mode = dialog->fileMode();
        directory = dialog->directory().absolutePath();
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        accept_text = buttons->button(QDialogButtonBox::Open)->text();
        cancel_text = buttons->button(QDialogButtonBox::Cancel)->text();
        dialog->reject();
    });
    click_select();
    QCOMPARE(title, u"Sélectionner un fichier"_s);
    // The widget dialog, which tests drive on every platform, needs "*" to list every file.
    QStringList expected_filters;
    for (const expected_text::FileType &type : expected_text::file_types()) {
        const QString patterns = type.patterns == u"*.*"_s ? u"*"_s : type.patterns;
        expected_filters << type.name + u" ("_s + patterns + u')';
    }
    QCOMPARE(filters, expected_filters);
    QCOMPARE(selected_filter, expected_filters.first());
    QCOMPARE(file_mode, int(QFileDialog::ExistingFile));
    QCOMPARE(directory, QDir::currentPath());
    QCOMPARE(accept_text, u"&Ouvrir"_s);
    QCOMPARE(cancel_text, u"Annuler"_s);
}

static QStringList listed_names(QFileDialog *dialog)
{
    // "listView" is the object name Qt's own widget dialog gives to its list of files.
    auto *list = dialog->findChild<QAbstractItemView *>(u"listView"_s);
    QStringList names;
    // The model is a tree of folders, and the view's root index is the folder on show. Rows are
    // counted under that index, as rows under an empty one would be the top of the tree.
    const QModelIndex shown_folder = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(shown_folder); ++row)
        names << list->model()->index(row, 0, shown_folder).data().toString();
    return names;
}

void tst_file_selection::lists_files_without_a_dot_under_all_files()
{
    // This name has no dot, so a pattern such as "*.*" would leave it out where "*" lists it.
    QVERIFY(!make_file(u"LISEZMOI"_s, 10).isEmpty());
    QVERIFY(!make_file(u"notes.txt"_s, 10).isEmpty());
    QStringList under_all_files, under_text_files;
    window->driver.expect([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        dialog->setDirectory(folder->path());
        // The model reads a folder in the background, so the rows come in after setDirectory() has
        // returned. The wait is for notes.txt, which both filters let through; a missing LISEZMOI
        // then fails below with the list of names in the message.
        QVERIFY(QTest::qWaitFor([&] { return listed_names(dialog).contains(u"notes.txt"_s); }));
        under_all_files = listed_names(dialog);
        dialog->selectNameFilter(dialog->nameFilters().at(1));
        // The new filter may also take effect late, so the names are read only once LISEZMOI has
        // gone.
        QVERIFY(QTest::qWaitFor([&] { return !listed_names(dialog).contains(u"LISEZMOI"_s); }));
        under_text_files = listed_names(dialog);
        dialog->reject();
    });
    click_select();
    QVERIFY2(under_all_files.contains(u"LISEZMOI"_s), qPrintable(under_all_files.join(u", "_s)));
    QCOMPARE(under_text_files, QStringList { u"notes.txt"_s });
}

void tst_file_selection::cancelling_changes_nothing()
{
    window->driver.expect(cancel_file_dialog());
    click_select();
    QTRY_VERIFY(window->driver.all_answered());
    QCOMPARE(window->status(), expected_text::ready());
    QCOMPARE(window->shown("name_entry"), QString());

    const QString path = make_file(u"gardé.txt"_s, 1536);
    window->driver.expect(choose_file(path));
    click_select();
    window->driver.expect(cancel_file_dialog());
    click_select();
    QCOMPARE(window->shown("name_entry"), u"gardé.txt"_s);
    QCOMPARE(window->shown("path_entry"), path);
    QCOMPARE(window->shown("size_entry"), expected_text::size(1536));
    QCOMPARE(window->status(), expected_text::file_selected(u"gardé.txt"_s));
}

void tst_file_selection::takes_a_name_typed_at_the_first_focus()
{
    const QString path = make_file(u"tapé au clavier.txt"_s, 2048);
    QString first_focus;
    window->driver.expect([this, &first_focus](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        // The dialog opens where the last one was left: the name is typed in the file's folder.
        dialog->setDirectory(folder->path());
        QWidget *focused = modal->focusWidget();
        QVERIFY(focused);
        first_focus = focused->objectName();
        // Typed into the folder list, the name would select the file too: say where it went.
        QCOMPARE(first_focus, u"fileNameEdit"_s);
        type_text(focused, u"tapé au clavier.txt"_s);
        // The completer's list, when it shows, takes the key first, as it does for a user.
        QWidget *completions = QApplication::activePopupWidget();
        QTest::keyClick(completions ? completions : focused, Qt::Key_Return);
    });
    click_select();
    QCOMPARE(first_focus, u"fileNameEdit"_s);
    QCOMPARE(window->shown("path_entry"), path);
    QCOMPARE(window->shown("size_entry"), expected_text::size(2048));
}

void tst_file_selection::shows_the_chosen_file_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");

    QTest::newRow("an empty file") << u"vide.txt"_s << qint64(0);
    QTest::newRow("spaces and accents") << u"Relevé de compte à été.pdf"_s << qint64(1536);
    QTest::newRow("a name without a dot") << u"LISEZMOI"_s << qint64(1023);
    QTest::newRow("a sparse file over 4 GiB") << u"disque.img"_s << qint64(5905580032);
}

void tst_file_selection::shows_the_chosen_file()
{
    QFETCH(QString, name);
    QFETCH(qint64, size);
    const QString path = make_file(name, size);
    QVERIFY(!path.isEmpty());

    window->driver.expect(choose_file(path));
    click_select();
    QCOMPARE(window->shown("name_entry"), name);
    QCOMPARE(window->shown("path_entry"), path);
    QCOMPARE(window->shown("size_entry"), expected_text::size(size));
    QCOMPARE(window->status(), expected_text::file_selected(name));
}

void tst_file_selection::a_second_choice_replaces_the_first()
{
    const QString first = make_file(u"premier.txt"_s, 2048);
    QDir(folder->path()).mkdir(u"autre dossier"_s);
    const QString second = make_file(u"autre dossier/deuxième.csv"_s, qint64(3) * 1048576);
    window->driver.expect(choose_file(first));
    click_select();
    QCOMPARE(window->shown("size_entry"), expected_text::size(2048));

    window->driver.expect(choose_file(second));
    click_select();
    QCOMPARE(window->shown("name_entry"), u"deuxième.csv"_s);
    QCOMPARE(window->shown("path_entry"), second);
    QCOMPARE(window->shown("size_entry"), expected_text::size(3145728));
    QCOMPARE(window->status(), expected_text::file_selected(u"deuxième.csv"_s));
}

void tst_file_selection::shows_the_size_of_a_link_target()
{
#ifdef Q_OS_WIN
    QSKIP("Windows links (.lnk) are files of their own; symbolic links need a privilege");
#endif
    const QString target = make_file(u"cible.bin"_s, 3072);
    const QString link = folder->filePath(u"lien vers cible"_s);
    QVERIFY(QFile::link(target, link));

    window->driver.expect(choose_file(link));
    click_select();
    QCOMPARE(window->shown("name_entry"), u"lien vers cible"_s);
    QCOMPARE(window->shown("path_entry"), link);
    QCOMPARE(window->shown("size_entry"), expected_text::size(3072));
}

void tst_file_selection::reports_a_file_removed_after_the_choice()
{
    const QString earlier = make_file(u"précédent.txt"_s, 2048);
    const QString doomed = make_file(u"éphémère.txt"_s, 4096);
    window->driver.expect(choose_file(earlier));
    click_select();
    QCOMPARE(window->shown("size_entry"), expected_text::size(2048));

    const MessageBoxSeen box = choose_then_remove(doomed);
#ifdef Q_OS_WIN
    const QString description = expected_windows_description(ERROR_FILE_NOT_FOUND);
#else
    const QString description = no_such_file_text();
#endif
    QCOMPARE(box.title, u"Erreur"_s);
    QCOMPARE(box.text, u"Erreur lors de la lecture des informations:\n"_s + description);
    QCOMPARE(box.icon, int(QMessageBox::Critical));
    QCOMPARE(box.buttons, int(QMessageBox::Ok));
    QCOMPARE(box.status_when_shown, expected_text::file_selected(u"précédent.txt"_s));
    QCOMPARE(window->shown("name_entry"), u"éphémère.txt"_s);
    QCOMPARE(window->shown("path_entry"), doomed);
    QCOMPARE(window->shown("size_entry"), QString());
    QCOMPARE(window->status(), expected_text::file_selected(u"éphémère.txt"_s));
}

MessageBoxSeen tst_file_selection::choose_then_remove(const QString &path)
{
    MessageBoxSeen box;
    // The removal is passed along with the choice because the app asks for the size before
    // click_select() returns; a removal after the click would come too late to cause the error.
    window->driver.expect(choose_file(path, [path] { QVERIFY(QFile::remove(path)); }));
    // The second answer is for the error box that follows the file dialog. It fills the local box,
    // which is returned once the click is over.
    window->driver.expect(press_ok(box, &window->root));
    click_select();
    return box;
}

void tst_file_selection::describes_the_failure_in_the_users_language()
{
#ifdef Q_OS_WIN
    QSKIP("Windows words its errors in the language of its own installation");
#endif
    // In GNU systems LANGUAGE takes precedence over the locale when a message is translated, so a
    // value left in the environment could hide the French text.
    qunsetenv("LANGUAGE");
    // The C library's own wording, which changes from one release to the next.
    std::setlocale(LC_ALL, "C");
    const QString in_english = no_such_file_text();
    QVERIFY2(std::setlocale(LC_ALL, "fr_FR.UTF-8"), "the locale fr_FR.UTF-8 is not installed");
    const QString in_french = no_such_file_text();
    // Must run while the French locale is set, since the app words the error during this call.
    const MessageBoxSeen box = choose_then_remove(make_file(u"disparu.txt"_s, 10));
    // Goes back to the environment's locale before the checks, because a failed check returns at
    // once and would leave French on for the tests that follow.
    std::setlocale(LC_ALL, "");
    // With two equal texts, the comparison below would pass whichever language the app had used.
    QVERIFY2(in_french != in_english, "the C library has no French text for a missing file");
    QCOMPARE(box.text, u"Erreur lors de la lecture des informations:\n"_s + in_french);
}

void tst_file_selection::reports_a_dialog_that_failed_data()
{
    QTest::addColumn<std::function<FileChoice()>>("failing_dialog");
    QTest::addColumn<QString>("description");

    const QString said = u"La boîte de dialogue n'a pas pu s'ouvrir"_s;
    // The first way to fail: the function returns normally, with no path and a description.
    const std::function<FileChoice()> saying_why = [said] { return FileChoice { {}, said }; };
    // In the system's own encoding, as the C++ library's descriptions are.
    const std::function<FileChoice()> throwing = []() -> FileChoice {
        // The lambda only throws, so its return type has to be written out; deduced, it would be
        // void and would not fit the std::function.
        throw std::runtime_error(u"mémoire épuisée"_s.toLocal8Bit().toStdString());
    };
    QTest::newRow("the dialog says why") << saying_why << said;
    QTest::newRow("the dialog throws") << throwing << u"mémoire épuisée"_s;
}

// The dialog itself fails: the box says why, the status says so, and what was shown stays.
void tst_file_selection::reports_a_dialog_that_failed()
{
    QFETCH(std::function<FileChoice()>, failing_dialog);
    QFETCH(QString, description);
    const QString earlier = make_file(u"déjà là.txt"_s, 1024);
    int asked = 0;
    window.reset();
    window = std::make_unique<OpenWindow>([&](QWidget &) {
        ++asked;
        return failing_dialog();
    });
    QVERIFY(QTest::qWaitForWindowExposed(&window->root));
    window->app.update_file_info(earlier);

    MessageBoxSeen box;
    window->driver.expect(press_ok(box, &window->root));
    click_select();
    window->verify_dialogs_answered();
    QCOMPARE(asked, 1);
    QCOMPARE(box.title, u"Erreur"_s);
    QCOMPARE(box.text, u"Erreur lors de la sélection du fichier:\n"_s + description);
    QCOMPARE(box.icon, int(QMessageBox::Critical));
    QCOMPARE(box.buttons, int(QMessageBox::Ok));
    QCOMPARE(window->status(), expected_text::selection_failed());
    QCOMPARE(window->shown("name_entry"), u"déjà là.txt"_s);
    QCOMPARE(window->shown("path_entry"), earlier);
    QCOMPARE(window->shown("size_entry"), expected_text::size(1024));
}

// Creates the QApplication that widgets need and calls initMain() before it. The .moc file is
// included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_file_selection)
#include "tst_file_selection.moc"
