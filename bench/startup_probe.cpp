// SPDX-License-Identifier: MIT
// What main does, then exits at the first painted frame.
#include "display_server.h"
#include "first_frame.h"
#include "running_program.h"
#include "session_bus.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    start_no_session_bus();
    if (!missing_display_server(argc, argv).isEmpty())
        return 1;
    QApplication application(argc, argv);
    RunningProgram program;
    // The window is shown; its first frame comes from the event loop, below.
    const QuitAfterFirstFrame quit_after_first_frame(program.window());
    return QApplication::exec();
}
