/*
 * Gathers each finished run's CPU and real times in milliseconds, keyed as "<function
 * name>/<args>", while the console reporter prints as usual. printTable then pairs, for every
 * comparison and every record count seen, the "ours" run with the reference run of the same count.
 * It prints one row per pair with the ratio and its verdict, and says whether every target and
 * limit held. ReportRuns must have received all runs before printTable is called, since printTable
 * reads only the collected map.
 */
#include "ratio_report.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    // The console output comes first; the times are then kept for the table, and a later run of
    // the same name replaces an earlier one.
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
        if (!run.error_occurred && run.iterations > 0) {
            // GetTimeUnitMultiplier gives units per second, so a run in nanoseconds converts by
            // 1e3 / 1e9 = 1e-6, and a run already in milliseconds converts by 1.
            const double toMillis = benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                                    benchmark::GetTimeUnitMultiplier(run.time_unit);
            millis_[run.run_name.function_name + "/" + run.run_name.args] = {
                run.GetAdjustedCPUTime() * toMillis, run.GetAdjustedRealTime() * toMillis};
        }
}

bool RatioReporter::printTable(const std::vector<Comparison>& comparisons) const
{
    std::set<std::string> sizes;
    for (const auto& [name, ms] : millis_)
        sizes.insert(name.substr(name.rfind('/') + 1));
    bool allMet = true;
    double worstShapelib = 0;
    std::printf("\n%-22s %8s %12s %-10s %12s %7s  %s\n", "operation", "records", "ours (ms)", "vs",
                "theirs (ms)", "ratio", "target");
    for (const Comparison& c : comparisons) {
        for (const std::string& size : sizes) {
            const auto ours = millis_.find(c.operation + "/ours/" + size);
            const std::string& referenceOperation = c.referenceOperation.empty() ? c.operation : c.referenceOperation;
            // The reference is looked up under referenceOperation when one is given, so one
            // operation's ratio can use another operation's floor.
            const auto theirs = millis_.find(referenceOperation + "/" + c.reference + "/" + size);
            // A pair with either side missing, such as a count only one side ran at, prints no
            // row.
            if (ours == millis_.end() || theirs == millis_.end())
                continue;
            // Under manual timing the time set by hand reaches the report as the real time, so
            // ours is read from there while the reference stays on CPU time.
            const double oursMs = c.wallClock || c.oursManualProcessorTime ? ours->second.real : ours->second.cpu;
            const double theirsMs = c.wallClock ? theirs->second.real : theirs->second.cpu;
            const double ratio = oursMs / theirsMs;
            std::string verdict = "-";
            if (c.target > 0) {
                const bool met = ratio <= c.target;
                allMet = allMet && met;
                char text[64];
                std::snprintf(text, sizeof text, "<= %.1f %s", c.target, met ? "met" : "MISSED");
                verdict = text;
            }
            if (c.limitMs > 0) {
                const bool met = oursMs <= c.limitMs;
                allMet = allMet && met;
                char text[64];
                std::snprintf(text, sizeof text, "%sours <= %.0f ms %s", c.target > 0 ? ", " : "", c.limitMs,
                              met ? "met" : "MISSED");
                // With both set, the verdict reads, for example, "<= 2.0 met, ours <= 50 ms met";
                // with only the limit, the ratio's "-" is dropped.
                verdict = (c.target > 0 ? verdict : std::string()) + text;
            }
            // Only rows against shapelib count toward the worst ratio printed after the table; it
            // stays 0, and is not printed, when no such row appeared.
            if (c.reference == "shapelib")
                worstShapelib = std::max(worstShapelib, ratio);
            std::printf("%-22s %8s %12.3f %-10s %12.3f %7.2f  %s%s\n", c.operation.c_str(), size.c_str(),
                        oursMs, c.reference.c_str(), theirsMs, ratio, verdict.c_str(),
                        c.wallClock ? " (wall clock)" : c.oursManualProcessorTime ? " (processor time of the part timed)" : "");
        }
    }
    if (worstShapelib > 0)
        std::printf("worst ratio vs shapelib: %.2f\n", worstShapelib);
    return allMet;
}

}  // namespace bench
