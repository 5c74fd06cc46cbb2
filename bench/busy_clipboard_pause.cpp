// SPDX-License-Identifier: MIT
// How long the window stands still when "Copier le chemin" meets a clipboard that another
// program holds open and does not let go: the longest gap between the ticks of a 1 ms timer,
// from just before the click to the box that says why the copy failed, for each of ten copies.
// The program tries for 300 ms; what a loaded machine adds shows here, and is not asserted
// anywhere.
#include "running_program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include <windows.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The other program: holds the clipboard open until a line comes on its input.
int hold_clipboard()
{
    const HWND window = CreateWindowExW(
        0, L"STATIC", L"holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!window || !OpenClipboard(window))
        return 1;
    std::printf("held\n");
    std::fflush(stdout);
    char line[16];
    const bool told = std::fgets(line, sizeof line, stdin) != nullptr;
    CloseClipboard();
    DestroyWindow(window);
    return told ? 0 : 1;
}

// The longest gap between ticks while one copy meets the held clipboard, in milliseconds.
double one_pause(QPushButton &copy)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last_tick = 0;
    qint64 longest = 0;
    bool answered = false;
    QEventLoop until_answered;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last_tick);
        last_tick = now;
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            answered = true;
            box->accept();
            until_answered.quit();
        }
    });
    tick.start();
    QTimer::singleShot(50, &copy, &QPushButton::click);
    QTimer::singleShot(10000, &until_answered, &QEventLoop::quit);
    until_answered.exec();
    return answered ? double(longest) / 1e6 : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "hold") == 0)
        return hold_clipboard();
    QApplication application(argc, argv);
    QTemporaryDir folder;
    QFile file(folder.filePath(u"rapport.txt"_s));
    if (!file.open(QIODevice::WriteOnly) || !file.resize(1536))
        return 1;
    file.close();

    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(), { u"hold"_s });
    if (!holder.waitForReadyRead(30000) || !holder.readAllStandardOutput().contains("held")) {
        std::fprintf(stderr, "the other program did not take the clipboard\n");
        return 1;
    }
    RunningProgram program;
    QWidget &root = program.window();
    FileImportApp &app = program.file_import_app();
    while (!root.windowHandle() || !root.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    app.update_file_info(file.fileName());
    QPushButton *copy = nullptr;
    for (QPushButton *button : root.findChildren<QPushButton *>())
        if (button->text() == u"Copier le chemin"_s)
            copy = button;

    std::vector<double> pauses;
    for (int copy_number = 0; copy && copy_number < 10; ++copy_number)
        pauses.push_back(one_pause(*copy));
    holder.write("let go\n");
    holder.closeWriteChannel();
    holder.waitForFinished(30000);
    if (pauses.empty() || *std::min_element(pauses.begin(), pauses.end()) < 0) {
        std::fprintf(stderr, "a copy never said why it failed\n");
        return 1;
    }
    std::sort(pauses.begin(), pauses.end());
    std::printf("Copier le chemin, the clipboard held by another program, 10 copies: the window "
                "stood still for %.0f ms at the median, %.0f ms at most (it tries for 300 ms)\n",
        (pauses[4] + pauses[5]) / 2, pauses.back());
    return 0;
}
