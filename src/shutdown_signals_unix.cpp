// SPDX-License-Identifier: MIT
#include "shutdown_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array ending_signals { SIGTERM, SIGHUP, SIGINT };

// The handler's end and the event loop's end of one socket pair.
std::array<int, 2> signal_pipe { -1, -1 };

// What each signal did before, put back once the program no longer ends on it.
std::array<struct sigaction, ending_signals.size()> earlier_actions {};

void note_signal(int)
{
    // Only what a signal handler may do: one write, the thread's errno left as it was.
    const int saved_errno = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signal_pipe[0], &byte, 1);
    errno = saved_errno;
}

} // namespace

ShutdownSignals::ShutdownSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signal_pipe.data()) != 0)
        return;
    // A full socket already holds a noted signal: the handler never waits.
    ::fcntl(signal_pipe[0], F_SETFL, ::fcntl(signal_pipe[0], F_GETFL) | O_NONBLOCK);
    signal_noted = std::make_unique<QSocketNotifier>(signal_pipe[1], QSocketNotifier::Read);
    QObject::connect(signal_noted.get(), &QSocketNotifier::activated, signal_noted.get(), [] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(signal_pipe[1], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < ending_signals.size(); ++i)
        ::sigaction(ending_signals[i], &action, &earlier_actions[i]);
}

ShutdownSignals::~ShutdownSignals()
{
    if (!signal_noted)
        return;
    for (std::size_t i = 0; i < ending_signals.size(); ++i)
        ::sigaction(ending_signals[i], &earlier_actions[i], nullptr);
    signal_noted.reset();
    ::close(signal_pipe[0]);
    ::close(signal_pipe[1]);
    signal_pipe = { -1, -1 };
}
