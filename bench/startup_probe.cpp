// SPDX-License-Identifier: MIT
// What main does, then exits at the first painted frame.
#include "display_server.h"
#include "first_frame.h"
#include "running_program.h"
#include "session_bus.h"

#include <QApplication>

#include <optional>

int main(int argc, char *argv[])
{
    start_no_session_bus();
    auto display_server = std::make_optional<DisplayServerCheck>(argc, argv);
    if (!display_server->missing().isEmpty())
        return 1;
    QApplication application(argc, argv);
    display_server.reset();
    RunningProgram program;
    // The window is shown; its first frame comes from the event loop, below.
    const QuitAfterFirstFrame quit_after_first_frame(program.window());
    return QApplication::exec();
}
