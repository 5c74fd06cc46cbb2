// SPDX-License-Identifier: MIT
#include "child_run.h"
#include "fixture_files.h"
#include "open_window.h"
#include "text_contrast.h"

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QStyle>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <optional>
#include <windows.h>

using namespace Qt::Literals::StringLiterals;

// The window in each Windows style that Qt picks and in Windows' light and dark modes for apps,
// each in a child run started after the mode is set, as Windows starts a program: the style in
// use, the colour scheme Qt reports, how well the texts stand out from their backgrounds, and
// whether the status line's border shows on all four sides.
class tst_windows_look : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void stays_legible_in_each_style_and_mode_data();
    void stays_legible_in_each_style_and_mode();

private:
    std::optional<DWORD> mode_before;
    bool mode_read = false;
};

// The window whose look the test reads, in a process of its own.
class tst_windows_look_child_runs : public QObject
{
    Q_OBJECT

private slots:
    void report_look();
};

namespace {

const wchar_t personalize_key[]
    = LR"(Software\Microsoft\Windows\CurrentVersion\Themes\Personalize)";
const wchar_t light_apps_value[] = L"AppsUseLightTheme";

std::optional<DWORD> apps_light_mode()
{
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, personalize_key, light_apps_value, RRF_RT_REG_DWORD,
            nullptr, &value, &size)
        != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

bool set_apps_light_mode(std::optional<DWORD> value)
{
    if (!value) {
        const LSTATUS status
            = RegDeleteKeyValueW(HKEY_CURRENT_USER, personalize_key, light_apps_value);
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    return RegSetKeyValueW(HKEY_CURRENT_USER, personalize_key, light_apps_value, REG_DWORD, &*value,
               sizeof *value)
        == ERROR_SUCCESS;
}

} // namespace

void tst_windows_look::initTestCase()
{
    mode_before = apps_light_mode();
    mode_read = true;
}

void tst_windows_look::cleanup()
{
    if (mode_read)
        QVERIFY(set_apps_light_mode(mode_before));
}

void tst_windows_look::stays_legible_in_each_style_and_mode_data()
{
    QTest::addColumn<QStringList>("qt_arguments");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("style");
    // Wine reports Windows 7 to 10, so Qt takes the Windows 11 style only when told to.
    QTest::newRow("the style Qt picks here, light mode")
        << QStringList() << false << u"windowsvista"_s;
    QTest::newRow("the style Qt picks here, dark mode")
        << QStringList() << true << u"windowsvista"_s;
    QTest::newRow("Windows 11 style, light mode")
        << QStringList { u"-style"_s, u"windows11"_s } << false << u"windows11"_s;
    QTest::newRow("Windows 11 style, dark mode")
        << QStringList { u"-style"_s, u"windows11"_s } << true << u"windows11"_s;
}

void tst_windows_look::stays_legible_in_each_style_and_mode()
{
    QFETCH(QStringList, qt_arguments);
    QFETCH(bool, dark);
    QFETCH(QString, style);
    QVERIFY(set_apps_light_mode(dark ? 0 : 1));

    QProcess child;
    start_child_run(child, u"report_look"_s, u"VALDREMO_REPORT_LOOK"_s, u"1"_s, qt_arguments);
    const QByteArray output = read_until(child, "end of look\n");
    QVERIFY2(
        child.state() == QProcess::NotRunning || child.waitForFinished(30000), output.constData());
    const QMap<QString, QString> look = reported_values(output, "look ");
    QVERIFY2(look.contains(u"style"_s), output.constData());

    QCOMPARE(look[u"style"_s], style);
    QCOMPARE(look[u"scheme"_s], dark ? u"dark"_s : u"light"_s);
    int texts = 0;
    int edges = 0;
    for (auto part = look.cbegin(); part != look.cend(); ++part) {
        const QString seen = part.key() + u": "_s + part.value() + u":1"_s;
        if (part.key().startsWith(u"contrast "_s)) {
            ++texts;
            QVERIFY2(part.value().toDouble() >= 4.5, qPrintable(seen));
        } else if (part.key().startsWith(u"border "_s)) {
            // Faint is how Windows 11 draws borders; an edge in the window's own colour (1:1),
            // as a classic sunken panel's shadow is in the dark scheme, is no border at all.
            ++edges;
            QVERIFY2(part.value().toDouble() > 1.03, qPrintable(seen));
        }
    }
    QCOMPARE(texts, 8);
    QCOMPARE(edges, 4);
}

// The child run: shows the window with a chosen file and prints what it looks like.
void tst_windows_look_child_runs::report_look()
{
    QTemporaryDir folder;
    const QString path = make_file_of_size(folder.filePath(u"Relevé de compte.pdf"_s), 1536);
    QVERIFY(!path.isEmpty());
    OpenWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.root));
    window.app.update_file_info(path);
    QCoreApplication::processEvents();
    const QImage image = window.root.grab().toImage();

    report_value("look ", u"style"_s, QApplication::style()->name());
    const bool dark = QGuiApplication::styleHints()->colorScheme() == Qt::ColorScheme::Dark;
    report_value("look ", u"scheme"_s, dark ? u"dark"_s : u"light"_s);
    const QMap<QString, double> contrasts = text_contrasts(window.root, image);
    for (auto text = contrasts.cbegin(); text != contrasts.cend(); ++text)
        report_value("look contrast ", text.key(), QString::number(text.value(), 'f', 2));
    const QMap<QString, double> border = status_border_contrasts(window.root, image);
    for (auto edge = border.cbegin(); edge != border.cend(); ++edge)
        report_value("look border ", edge.key(), QString::number(edge.value(), 'f', 2));
    std::printf("end of look\n");
    std::fflush(stdout);
}

VALDREMO_TEST_MAIN_WITH_CHILD_RUNS(tst_windows_look, tst_windows_look_child_runs)
#include "tst_windows_look.moc"
