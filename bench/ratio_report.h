// Collects the benchmark times and prints, per operation, our time beside the
// peer's or the floor's time on the same work, with the ratio and its target.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// Benchmarks are named "<operation>/<who>/<records>"; who is "ours" or a reference.
struct Comparison {
    std::string operation;
    std::string reference;  // "shapelib", or the floor's name
    double target;          // highest ratio allowed; 0: no target
    // Compared by the time that passed rather than the processor's time: for
    // work that waits on the disk.
    bool wallClock = false;
    // The operation whose reference run is compared (empty: this one), for
    // work measured against another operation's floor.
    std::string referenceOperation = {};
    // Ours is timed by hand (UseManualTime) as the processor time of the part
    // measured: its manual time is set beside the reference's processor time.
    bool oursManualProcessorTime = false;
    // Besides the ratio, ours must take at most this many milliseconds; 0: no limit.
    double limitMs = 0;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // Prints the table and the worst ratio against shapelib; false when a target is missed.
    bool printTable(const std::vector<Comparison>& comparisons) const;

private:
    struct Millis {
        double cpu;
        double real;
    };
    std::map<std::string, Millis> millis_;  // by benchmark name
};

}  // namespace bench
