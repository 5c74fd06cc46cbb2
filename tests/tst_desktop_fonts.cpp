// SPDX-License-Identifier: MIT
#include "child_run.h"
#include "own_session_bus.h"
#include "window_report.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The window's size in the fonts that desktops give: 600 by 400 where the content fits, else
// 600 wide and exactly as tall as the content, nothing cut, whatever the texts. Each row runs the
// whole program in a child run, on an X server of the test's own, with the fonts it names alone
// (a fontconfig file of its own) and the desktop's settings as that desktop writes them.
class tst_desktop_fonts : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

private slots:
    void initTestCase();
    void fits_its_content_in_each_desktop_font_data();
    void fits_its_content_in_each_desktop_font();

private:
    OwnSessionBus session_bus;
};

namespace {

// How the desktop gives its font: fontconfig's default sans-serif at Qt's own size, GNOME's
// GTK settings (read by Qt's GTK theme) or KDE's kdeglobals (read by Qt's KDE theme, or by
// Plasma's own where it is installed).
enum class FontFrom { default_sans_serif, gnome, kde };

struct DesktopFont
{
    const char *family;
    int point_size;
    const char *folder;
    const char *package;
};

const DesktopFont dejavu_sans_9 { "DejaVu Sans", 9, VALDREMO_DEJAVU_FONTS, "fonts-dejavu-core" };
const DesktopFont noto_sans_9 { "Noto Sans", 9, VALDREMO_NOTO_FONTS, "fonts-noto-core" };
const DesktopFont noto_sans_10 { "Noto Sans", 10, VALDREMO_NOTO_FONTS, "fonts-noto-core" };
const DesktopFont cantarell_11 { "Cantarell", 11, VALDREMO_CANTARELL_FONTS, "fonts-cantarell" };
const DesktopFont dejavu_sans_16 { "DejaVu Sans", 16, VALDREMO_DEJAVU_FONTS, "fonts-dejavu-core" };

bool write_file(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
        && file.write(contents) == contents.size() && file.flush();
}

// The fonts of the row alone, with Liberation Sans for the title's Arial and DejaVu for what
// the row's font lacks: the test's own fontconfig file, from the one the suite uses.
bool write_fontconfig(const QString &path, const DesktopFont &font)
{
    QFile template_file(QString::fromUtf8(VALDREMO_FONTCONFIG_TEMPLATE));
    if (!template_file.open(QIODevice::ReadOnly))
        return false;
    QByteArray contents = template_file.readAll();
    QByteArray folders;
    for (const char *folder : { font.folder, VALDREMO_DEJAVU_FONTS, VALDREMO_LIBERATION_FONTS })
        folders += QByteArray("  <dir>") + folder + "</dir>\n";
    contents.replace("@VALDREMO_FONT_DIRS@", folders);
    contents.replace("@VALDREMO_FONT_CACHE@", VALDREMO_FONT_CACHE);
    contents.replace("@VALDREMO_SANS_SERIF@", font.family);
    return write_file(path, contents);
}

QString font_text(const DesktopFont &font)
{
    return QLatin1StringView(font.family) + u' ' + QString::number(font.point_size);
}

} // namespace

Q_DECLARE_METATYPE(DesktopFont)
Q_DECLARE_METATYPE(FontFrom)

