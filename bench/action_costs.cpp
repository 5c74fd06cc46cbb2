// Each action's cost inside the running program, repaint included: a selection from the chosen
// path to the updated display (without the dialog), each copy, and a clear.
#include "file_import_app.h"
#include "toolkit_session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

static constexpr int runs = 1000;

static void report(
    const char *action, const std::function<void()> &prepare, const std::function<void()> &act)
{
    std::vector<double> milliseconds;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        act();
        // The changed widgets repaint and reach the window here.
        QCoreApplication::processEvents();
        milliseconds.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    const double median = milliseconds[runs / 2];
    const double p90 = milliseconds[runs * 9 / 10];
    std::printf("  %-34s median %.3f ms  p90 %.3f ms  (target median <= 1 ms: %s)\n", action,
        median, p90, median <= 1.0 ? "met" : "MISSED");
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const ToolkitSession toolkit_session;
    QWidget root;
    FileImportApp app(root);
    root.show();
    if (!QTest::qWaitForWindowExposed(&root))
        return 1;

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Relevé de compte été.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(1572864))
        return 1;
    file.close();

    std::printf("Actions inside the running program, %d runs each, repaint included:\n", runs);
    const auto shown = [&] { app.update_file_info(path); };
    report(
        "selection (path to display)", [&] { app.clear_info(); }, shown);
    report("Copier le nom", shown, [&] { app.copy_filename(); });
    report("Copier le chemin", shown, [&] { app.copy_filepath(); });
    report("Effacer", shown, [&] { app.clear_info(); });
    return 0;
}
