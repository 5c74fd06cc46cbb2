// SPDX-License-Identifier: MIT
#include "display_server.h"
#include "running_program.h"
#include "session_bus.h"

#include <QApplication>

#include <cstdio>
#include <optional>

int main(int argc, char *argv[])
{
    start_no_session_bus();
    auto display_server = std::make_optional<DisplayServerCheck>(argc, argv);
    // QApplication aborts the process when its platform plugin cannot start, so this check has to
    // come first; an empty text lets the start go on.
    if (const QString missing = display_server->missing(); !missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", missing.toLocal8Bit().constData());
        return 1;
    }
    QApplication application(argc, argv);
    display_server.reset();
    // Declared after application, so destroyed before it.
    const RunningProgram program;
    return QApplication::exec();
}
