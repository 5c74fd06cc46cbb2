// SPDX-License-Identifier: MIT
#include "child_run.h"
#include "window_report.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

#include <optional>
#include <string>
#include <windows.h>

using namespace Qt::Literals::StringLiterals;

// The window's size in Windows' message font, from which Qt takes its own: 600 by 400 where the
// content fits, else 600 wide and exactly as tall as the content, nothing cut, whatever the
// texts. Each row sets the message font as the display settings do, then runs the whole program
// in a child run, in each of the Windows 10 and 11 styles.
class tst_desktop_fonts : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

private slots:
    void initTestCase();
    void cleanup();
    void fits_its_content_in_each_desktop_font_data();
    void fits_its_content_in_each_desktop_font();

private:
    std::optional<NONCLIENTMETRICSW> metrics_before;
};

namespace {

std::optional<NONCLIENTMETRICSW> non_client_metrics()
{
    NONCLIENTMETRICSW metrics {};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return std::nullopt;
    return metrics;
}

// As the display settings keep it: in the user's profile, for every program started after.
bool set_non_client_metrics(NONCLIENTMETRICSW metrics)
{
    return SystemParametersInfoW(
        SPI_SETNONCLIENTMETRICS, sizeof metrics, &metrics, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
}

} // namespace

void tst_desktop_fonts::initTestCase()
{
    metrics_before = non_client_metrics();
    QVERIFY(metrics_before);
}

void tst_desktop_fonts::cleanup()
{
    if (metrics_before)
        QVERIFY(set_non_client_metrics(*metrics_before));
}

void tst_desktop_fonts::fits_its_content_in_each_desktop_font_data()
{
    // An empty family keeps the message font that the system has.
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("point_size");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QSize>("exact_size");
    for (const QString &style : { u"windowsvista"_s, u"windows11"_s }) {
        QTest::addRow("the system's message font, %s", qPrintable(style))
            << QString() << 0 << style << QSize(600, 400);
        // Windows 11's Segoe UI 9 is about as tall as Noto Sans 9, which the prefix has.
        QTest::addRow("Noto Sans 9 as the message font, %s", qPrintable(style))
            << u"Noto Sans"_s << 9 << style << QSize();
        QTest::addRow("Noto Sans 14, a large text size, %s", qPrintable(style))
            << u"Noto Sans"_s << 14 << style << QSize();
    }
}

void tst_desktop_fonts::fits_its_content_in_each_desktop_font()
{
    QFETCH(QString, family);
    QFETCH(int, point_size);
    QFETCH(QString, style);
    QFETCH(QSize, exact_size);
    if (!family.isEmpty()) {
        NONCLIENTMETRICSW metrics = *metrics_before;
        LOGFONTW &font = metrics.lfMessageFont;
        // In pixels at 96 dots per inch, as Windows keeps it.
        font.lfHeight = -MulDiv(point_size, 96, 72);
        font.lfWeight = FW_NORMAL;
        const std::wstring name = family.toStdWString();
        font.lfFaceName[name.copy(font.lfFaceName, LF_FACESIZE - 1)] = L'\0';
        QVERIFY(set_non_client_metrics(metrics));
    }

    QProcess window;
    start_child_run(
        window, u"report_window"_s, u"VALDREMO_REPORT_WINDOW"_s, u"1"_s, { u"-style"_s, style });
    const QByteArray output = read_until(window, "end of window");
    QVERIFY2(window.state() == QProcess::NotRunning || window.waitForFinished(30000),
        output.constData());
    QVERIFY2(
        output.contains("end of window"), (output + window.readAllStandardError()).constData());
    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
    QCOMPARE(window.exitCode(), 0);
    const QMap<QString, QString> seen = reported_values(output, "window ");

    QCOMPARE(seen[u"style"_s], style);
    if (!family.isEmpty()) {
        QVERIFY2(seen[u"font"_s] == family + u' ' + QString::number(point_size),
            qPrintable(u"the window's font is %1: the prefix has no %2 (register_fonts)"_s.arg(
                seen[u"font"_s], family)));
    }
    verify_window_report(seen, exact_size);
    if (point_size >= 14)
        QVERIFY2(reported_size(seen[u"size"_s]).height() > 400,
            "a large text size must make the window taller");
}

VALDREMO_TEST_MAIN_WITH_CHILD_RUNS(tst_desktop_fonts, WindowReportChildRun)
#include "tst_desktop_fonts_win.moc"
