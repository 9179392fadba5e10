// The one stopwatch of the benchmarks: each compares two ways of doing the
// same work in one run, timing both with this, so their ratio is fair.
#pragma once

#include <chrono>
#include <utility>

template <typename Function>
double secondsOf(Function &&function)
{
    const auto begin = std::chrono::steady_clock::now();
    std::forward<Function>(function)();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}
