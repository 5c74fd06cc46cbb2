#include "file_import_app.h"
#include "modal_driver.h"
#include "open_window.h"
#include "toolkit_session.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Runs the program's set-up twice in child processes of this test, each with a home folder
// of its own, to see what one run leaves for the next.
class tst_run_state : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

private slots:
    void keeps_nothing_between_runs();
    void one_run();
};

static QString run_child(const QString &home, const QString &working_folder, const QString &file)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home);
    environment.insert(u"XDG_CONFIG_HOME"_s, home);
    environment.insert(u"VALDREMO_TEST_CHOOSE"_s, file);
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(working_folder);
    child.start(QCoreApplication::applicationFilePath(), { u"one_run"_s });
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0)
        return u"failed run: "_s + QString::fromUtf8(child.readAll());
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    const qsizetype start = output.indexOf(u"opened in <"_s);
    if (start < 0)
        return u"no folder reported: "_s + output;
    const qsizetype end = output.indexOf(u'>', start);
    return output.mid(start + 11, end - start - 11);
}

void tst_run_state::keeps_nothing_between_runs()
{
    QTemporaryDir home, working_folder, elsewhere;
    QVERIFY(home.isValid() && working_folder.isValid() && elsewhere.isValid());
    const QString file = elsewhere.filePath(u"choisi.txt"_s);
    QFile created(file);
    QVERIFY(created.open(QIODevice::WriteOnly));
    created.close();
    const QString start_folder = QDir(working_folder.path()).canonicalPath();
    const auto left_in_home = [&] {
        return QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };

    QCOMPARE(run_child(home.path(), working_folder.path(), file), start_folder);
    QCOMPARE(left_in_home(), QStringList());
    QCOMPARE(run_child(home.path(), working_folder.path(), file), start_folder);
    QCOMPARE(left_in_home(), QStringList());
}

void tst_run_state::one_run()
{
    const QString file = qEnvironmentVariable("VALDREMO_TEST_CHOOSE");
    if (file.isEmpty())
        QSKIP("runs only as the child of keeps_nothing_between_runs");

    const ToolkitSession toolkit_session;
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
    std::printf("opened in <%s>\n", qPrintable(opened_in));
    std::fflush(stdout);
}

QTEST_MAIN(tst_run_state)
#include "tst_run_state.moc"
