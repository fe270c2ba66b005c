#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// The console reporter that also keeps the time per iteration of every
// benchmark, so a run can end with its ratios against the baselines measured
// in it. With repetitions the fastest one counts: the machine's other load
// only adds.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !r.error_occurred) {
                const std::string name = r.run_name.function_name;
                const double t = r.GetAdjustedRealTime();
                if (!ns.count(name) || t < ns[name]) {
                    ns[name] = t;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // By the name the benchmark was registered with.
    std::map<std::string, double> ns;
};

}  // namespace bench
