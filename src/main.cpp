// SPDX-License-Identifier: MIT
#include "running_program.h"
#include "session_bus.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    start_no_session_bus();
    QApplication application(argc, argv);
    const RunningProgram program;
    return QApplication::exec();
}
