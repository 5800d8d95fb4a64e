#pragma once
// What the benchmark programs share: their "--rows N --runs R" options and
// the median of the timed runs.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace bench {

// Reads "--rows N" and "--runs R"; what is not given keeps its default.
inline void rowsAndRuns(int argc, char** argv, int& rows, int& runs)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--rows"))
            rows = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--runs"))
            runs = std::atoi(argv[++i]);
    }
}

// The middle run (the upper one of an even count); 0 without runs.
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace bench
