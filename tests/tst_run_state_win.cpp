// SPDX-License-Identifier: MIT
#include "child_run.h"
#include "native_dialog_driver.h"
#include "open_window.h"

#include <QByteArray>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <string>
#include <windows.h>

using namespace Qt::Literals::StringLiterals;

// Runs the program twice in child processes of this test, one of them killed while its file
// dialog is open, to see what it leaves in Qt's settings, which all Qt programs share in the
// registry.
class tst_run_state : public QObject
{
    Q_OBJECT

private slots:
    void leaves_qt_settings_as_they_were();
};

// The processes that the tests start and watch.
class tst_run_state_child_runs : public QObject
{
    Q_OBJECT

private slots:
    void one_run();
};

namespace {

const std::wstring qt_settings_key = LR"(Software\QtProject)";

// Every key and value under that key of HKEY_CURRENT_USER, read without creating anything.
void list_keys_and_values(const std::wstring &path, QStringList &listed)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    listed << QString::fromStdWString(path);
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD name_length = 256;
        DWORD type = 0;
        BYTE data[4096];
        DWORD data_size = sizeof data;
        if (RegEnumValueW(key, index, name, &name_length, nullptr, &type, data, &data_size)
            != ERROR_SUCCESS)
            break;
        listed << u"%1\\%2 = %3:%4"_s.arg(QString::fromStdWString(path),
            QString::fromWCharArray(name, int(name_length)), QString::number(type),
            QString::fromLatin1(
                QByteArray(reinterpret_cast<const char *>(data), int(data_size)).toHex()));
    }
    std::vector<std::wstring> subkeys;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD name_length = 256;
        if (RegEnumKeyExW(key, index, name, &name_length, nullptr, nullptr, nullptr, nullptr)
            != ERROR_SUCCESS)
            break;
        subkeys.emplace_back(name, name_length);
    }
    RegCloseKey(key);
    for (const std::wstring &subkey : subkeys)
        list_keys_and_values(path + L'\\' + subkey, listed);
}

QStringList qt_settings_in_registry()
{
    QStringList listed;
    list_keys_and_values(qt_settings_key, listed);
    return listed;
}

// A value that another Qt program keeps in those settings.
bool seed_another_programs_value(const std::wstring &subkey)
{
    const std::wstring text = L"file:///C:/Users/autre/Documents";
    return RegSetKeyValueW(HKEY_CURRENT_USER, (qt_settings_key + subkey).c_str(), L"lastVisited",
               REG_SZ, text.c_str(), DWORD((text.size() + 1) * sizeof(wchar_t)))
        == ERROR_SUCCESS;
}

} // namespace

void tst_run_state::leaves_qt_settings_as_they_were()
{
    RegDeleteTreeW(HKEY_CURRENT_USER, qt_settings_key.c_str());
    // Not under OrganizationDefaults, where Qt's own dialog keeps its state: merely opening
    // those settings would make that key, and the test would not see it.
    QVERIFY(seed_another_programs_value(LR"(\FileDialog)"));
    const QStringList seeded = qt_settings_in_registry();
    QCOMPARE(seeded.size(), 3);

    QProcess cancelled;
    start_child_run(cancelled, u"one_run"_s, u"VALDREMO_TEST_RUN"_s, u"cancel"_s);
    QVERIFY(cancelled.waitForFinished(60000));
    const QByteArray cancelled_output = cancelled.readAll();
    QCOMPARE(cancelled.exitStatus(), QProcess::NormalExit);
    QVERIFY2(cancelled.exitCode() == 0, cancelled_output.constData());
    QVERIFY2(cancelled_output.contains("dialog open"), cancelled_output.constData());
    QCOMPARE(qt_settings_in_registry(), seeded);

    QProcess killed;
    start_child_run(killed, u"one_run"_s, u"VALDREMO_TEST_RUN"_s, u"stay"_s);
    const QByteArray output = read_until(killed, "dialog open");
    QVERIFY2(output.contains("dialog open"), output.constData());
    killed.kill();
    QVERIFY(killed.waitForFinished(30000));
    QCOMPARE(qt_settings_in_registry(), seeded);
}

void tst_run_state_child_runs::one_run()
{
    const QString mode = qEnvironmentVariable("VALDREMO_TEST_RUN");
    QVERIFY2(!mode.isEmpty(), "VALDREMO_TEST_RUN says nothing of the run");

    OpenWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.root));
    NativeDialogDriver driver;
    driver.expect([&](const NativeDialogDriver::Dialog &dialog) {
        std::printf("dialog open\n");
        std::fflush(stdout);
        if (mode != u"cancel"_s)
            return false;
        dialog.cancel();
        return true;
    });
    window.click(u"Sélectionner un fichier"_s);
    QVERIFY(driver.all_done());
}

VALDREMO_TEST_MAIN_WITH_CHILD_RUNS(tst_run_state, tst_run_state_child_runs)
#include "tst_run_state_win.moc"
