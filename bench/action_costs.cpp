// SPDX-License-Identifier: MIT
// Each action's cost inside the running program, repaint included, against the same change of
// the same kinds of widgets in the empty Qt window: a selection as a click on "Sélectionner un
// fichier" makes it, from the chosen path to the updated display (the dialog's answer given at
// once), each copy, and a clear. The two are timed in turn, run
// after run, so that both see the same machine.
#include "baseline_window.h"
#include "file_dialog.h"
#include "running_program.h"
#include "session_bus.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

static constexpr int runs = 1000;
static constexpr double target_ratio = 1.10;

struct Change
{
    std::function<void()> prepare;
    std::function<void()> act;
};

// The time of act, from its start until the changed widgets have repainted.
static double milliseconds_of(const Change &change)
{
    change.prepare();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    change.act();
    QCoreApplication::processEvents();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

static double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Prints the action's figures; false when it missed its target.
static bool report(const char *action, const Change &program, const Change &baseline)
{
    std::vector<double> program_times, baseline_times;
    for (int i = 0; i < runs; ++i) {
        program_times.push_back(milliseconds_of(program));
        baseline_times.push_back(milliseconds_of(baseline));
    }
    const double program_median = median(program_times);
    const double baseline_median = median(baseline_times);
    const double ratio = program_median / baseline_median;
    std::printf("  %-28s median %.3f ms  empty window %.3f ms  ratio %.3f (target <= %.2f: %s)\n",
        action, program_median, baseline_median, ratio, target_ratio,
        ratio <= target_ratio ? "met" : "MISSED");
    return ratio <= target_ratio;
}

int main(int argc, char *argv[])
{
    using namespace Qt::Literals::StringLiterals;
    start_no_session_bus();
    QApplication application(argc, argv);
    QTemporaryDir folder;
    const QString name = u"Relevé de compte été.pdf"_s;
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(1572864))
        return 1;
    file.close();

    // The dialog answers at once with the path, as if the user had chosen it.
    RunningProgram program([&path](QWidget &) { return FileChoice { path, {} }; });
    QWidget &root = program.window();
    FileImportApp &app = program.file_import_app();
    root.move(0, 0);
    BaselineWindow baseline;
    baseline.move(640, 0);
    baseline.show();
    if (!QTest::qWaitForWindowExposed(&root) || !QTest::qWaitForWindowExposed(&baseline))
        return 1;

    // The same texts in both windows; each prepare leaves a different status text, so that
    // every action repaints the status line too. A copy in any Qt program hands the text to the
    // clipboard, which costs a round trip to the X server: the empty window does it too.
    const auto show_in_baseline = [&] {
        baseline.fields[0]->setText(name);
        baseline.fields[1]->setText(path);
        baseline.fields[2]->setText(u"1.5 Mo"_s);
    };
    const auto clear_baseline = [&] {
        for (QLineEdit *field : baseline.fields)
            field->clear();
        baseline.status->setText(u"Informations effacées"_s);
    };
    const auto show_in_program = [&] {
        app.clear_info();
        app.update_file_info(path);
    };

    std::printf("Actions inside the running program against the same change in the empty Qt "
                "window,\n%d interleaved runs each, repaint included:\n",
        runs);
    bool all_met = report("selection (path to display)",
        { [&] { app.clear_info(); }, [&] { app.select_file(); } },
        { clear_baseline, [&] {
             show_in_baseline();
             baseline.status->setText(u"Fichier sélectionné: "_s + name);
         } });
    // A copy in the empty window: the same text to the clipboard, the same kind of status.
    const auto baseline_copy = [&](const QString &text, const QString &status) -> Change {
        return { [&] {
                    show_in_baseline();
                    baseline.status->setText(u"Informations effacées"_s);
                },
            [&, text, status] {
                QGuiApplication::clipboard()->setText(text);
                baseline.status->setText(status);
            } };
    };
    all_met &= report("Copier le nom", { show_in_program, [&] { app.copy_filename(); } },
        baseline_copy(name, u"Nom du fichier copié dans le presse-papier"_s));
    all_met &= report("Copier le chemin", { show_in_program, [&] { app.copy_filepath(); } },
        baseline_copy(path, u"Chemin du fichier copié dans le presse-papier"_s));
    all_met &= report("Effacer",
        { [&] {
             show_in_program();
             app.copy_filename();
         },
            [&] { app.clear_info(); } },
        { [&] {
             show_in_baseline();
             baseline.status->setText(u"Nom du fichier copié dans le presse-papier"_s);
         },
            clear_baseline });
    return all_met ? 0 : 1;
}
