// The stopwatches of the benchmarks: each compares two ways of doing the
// same work in one run, timing both with the same one, so their ratio is
// fair. secondsOf measures the wall clock; threadSecondsOf the calling
// thread's processor time (its system calls included), which other work on
// a shared machine does not tilt.
#pragma once

#include <chrono>
#include <ctime>
#include <utility>

template <typename Function>
double secondsOf(Function &&function)
{
    const auto begin = std::chrono::steady_clock::now();
    std::forward<Function>(function)();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

template <typename Function>
double threadSecondsOf(Function &&function)
{
    const auto now = [] {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
    };
    const double begin = now();
    std::forward<Function>(function)();
    return now() - begin;
}
