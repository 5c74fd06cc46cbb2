// SPDX-License-Identifier: MIT
// The empty Qt window of the same widget kinds as Valdremo's, which exits at its first painted
// frame: what any Qt program of this shape pays to start.
#include "baseline_window.h"
#include "first_frame.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    BaselineWindow window;
    const QuitAfterFirstFrame quit_after_first_frame(window);
    window.show();
    return QApplication::exec();
}
