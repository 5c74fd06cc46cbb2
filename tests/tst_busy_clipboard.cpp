// SPDX-License-Identifier: MIT
#include "child_run.h"
#include "expected_texts.h"
#include "fixture_files.h"
#include "modal_driver.h"
#include "open_window.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <windows.h>

using namespace Qt::Literals::StringLiterals;

// Windows' clipboard as other programs meet it: one that another program holds open, for a
// moment or for long, and a copied path that outlives the program.
class tst_busy_clipboard : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void copies_only_what_reaches_the_clipboard_data();
    void copies_only_what_reaches_the_clipboard();
    void the_copy_outlives_the_program();

private:
    std::unique_ptr<QTemporaryDir> folder;
    QString path;
};

// The other programs of the tests: one that holds the clipboard, one that copies and ends.
class tst_busy_clipboard_child_runs : public QObject
{
    Q_OBJECT

private slots:
    void hold_clipboard();
    void copy_path_and_end();
};

namespace {

// The clipboard as another program puts text on it and reads it, through Windows alone. (Under
// Wine, text put there through Qt's OLE clipboard still reads as Qt's own after another process
// has replaced it, and comes back when this process ends.)
bool put_text(const QString &text)
{
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    const SIZE_T bytes = (SIZE_T(text.size()) + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    auto *characters = memory ? static_cast<wchar_t *>(GlobalLock(memory)) : nullptr;
    if (characters) {
        text.toWCharArray(characters);
        characters[text.size()] = L'\0';
        GlobalUnlock(memory);
    }
    const bool put = characters && SetClipboardData(CF_UNICODETEXT, memory);
    if (!put && memory)
        GlobalFree(memory);
    CloseClipboard();
    return put;
}

QString text_on_clipboard()
{
    if (!OpenClipboard(nullptr))
        return u"(the clipboard could not be opened)"_s;
    QString text;
    if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
        text = QString::fromWCharArray(static_cast<const wchar_t *>(GlobalLock(memory)));
        GlobalUnlock(memory);
    }
    CloseClipboard();
    return text;
}

} // namespace

void tst_busy_clipboard::initTestCase()
{
    // Qt's offscreen platform keeps a clipboard of its own, which proves nothing here.
    QCOMPARE(QGuiApplication::platformName(), u"windows"_s);
}

void tst_busy_clipboard::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    path = make_file_of_size(folder->filePath(u"Relevé de compte – été.pdf"_s), 1536);
    QVERIFY(!path.isEmpty());
}

void tst_busy_clipboard::cleanup()
{
    folder.reset();
}

void tst_busy_clipboard::copies_only_what_reaches_the_clipboard_data()
{
    // How long the other program holds the clipboard: some milliseconds, or until it is told to
    // let go, which comes only once the copy has given up.
    QTest::addColumn<int>("hold_ms");
    QTest::addColumn<bool>("copied");
    QTest::newRow("held for a moment") << 150 << true;
    QTest::newRow("held until the copy gave up") << -1 << false;
}

void tst_busy_clipboard::copies_only_what_reaches_the_clipboard()
{
    QFETCH(int, hold_ms);
    QFETCH(bool, copied);
    OpenWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.root));
    window.app.update_file_info(path);
    QVERIFY(put_text(u"avant"_s));
    const QString status_before = window.status();

    QProcess holder;
    start_child_run(
        holder, u"hold_clipboard"_s, u"VALDREMO_HOLD_CLIPBOARD_MS"_s, QString::number(hold_ms));
    QVERIFY(read_until(holder, "held").contains("held"));
    MessageBoxSeen box;
    if (!copied)
        window.driver.expect(press_ok(box, &window.root));
    // The window answers again, and shows why the copy failed, while the other program still
    // holds on.
    window.click(u"Copier le chemin"_s);
    window.verify_dialogs_answered();
    if (hold_ms < 0) {
        QCOMPARE(holder.state(), QProcess::Running);
        holder.write("let go\n");
        holder.closeWriteChannel();
    }
    QVERIFY(holder.state() == QProcess::NotRunning || holder.waitForFinished(30000));
    QCOMPARE(holder.exitCode(), 0);

    if (copied) {
        QCOMPARE(text_on_clipboard(), path);
        QCOMPARE(window.status(), expected_text::path_copied());
    } else {
        QCOMPARE(box.title, u"Erreur"_s);
        QCOMPARE(box.icon, int(QMessageBox::Critical));
        const QString sentence = u"Erreur lors de la copie dans le presse-papier:\n"_s;
        QVERIFY2(box.text.startsWith(sentence) && box.text.size() > sentence.size(),
            qPrintable(box.text));
        QCOMPARE(box.status_when_shown, status_before);
        QCOMPARE(window.status(), status_before);
        QCOMPARE(text_on_clipboard(), u"avant"_s);
    }
}

void tst_busy_clipboard::the_copy_outlives_the_program()
{
    QVERIFY(put_text(u"avant"_s));
    QProcess program;
    start_child_run(program, u"copy_path_and_end"_s, u"VALDREMO_COPY_PATH"_s, path);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(text_on_clipboard(), path);
}

// A child run: another program that holds the clipboard open, through a window of its own, for
// VALDREMO_HOLD_CLIPBOARD_MS, or, when that is negative, until a line comes on its input.
void tst_busy_clipboard_child_runs::hold_clipboard()
{
    const QString hold_ms = qEnvironmentVariable("VALDREMO_HOLD_CLIPBOARD_MS");
    if (hold_ms.isEmpty())
        QFAIL("VALDREMO_HOLD_CLIPBOARD_MS is not set");
    const HWND window = CreateWindowExW(
        0, L"STATIC", L"holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    QVERIFY(window);
    QVERIFY(OpenClipboard(window));
    std::printf("held\n");
    std::fflush(stdout);
    if (hold_ms.toInt() < 0) {
        char told[16];
        QVERIFY(std::fgets(told, sizeof told, stdin));
    } else {
        Sleep(DWORD(hold_ms.toInt()));
    }
    QVERIFY(CloseClipboard());
    DestroyWindow(window);
}

// A child run: the program copies the path, then ends.
void tst_busy_clipboard_child_runs::copy_path_and_end()
{
    const QString copied_path = qEnvironmentVariable("VALDREMO_COPY_PATH");
    if (copied_path.isEmpty())
        QFAIL("VALDREMO_COPY_PATH is not set");
    OpenWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.root));
    window.app.update_file_info(copied_path);
    window.click(u"Copier le chemin"_s);
    QCOMPARE(window.status(), expected_text::path_copied());
}

VALDREMO_TEST_MAIN_WITH_CHILD_RUNS(tst_busy_clipboard, tst_busy_clipboard_child_runs)
#include "tst_busy_clipboard.moc"
