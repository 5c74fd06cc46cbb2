#include "file_import_app.h"
#include "modal_driver.h"
#include "toolkit_session.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

class tst_copy_and_clear : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

private slots:
    void initTestCase();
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
    void click(const QString &button_text);
    QString shown(const char *name) const
    {
        return root->findChild<QLineEdit *>(QLatin1StringView(name))->text();
    }
    QString status() const { return root->findChild<QLabel *>(u"status_bar"_s)->text(); }

    std::unique_ptr<ToolkitSession> toolkit_session;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<QWidget> root;
    std::unique_ptr<FileImportApp> app;
    std::unique_ptr<ModalDriver> driver;
    QString chosen_path;
};

void tst_copy_and_clear::initTestCase()
{
    toolkit_session = std::make_unique<ToolkitSession>();
}

void tst_copy_and_clear::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    chosen_path = folder->filePath(u"Facture n°12 – été.pdf"_s);
    QFile file(chosen_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF");
    file.close();

    root = std::make_unique<QWidget>();
    app = std::make_unique<FileImportApp>(*root);
    root->show();
    QVERIFY(QTest::qWaitForWindowExposed(root.get()));
    driver = std::make_unique<ModalDriver>();
    QGuiApplication::clipboard()->setText(u"avant"_s);
}

void tst_copy_and_clear::cleanup()
{
    QVERIFY2(driver->unexpected_titles().isEmpty(),
        qPrintable(driver->unexpected_titles().join(u", "_s)));
    QVERIFY2(driver->all_answered(), "an expected dialog never opened");
    driver.reset();
    app.reset();
    root.reset();
    folder.reset();
}

void tst_copy_and_clear::choose(const QString &path)
{
    driver->expect(choose_file(path));
    QTest::mouseClick(root->findChild<QPushButton *>(u"select_button"_s), Qt::LeftButton);
}

void tst_copy_and_clear::click(const QString &button_text)
{
    for (QPushButton *button : root->findChildren<QPushButton *>()) {
        if (button->text() == button_text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    QFAIL(qPrintable(u"no button "_s + button_text));
}

void tst_copy_and_clear::copies_the_shown_value_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("copies_the_path");
    QTest::addColumn<QString>("status");
    QTest::newRow("the name") << u"Copier le nom"_s << false
                              << u"Nom du fichier copié dans le presse-papier"_s;
    QTest::newRow("the path") << u"Copier le chemin"_s << true
                              << u"Chemin du fichier copié dans le presse-papier"_s;
}

void tst_copy_and_clear::copies_the_shown_value()
{
    QFETCH(QString, button);
    QFETCH(bool, copies_the_path);
    QFETCH(QString, status);
    choose(chosen_path);
    click(button);
    const QString expected = copies_the_path ? chosen_path : u"Facture n°12 – été.pdf"_s;
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    QCOMPARE(
        QGuiApplication::clipboard()->text(), shown(copies_the_path ? "path_entry" : "name_entry"));
    QCOMPARE(this->status(), status);
}

void tst_copy_and_clear::the_last_copy_wins()
{
    choose(chosen_path);
    click(u"Copier le nom"_s);
    click(u"Copier le chemin"_s);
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
    if (after_clearing) {
        choose(chosen_path);
        click(u"Effacer"_s);
    }
    const QString status_before = status();

    MessageBoxSeen box;
    driver->expect(press_ok(box));
    click(button);
    QCOMPARE(box.title, u"Attention"_s);
    QCOMPARE(box.text, u"Aucun fichier sélectionné"_s);
    QCOMPARE(box.icon, int(QMessageBox::Warning));
    QCOMPARE(box.buttons, int(QMessageBox::Ok));
    QCOMPARE(QGuiApplication::clipboard()->text(), u"avant"_s);
    QCOMPARE(status(), status_before);
}

void tst_copy_and_clear::copies_after_a_failed_size_query()
{
    MessageBoxSeen box;
    driver->expect(choose_file(chosen_path, [this] { QVERIFY(QFile::remove(chosen_path)); }));
    driver->expect(press_ok(box));
    click(u"Sélectionner un fichier"_s);
    QCOMPARE(box.title, u"Erreur"_s);

    click(u"Copier le chemin"_s);
    QCOMPARE(QGuiApplication::clipboard()->text(), chosen_path);
    click(u"Copier le nom"_s);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"Facture n°12 – été.pdf"_s);
}

void tst_copy_and_clear::clears_everything_shown_every_time()
{
    choose(chosen_path);
    click(u"Copier le chemin"_s);
    for (int time = 0; time < 2; ++time) {
        click(u"Effacer"_s);
        QCOMPARE(shown("name_entry"), QString());
        QCOMPARE(shown("path_entry"), QString());
        QCOMPARE(shown("size_entry"), QString());
        QCOMPARE(status(), u"Informations effacées"_s);
        QCOMPARE(QGuiApplication::clipboard()->text(), chosen_path);
    }
}

QTEST_MAIN(tst_copy_and_clear)
#include "tst_copy_and_clear.moc"
