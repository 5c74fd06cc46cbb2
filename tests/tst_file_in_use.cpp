// SPDX-License-Identifier: MIT
#include "child_run.h"
#include "file_queries.h"
#include "fixture_files.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <windows.h>

using namespace Qt::Literals::StringLiterals;

// A file that another process holds open with no sharing, which only Windows allows: the
// selection still learns its size.
class tst_file_in_use : public QObject
{
    Q_OBJECT

private slots:
    void sizes_a_file_held_exclusively_by_another_process();
};

// The other process that holds a file open.
class tst_file_in_use_child_runs : public QObject
{
    Q_OBJECT

private slots:
    void hold_open();
};

void tst_file_in_use::sizes_a_file_held_exclusively_by_another_process()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = make_file_of_size(folder.filePath(u"verrouillé.xlsx"_s), 5000);
    QVERIFY(!path.isEmpty());
    QProcess holder;
    start_child_run(holder, u"hold_open"_s, u"VALDREMO_TEST_HOLD"_s, path);
    const QByteArray output = read_until(holder, "held");
    QVERIFY2(output.contains("held"), output.constData());

    // The hold is real: opening the file to read it is refused.
    const HANDLE reader = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    const DWORD error = GetLastError();
    if (reader != INVALID_HANDLE_VALUE)
        CloseHandle(reader);
    QCOMPARE(reader, INVALID_HANDLE_VALUE);
    QCOMPARE(error, DWORD(ERROR_SHARING_VIOLATION));

    const FileSizeQuery size = query_file_size(path);
    holder.kill();
    holder.waitForFinished();
    QCOMPARE(size.error_description, QString());
    QCOMPARE(size.size_bytes, std::uint64_t(5000));
}

// The other process of the test above: opens the file with no sharing and keeps it open.
void tst_file_in_use_child_runs::hold_open()
{
    const QString path = qEnvironmentVariable("VALDREMO_TEST_HOLD");
    QVERIFY2(!path.isEmpty(), "VALDREMO_TEST_HOLD names no file to hold");
    const HANDLE held = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()),
        GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    QVERIFY(held != INVALID_HANDLE_VALUE);
    std::printf("held\n");
    std::fflush(stdout);
    Sleep(60000);
    CloseHandle(held);
}

VALDREMO_TEST_MAIN_WITH_CHILD_RUNS(tst_file_in_use, tst_file_in_use_child_runs)
#include "tst_file_in_use.moc"
