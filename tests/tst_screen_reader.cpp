// SPDX-License-Identifier: MIT
#include "expected_texts.h"
#include "fixture_files.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>

using namespace Qt::Literals::StringLiterals;

// A blind user's journey through the program, by keyboard only, with the real Orca screen
// reader: each step's keys go to the X server as real key events (xdotool), and the test reads
// what Orca spoke in its own record of it. The steps run in order, in one session.
class tst_screen_reader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void speaks_each_step_data();
    void speaks_each_step();

private:
    // What Orca has spoken since the session began, one utterance a line.
    QStringList spoken() const;
    QString session_report();

    std::unique_ptr<QTemporaryDir> folder;
    QString chosen_path;
    QProcess session;
    qsizetype heard_before_step = 0;
    // Each step starts where the one before left the program: after a failed one, the steps
    // that follow fail at once instead of each waiting out its time.
    bool journey_broken = false;
};

namespace {

const QString screen_reader_user = u"valdremo-screen-reader"_s;
// Orca 43 says "push button", Orca 48 "button"; Orca 48 ends fewer utterances with a period.
const QString button = u" (push )?button\\.?"_s;

// Text as Orca speaks it, maybe with a period; and as its status bar command reads the line.
QString said(const QString &text)
{
    return QRegularExpression::escape(text) + u"\\.?"_s;
}

QString read_from_status_bar(const QString &text)
{
    return QRegularExpression::escape(text) + u" status ?bar\\.?"_s;
}

QString last_lines(const QString &path, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return path + u": none"_s;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    return lines.mid(qMax(0, lines.size() - count)).join(u'\n');
}

// Whether text, one whole utterance, is what pattern says.
bool is_utterance(const QString &pattern, const QString &text)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

// Runs xdotool with these arguments on the test's X server; what went wrong, or empty.
QString run_xdotool(const QStringList &arguments)
{
    QProcess xdotool;
    xdotool.setProcessChannelMode(QProcess::MergedChannels);
    xdotool.start(u"xdotool"_s, arguments);
    if (!xdotool.waitForFinished(30000) || xdotool.exitStatus() != QProcess::NormalExit
        || xdotool.exitCode() != 0)
        return u"xdotool "_s + arguments.join(u' ') + u": "_s
            + QString::fromLocal8Bit(xdotool.readAll());
    return {};
}

} // namespace

