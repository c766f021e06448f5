#pragma once
// Timing and statistics shared by the benchmark programs.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace bench {

using WallClock = std::chrono::steady_clock;

inline double msSince(WallClock::time_point t) { return std::chrono::duration<double, std::milli>(WallClock::now() - t).count(); }

/// CPU time of the whole process, in ms.
inline double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

/// The value at fraction p (0..1) of the sorted values, nearest rank; 0 for none.
inline double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

inline double median(std::vector<double> v) { return percentile(std::move(v), 0.5); }

} // namespace bench
