#pragma once
// What every benchmark program does the same way: its RUNS argument, its one way out
// when a run did not do what it was timed for, and the median of its runs.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

// The program's name, as its messages start.
inline const char* Program = "tarvane_bench";

// std::exit, not a return from main: a check fails deep inside a timed action, even inside
// a dialog's event loop. Objects of static storage still go, the dump folder among them.
[[noreturn]] inline void Fail(const std::string& what)
{
    std::fprintf(stderr, "%s: %s\n", Program, what.c_str());
    std::exit(1);
}

// The runs the command line asks for, or fallback when it names none.
inline int Runs(int argc, char** argv, int fallback)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : fallback;
    if (runs < 1)
        Fail("RUNS must be positive");
    return runs;
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The median time of run, called runs times, in milliseconds.
template <typename TRun>
double MedianMs(int runs, TRun run)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return Median(ms);
}

}  // namespace bench