void tst_screen_reader::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "the test needs an X server of its own");
    // Only root may start a session as another user, as CI's runs do.
    QProcess whoami;
    whoami.start(u"id"_s, { u"-u"_s });
    QVERIFY(whoami.waitForFinished());
    if (whoami.readAll().trimmed() != "0")
        QSKIP("the screen reader's session is started by root alone");
    if (QProcess::execute(u"id"_s, { u"-u"_s, screen_reader_user }) != 0)
        QFAIL("no user valdremo-screen-reader: scripts/setup.sh --tests makes it");
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    // A real file with an accented name, in a folder that the session's user may read.
    chosen_path = make_file_of_size(folder->filePath(u"Relevé.pdf"_s), 2048);
    QVERIFY(!chosen_path.isEmpty());
    QCOMPARE(
        QProcess::execute(u"chown"_s, { u"-R"_s, screen_reader_user + u":"_s, folder->path() }), 0);
    QVERIFY(QFile::setPermissions(folder->path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
            | QFile::ExeOther));

    // The session's environment is named here whole: the test's own, and the X server.
    QStringList environment { u"PATH=/usr/sbin:/usr/bin:/sbin:/bin"_s,
        u"DISPLAY="_s + qEnvironmentVariable("DISPLAY"), u"LANG=C.UTF-8"_s };
    for (const char *name : { "FONTCONFIG_FILE", "LOCPATH", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS" })
        if (qEnvironmentVariableIsSet(name))
            environment << QLatin1StringView(name) + u'=' + qEnvironmentVariable(name);
    session.setProcessChannelMode(QProcess::MergedChannels);
    // The session's first process is the first of a PID namespace of its own, and stays root's:
    // when it ends, at the end of its input, every process of the session ends, and unshare only
    // once they all have. Should the test itself end first, it ends with unshare (a process that
    // changes its user would not be told of its parent's end). Orca finds itself among the
    // processes of /proc: the namespace has a /proc of its own, mounted where the machine's is made
    // private first, in a mount namespace of its own, so that no mount reaches the machine's.
    const QString first_process = u"mount --make-rprivate /proc"
                                  " && mount -t proc -o nosuid,nodev,noexec proc /proc"
                                  " && { \"$@\" & read -r _; }"_s;
    session.start(u"unshare"_s,
        QStringList { u"--pid"_s, u"--fork"_s, u"--kill-child"_s, u"--mount"_s, u"--propagation"_s,
            u"unchanged"_s, u"bash"_s, u"-c"_s, first_process, u"session"_s, u"setpriv"_s,
            u"--reuid="_s + screen_reader_user, u"--regid="_s + screen_reader_user,
            u"--init-groups"_s, u"env"_s, u"-i"_s }
            + environment
            + QStringList { u"bash"_s, QString::fromUtf8(VALDREMO_SCREEN_READER_SESSION),
                folder->path(), QString::fromUtf8(VALDREMO_EXECUTABLE),
                QString::fromUtf8(VALDREMO_SESSION_BUS_CONFIG) });
    QVERIFY2(session.waitForStarted(), qPrintable(session.errorString()));
    // The X pointer rests in a corner, where no window is.
    QCOMPARE(run_xdotool({ u"mousemove"_s, u"1279"_s, u"1023"_s }), QString());
}

void tst_screen_reader::cleanupTestCase()
{
    session.closeWriteChannel();
    if (!session.waitForFinished(30000)) {
        session.kill();
        session.waitForFinished();
    }
}

QStringList tst_screen_reader::spoken() const
{
    QFile log(folder->filePath(u"orca.log"_s));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // "TIME - SPEECH OUTPUT: 'TEXT'", then in Orca 43 the voice's settings in braces.
    static const QRegularExpression utterance(u"SPEECH OUTPUT: '(.*?)'\\s*(\\{.*\\})?\\s*$"_s);
    QStringList texts;
    for (const QByteArray &line : log.readAll().split('\n')) {
        const QRegularExpressionMatch match
            = utterance.match(QString::fromUtf8(line).remove(u'\r'));
        if (match.hasMatch())
            texts << match.captured(1).trimmed();
    }
    return texts;
}

QString tst_screen_reader::session_report()
{
    return u"\nOrca's last lines:\n"_s + last_lines(folder->filePath(u"orca.log"_s), 15)
        + u"\nThe session:\n"_s + QString::fromLocal8Bit(session.peek(4000)) + u"\nThe program:\n"_s
        + last_lines(folder->filePath(u"program.log"_s), 10);
}

void tst_screen_reader::speaks_each_step_data()
{
    // What each step types, then the keys it presses, and what Orca must speak after them, in
    // that order, each a whole utterance (a regular expression); other utterances may come
    // between, such as the keys' own names. Nothing of not_spoken may be spoken.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("spoken_in_order");
    QTest::addColumn<QStringList>("not_spoken");

    QTest::newRow("the window opens")
        << QString() << QString()
        << QStringList { u"Valdremo frame\\.?"_s, u"Sélectionner un fichier"_s + button }
        << QStringList {};
    const QList<std::pair<const char *, QString>> tab_order {
        { "the name field", u"Nom du fichier: read only text\\.?"_s },
        { "the path field", u"Chemin complet: read only text\\.?"_s },
        { "the size field", u"Taille: read only text\\.?"_s },
        { "the button to copy the name", u"Copier le nom"_s + button },
        { "the button to copy the path", u"Copier le chemin"_s + button },
        { "the button to clear", u"Effacer"_s + button },
        { "the button to select, again", u"Sélectionner un fichier"_s + button },
    };
    for (const auto &[widget, spoken] : tab_order)
        QTest::addRow("Tab to %s", widget)
            << QString() << u"Tab"_s << QStringList { spoken } << QStringList {};
    QTest::newRow("the file dialog opens")
        << QString() << u"space"_s << QStringList { u"Sélectionner un fichier dialog.*"_s }
        << QStringList {};
    // The path is typed, as the user would, then accepted by the dialog's default button.
    QTest::newRow("a file selected")
        << chosen_path << u"Return"_s
        << QStringList { said(expected_text::file_selected(u"Relevé.pdf"_s)) } << QStringList {};
    QTest::newRow("Orca's status bar command, after the dialog")
        << QString() << u"Insert+KP_Enter Insert+KP_Enter"_s
        << QStringList { read_from_status_bar(expected_text::file_selected(u"Relevé.pdf"_s)) }
        << QStringList {};
    QTest::newRow("the name copied")
        << QString() << u"Tab Tab Tab Tab space"_s
        << QStringList { u"Copier le nom"_s + button, said(expected_text::name_copied()) }
        << QStringList {};
    QTest::newRow("Orca's status bar command, after the copy")
        << QString() << u"Insert+KP_Enter Insert+KP_Enter"_s
        << QStringList { read_from_status_bar(expected_text::name_copied()) } << QStringList {};
    QTest::newRow("the path copied")
        << QString() << u"Tab space"_s
        << QStringList { u"Copier le chemin"_s + button, said(expected_text::path_copied()) }
        << QStringList {};
    QTest::newRow("cleared") << QString() << u"Tab space"_s
                             << QStringList { u"Effacer"_s + button,
                                    said(expected_text::cleared()) }
                             << QStringList {};
    // A refused copy changes no status: the warning box alone speaks.
    QTest::newRow("a copy with nothing shown")
        << QString() << u"shift+Tab shift+Tab space"_s
        << QStringList { u"Copier le nom"_s + button, u"alert Attention\\.?"_s,
               u"Aucun fichier sélectionné\\.?"_s, u"OK"_s + button }
        << QStringList { said(expected_text::cleared()) };
    QTest::newRow("the warning closed")
        << QString() << u"Return"_s << QStringList { u"Copier le nom"_s + button }
        << QStringList { said(expected_text::cleared()) };
}

void tst_screen_reader::speaks_each_step()
{
    QFETCH(QString, typed);
    QFETCH(QString, keys);
    QFETCH(QStringList, spoken_in_order);
    QFETCH(QStringList, not_spoken);
    if (journey_broken)
        QFAIL("an earlier step failed, and this one starts where it should have ended");
    journey_broken = true;
    // Typed at a person's pace, and given time to settle: Orca drops events, the dialog's
    // answer among them, when a flood of them (a key, an insertion and a caret's move a letter)
    // outruns it.
    if (!typed.isEmpty()) {
        QCOMPARE(run_xdotool({ u"type"_s, u"--delay"_s, u"150"_s, typed }), QString());
        QTest::qWait(1000);
    }
    if (!keys.isEmpty())
        QCOMPARE(run_xdotool(QStringList { u"key"_s, u"--delay"_s, u"150"_s } + keys.split(u' ')),
            QString());

    // Orca speaks within a second; a slow machine gets more.
    QStringList heard;
    qsizetype next = 0;
    const QDeadlineTimer deadline(20000);
    while (next < spoken_in_order.size() && !deadline.hasExpired()) {
        QTest::qWait(100);
        const QStringList all = spoken();
        heard = all.mid(heard_before_step);
        next = 0;
        for (const QString &text : heard)
            if (next < spoken_in_order.size() && is_utterance(spoken_in_order[next], text))
                ++next;
        QVERIFY2(session.state() == QProcess::Running,
            qPrintable(u"the session ended"_s + session_report()));
    }
    // What comes soon after belongs to this step too.
    QTest::qWait(300);
    heard = spoken().mid(heard_before_step);
    heard_before_step += heard.size();
    qInfo().noquote() << "Orca spoke:" << (u'"' + heard.join(u"\" \""_s) + u'"');
    QVERIFY2(next == spoken_in_order.size(),
        qPrintable(u"Orca never spoke \""_s + spoken_in_order.value(next) + u"\"; it spoke \""_s
            + heard.join(u"\" \""_s) + u'"' + session_report()));
    for (const QString &text : heard)
        for (const QString &pattern : not_spoken)
            QVERIFY2(!is_utterance(pattern, text), qPrintable(u"Orca spoke \""_s + text + u'"'));
    journey_broken = false;
}

QTEST_GUILESS_MAIN(tst_screen_reader)
#include "tst_screen_reader.moc"