void tst_desktop_fonts::initTestCase()
{
    // Plasma's integration talks to the session bus: one of the test's own, with no services.
    const QString failed = session_bus.start();
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void tst_desktop_fonts::fits_its_content_in_each_desktop_font_data()
{
    QTest::addColumn<DesktopFont>("font");
    QTest::addColumn<FontFrom>("font_from");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QSize>("exact_size");

    struct Row
    {
        const char *name;
        DesktopFont font;
        FontFrom font_from;
        QSize exact_size;
    };
    const Row rows[] = {
        { "the default sans-serif", dejavu_sans_9, FontFrom::default_sans_serif, QSize(600, 400) },
        { "the default sans-serif, as fonts-noto-core makes it", noto_sans_9,
            FontFrom::default_sans_serif, {} },
        { "KDE Plasma's font", noto_sans_10, FontFrom::kde, {} },
        { "GNOME's font, through Qt's GTK theme", cantarell_11, FontFrom::gnome, {} },
        { "GNOME's large text size, through Qt's GTK theme", dejavu_sans_16, FontFrom::gnome, {} },
    };
    for (const Row &row : rows) {
        QTest::addRow("%s, %s", qPrintable(font_text(row.font)), row.name)
            << row.font << row.font_from << QString() << row.exact_size;
    }
    // KDE's own style, for every font; Plasma's rows have it already where it is installed.
    for (const Row &row : rows) {
        if (row.font_from != FontFrom::kde) {
            QTest::addRow("%s, %s, in the Breeze style", qPrintable(font_text(row.font)), row.name)
                << row.font << row.font_from << u"Breeze"_s << QSize();
        }
    }
}

void tst_desktop_fonts::fits_its_content_in_each_desktop_font()
{
    QFETCH(DesktopFont, font);
    QFETCH(FontFrom, font_from);
    QFETCH(QString, style);
    QFETCH(QSize, exact_size);
    if (!style.isEmpty() && !QStyleFactory::keys().contains(style, Qt::CaseInsensitive))
        QSKIP(qPrintable(style + u" is not installed here (kde-style-breeze)"_s));

    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(write_fontconfig(home.filePath(u"fonts.conf"_s), font));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"FONTCONFIG_FILE"_s, home.filePath(u"fonts.conf"_s));
    environment.insert(u"HOME"_s, home.path());
    environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u".config"_s));
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, session_bus.address());
    const QByteArray font_setting
        = QByteArray(font.family) + ' ' + QByteArray::number(font.point_size);
    if (font_from == FontFrom::gnome) {
        environment.insert(u"XDG_CURRENT_DESKTOP"_s, u"GNOME"_s);
        environment.insert(u"GSETTINGS_BACKEND"_s, u"memory"_s);
        QVERIFY(write_file(home.filePath(u".config/gtk-3.0/settings.ini"_s),
            "[Settings]\ngtk-font-name=" + font_setting + '\n'));
    } else if (font_from == FontFrom::kde) {
        environment.insert(u"XDG_CURRENT_DESKTOP"_s, u"KDE"_s);
        environment.insert(u"KDE_SESSION_VERSION"_s, u"6"_s);
        environment.insert(u"KDE_FULL_SESSION"_s, u"true"_s);
        // As Plasma's settings write it.
        QVERIFY(write_file(home.filePath(u".config/kdeglobals"_s),
            QByteArray("[General]\nfont=") + font.family + ',' + QByteArray::number(font.point_size)
                + ",-1,5,400,0,0,0,0,0,0,0,0,0,0,1\n"));
    }
    if (!style.isEmpty())
        environment.insert(u"QT_STYLE_OVERRIDE"_s, style);

    QProcess window;
    start_child_run(window, u"report_window"_s, environment);
    const QByteArray output = read_until(window, "end of window");
    QVERIFY2(window.state() == QProcess::NotRunning || window.waitForFinished(30000),
        output.constData());
    const QByteArray errors = window.readAllStandardError();
    QVERIFY2(
        output.contains("end of window") && window.exitCode() == 0, (output + errors).constData());
    const QMap<QString, QString> seen = reported_values(output, "window ");

    QVERIFY2(seen[u"font"_s] == font_text(font),
        qPrintable(u"the window's font is %1, not %2: is %3 installed?"_s.arg(
            seen[u"font"_s], font_text(font), QLatin1StringView(font.package))));
    if (!style.isEmpty())
        QCOMPARE(seen[u"style"_s].toLower(), style.toLower());
    verify_window_report(seen, exact_size);
    if (font.point_size >= 16)
        QVERIFY2(reported_size(seen[u"size"_s]).height() > 400,
            "a large text size must make the window taller");
}

VALDREMO_TEST_MAIN_WITH_CHILD_RUNS(tst_desktop_fonts, WindowReportChildRun)
#include "tst_desktop_fonts.moc"
