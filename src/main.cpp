// SPDX-License-Identifier: MIT
#include "running_program.h"

#include <QApplication>

// Runs the window until Qt's event loop ends, returning its exit status.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const RunningProgram program;
    return QApplication::exec();
}
