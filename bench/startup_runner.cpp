// SPDX-License-Identifier: MIT
// Starts two programs in turn, interleaved, and reports for each the wall time from launch to
// exit and the peak resident memory, then the ratio of the first to the second.
// Usage: startup_runner RUNS PROBE BASELINE
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

// Each launch goes through run_once, which blocks until the child has exited, so the two programs
// never overlap. main gathers one list of runs per program and summarise reduces each list to
// medians and a range. The exit code is 0 when both targets are met, 1 when one is missed or a
// child fails, and 2 on wrong usage.
extern char **environ;

struct Run
{
    double milliseconds;
    double peak_mebibytes;
};

static Run run_once(const char *program)
{
    char *const arguments[] = { const_cast<char *>(program), nullptr };
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    // posix_spawn does not search PATH: a bare name is looked up in the current directory. It
    // returns the error number itself, 0 on success.
    if (posix_spawn(&child, program, nullptr, nullptr, arguments, environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", program);
        std::exit(1);
    }
    int status = 0;
    rusage usage {};
    // wait4 reports this child's own usage; getrusage with RUSAGE_CHILDREN would give the largest
    // peak of all children so far.
    wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", program);
        std::exit(1);
    }
    // Linux counts ru_maxrss in KiB: 51200 becomes 50 MiB.
    return { std::chrono::duration<double, std::milli>(end - start).count(),
        static_cast<double>(usage.ru_maxrss) / 1024.0 };
}

// Sorts its own copy, so the caller's order stays. The list must not be empty, or middle - 1 would
// wrap around. For 4, 1, 3, 2 the result is (2 + 3) / 2 = 2.5.
static double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Summary
{
    double median_ms, min_ms, max_ms, peak_mebibytes;
};

static Summary summarise(const std::vector<Run> &runs)
{
    std::vector<double> times, peaks;
    for (const Run &run : runs) {
        times.push_back(run.milliseconds);
        peaks.push_back(run.peak_mebibytes);
    }
    return { median(times), *std::min_element(times.begin(), times.end()),
        *std::max_element(times.begin(), times.end()), median(peaks) };
}

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: startup_runner RUNS PROBE BASELINE\n");
        return 2;
    }
    // atoi gives 0 for text that is no number; raising it to 1 keeps the lists that summarise
    // reads from being empty.
    const int runs = std::max(1, std::atoi(argv[1]));
    const char *probe = argv[2];
    const char *baseline = argv[3];
    // These launches are not recorded: they let the system cache both programs' files before
    // timing starts.
    for (int warm_up = 0; warm_up < 3; ++warm_up) {
        run_once(probe);
        run_once(baseline);
    }
    std::vector<Run> probe_runs, baseline_runs;
    for (int i = 0; i < runs; ++i) {
        // Alternate which goes first, so that neither always runs on a warmer machine.
        if (i % 2 == 0) {
            probe_runs.push_back(run_once(probe));
            baseline_runs.push_back(run_once(baseline));
        } else {
            baseline_runs.push_back(run_once(baseline));
            probe_runs.push_back(run_once(probe));
        }
    }
    const Summary program = summarise(probe_runs);
    const Summary empty = summarise(baseline_runs);
    std::printf("Start-up to the first painted frame, %d interleaved runs of each:\n", runs);
    std::printf("  %-22s median %6.1f ms  (range %.1f to %.1f ms)  peak RSS %.1f MiB\n", "Valdremo",
        program.median_ms, program.min_ms, program.max_ms, program.peak_mebibytes);
    std::printf("  %-22s median %6.1f ms  (range %.1f to %.1f ms)  peak RSS %.1f MiB\n",
        "empty Qt window", empty.median_ms, empty.min_ms, empty.max_ms, empty.peak_mebibytes);
    const double ratio = program.median_ms / empty.median_ms;
    // A difference of medians, negative when the probe needs less memory, hence the printed sign.
    const double extra_memory = program.peak_mebibytes - empty.peak_mebibytes;
    std::printf(
        "  start-up ratio %.3f (target <= 1.10: %s)\n", ratio, ratio <= 1.10 ? "met" : "MISSED");
    std::printf("  extra peak RSS %+.1f MiB (target <= +2 MiB: %s)\n", extra_memory,
        extra_memory <= 2.0 ? "met" : "MISSED");
    // A missed target is a failed run.
    return ratio <= 1.10 && extra_memory <= 2.0 ? 0 : 1;
}
