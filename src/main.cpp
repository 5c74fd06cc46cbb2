// SPDX-License-Identifier: MIT
#include "display_server.h"
#include "running_program.h"
#include "session_bus.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    start_no_session_bus();
    if (const QString missing = missing_display_server(argc, argv); !missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", missing.toLocal8Bit().constData());
        return 1;
    }
    QApplication application(argc, argv);
    const RunningProgram program;
    return QApplication::exec();
}
