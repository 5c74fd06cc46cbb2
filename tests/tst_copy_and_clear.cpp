// SPDX-License-Identifier: MIT
#include "expected_texts.h"
#include "file_import_app.h"
#include "fixture_files.h"
#include "modal_driver.h"
#include "open_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Clicks the window's buttons and checks what they do to the clipboard, the fields and the status
// line. Each test, and each data row, starts with a new file, a new window and the text "avant" on
// the clipboard, so both a copy and its absence can be seen. A click that opens a dialog needs its
// answer queued in the window's driver first. The clipboard belongs to the whole application and
// outlasts the window, which is why init() sets it anew.
class tst_copy_and_clear : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

private slots:
    void init();
    void cleanup();

    void copies_the_shown_value_data();
    void copies_the_shown_value();
    void the_last_copy_wins();
    void warns_when_nothing_is_shown_data();
    void warns_when_nothing_is_shown();
    void copies_after_a_failed_size_query();
    void clears_everything_shown_every_time();

private:
    void choose(const QString &path);

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<OpenWindow> window;
    QString chosen_path;
};

void tst_copy_and_clear::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    chosen_path = make_file_of_size(folder->filePath(u"Facture n°12 – été.pdf"_s), 4);
    QVERIFY(!chosen_path.isEmpty());

    window = std::make_unique<OpenWindow>();
    QVERIFY(QTest::qWaitForWindowExposed(&window->root));
    // A known text that no button copies: finding it later proves that a refused copy wrote
    // nothing.
    QGuiApplication::clipboard()->setText(u"avant"_s);
}

void tst_copy_and_clear::cleanup()
{
    // Asks the driver while the window still exists, so a dialog that a test expected but never
    // got is reported.
    window->verify_dialogs_answered();
    window.reset();
    folder.reset();
}

void tst_copy_and_clear::choose(const QString &path)
{
    // The file dialog is answered during the click, so the answer has to be queued before it.
    window->driver.expect(choose_file(path));
    window->click(u"Sélectionner un fichier"_s);
}

void tst_copy_and_clear::copies_the_shown_value_data()
{
    QTest::addColumn<QString>("button");
    // A flag and not the path itself, because QTest builds the rows before init() has made the
    // temporary file.
    QTest::addColumn<bool>("copies_the_path");
    QTest::addColumn<QString>("status");
    QTest::newRow("the name") << u"Copier le nom"_s << false << expected_text::name_copied();
    QTest::newRow("the path") << u"Copier le chemin"_s << true << expected_text::path_copied();
}

void tst_copy_and_clear::copies_the_shown_value()
{
    QFETCH(QString, button);
    QFETCH(bool, copies_the_path);
    QFETCH(QString, status);
    choose(chosen_path);
    // Whatever the clipboard held before, in any format, is replaced.
    auto *earlier = new QMimeData;
    // HTML and an image but no plain text, so a copy that only added its text beside them would be
    // found out by the checks below.
    earlier->setHtml(u"<b>avant</b>"_s);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    earlier->setImageData(image);
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(earlier);
    window->click(button);
    const QString expected = copies_the_path ? chosen_path : u"Facture n°12 – été.pdf"_s;
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasHtml());
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasImage());
    // The copy must also equal what the field shows, which ties the clipboard to the window and
    // not just to the test's own value.
    QCOMPARE(QGuiApplication::clipboard()->text(),
        window->shown(copies_the_path ? "path_entry" : "name_entry"));
    QCOMPARE(window->status(), status);
}

void tst_copy_and_clear::the_last_copy_wins()
{
    choose(chosen_path);
    window->click(u"Copier le nom"_s);
    window->click(u"Copier le chemin"_s);
    QCOMPARE(QGuiApplication::clipboard()->text(), chosen_path);
}

void tst_copy_and_clear::warns_when_nothing_is_shown_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("after_clearing");
    QTest::newRow("name, nothing chosen yet") << u"Copier le nom"_s << false;
    QTest::newRow("path, nothing chosen yet") << u"Copier le chemin"_s << false;
    QTest::newRow("name, after clearing") << u"Copier le nom"_s << true;
    QTest::newRow("path, after clearing") << u"Copier le chemin"_s << true;
}

void tst_copy_and_clear::warns_when_nothing_is_shown()
{
    QFETCH(QString, button);
    QFETCH(bool, after_clearing);
    // Clearing must bring back the refusal of a window where nothing was chosen, so both states
    // share the same checks.
    if (after_clearing) {
        choose(chosen_path);
        window->click(u"Effacer"_s);
    }
    // Taken after the clear, whose own message is then the text that the refused copy must leave
    // alone.
    const QString status_before = window->status();

    MessageBoxSeen box;
    window->driver.expect(press_ok(box));
    window->click(button);
    QCOMPARE(box.title, u"Attention"_s);
    QCOMPARE(box.text, u"Aucun fichier sélectionné"_s);
    QCOMPARE(box.icon, int(QMessageBox::Warning));
    QCOMPARE(box.buttons, int(QMessageBox::Ok));
    // Neither the clear nor the refused copy may touch the clipboard, so the text from init() is
    // still there.
    QCOMPARE(QGuiApplication::clipboard()->text(), u"avant"_s);
    QCOMPARE(window->status(), status_before);
}

void tst_copy_and_clear::copies_after_a_failed_size_query()
{
    MessageBoxSeen box;
    // One click leads to two dialogs, so both answers are queued in the order they appear: the
    // file dialog, whose callback deletes the file, then the error box about it.
    window->driver.expect(
        choose_file(chosen_path, [this] { QVERIFY(QFile::remove(chosen_path)); }));
    window->driver.expect(press_ok(box));
    window->click(u"Sélectionner un fichier"_s);
    QCOMPARE(box.title, u"Erreur"_s);

    // The name and path stay available although the file is gone: copying needs only the values
    // shown, not the file.
    window->click(u"Copier le chemin"_s);
    QCOMPARE(QGuiApplication::clipboard()->text(), chosen_path);
    window->click(u"Copier le nom"_s);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"Facture n°12 – été.pdf"_s);
}

void tst_copy_and_clear::clears_everything_shown_every_time()
{
    choose(chosen_path);
    window->click(u"Copier le chemin"_s);
    // The second round clears a window that is already empty and must end the same way, without a
    // warning box.
    for (int time = 0; time < 2; ++time) {
        window->click(u"Effacer"_s);
        QCOMPARE(window->shown("name_entry"), QString());
        QCOMPARE(window->shown("path_entry"), QString());
        QCOMPARE(window->shown("size_entry"), QString());
        QCOMPARE(window->status(), expected_text::cleared());
        // Clearing empties the window only; the path copied before the loop stays on the
        // clipboard.
        QCOMPARE(QGuiApplication::clipboard()->text(), chosen_path);
    }
}

QTEST_MAIN(tst_copy_and_clear)
#include "tst_copy_and_clear.moc"
