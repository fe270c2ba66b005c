#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace bench {

// The reporter that also keeps the time per iteration of every benchmark, so
// a run can end with its ratios against the baselines measured in it. With
// repetitions the fastest one counts: the machine's other load only adds.
// When only the aggregates are reported (--benchmark_report_aggregates_only
// or --benchmark_display_aggregates_only), the median stands in.
//
// Every time is kept in nanoseconds, whatever unit a benchmark prints in
// (a benchmark's Unit() changes only what is shown), so any two of them can be
// divided. The output itself goes to the reporter --benchmark_format asks for
// (console, json or csv): this one only listens.
class RatioReporter : public benchmark::BenchmarkReporter {
public:
    RatioReporter() : display_(benchmark::CreateDefaultDisplayReporter()) {}

    bool ReportContext(const Context& context) override { return display_->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) {
                failed.push_back(r.benchmark_name() + ": " + r.error_message);
                continue;
            }
            if (r.iterations <= 0) {
                continue;
            }
            const std::string name = r.run_name.function_name;
            // GetAdjustedRealTime() is in the run's own unit.
            const double t =
                r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e9;
            if (r.run_type == Run::RT_Iteration) {
                if (!measured_.count(name) || t < nsPerIteration[name]) {
                    nsPerIteration[name] = t;
                    counters[name] = r.counters;
                }
                measured_.insert(name);
            } else if (r.aggregate_name == "median" && !measured_.count(name)) {
                nsPerIteration[name] = t;
                counters[name] = r.counters;
            }
        }
        display_->ReportRuns(runs);
    }

    void Finalize() override { display_->Finalize(); }

    // Where a program prints its ratios after the run: the standard output
    // beside the console table, the standard error when the standard output
    // carries json or csv that a program reads.
    std::FILE* summary() const {
        return dynamic_cast<benchmark::ConsoleReporter*>(display_) ? stdout : stderr;
    }

    // The program's exit status: 1 when a benchmark stopped with an error
    // (each one listed on the standard error), else 0.
    int exitStatus() const {
        for (const std::string& f : failed) {
            std::fprintf(stderr, "benchmark failed: %s\n", f.c_str());
        }
        return failed.empty() ? 0 : 1;
    }

    // a's time per iteration over b's, by the names they were registered
    // with; 0 when either has no time.
    double ratio(const std::string& a, const std::string& b) const {
        const auto x = nsPerIteration.find(a);
        const auto y = nsPerIteration.find(b);
        if (x == nsPerIteration.end() || y == nsPerIteration.end() || x->second <= 0 ||
            y->second <= 0) {
            return 0.0;
        }
        return x->second / y->second;
    }

    // By the name the benchmark was registered with: nanoseconds per
    // iteration, and the counters of the same run.
    std::map<std::string, double> nsPerIteration;
    std::map<std::string, benchmark::UserCounters> counters;
    // The benchmarks that stopped with an error, with the error.
    std::vector<std::string> failed;

private:
    // The library's own, shared by the process: not ours to delete.
    benchmark::BenchmarkReporter* display_;
    // The benchmarks with a time from their own runs, not from an aggregate.
    std::set<std::string> measured_;
};

// Whether the run should only go through the motions: set
// ORVALIS_BENCH_QUICK=1 (bench/run-all.sh does) and the benchmarks that fix
// their own run time or repetitions in code take the shortest ones, so that
// the checks inside them run in little time. Timings of such a run mean
// nothing.
inline bool QuickMode() {
    const char* v = std::getenv("ORVALIS_BENCH_QUICK");
    return v && *v && std::string(v) != "0";
}

// A benchmark shown in milliseconds that runs a fixed number of
// iterations.
inline benchmark::internal::Benchmark* RegisterFixedRuns(const char* name,
                                                         void (*fn)(benchmark::State&),
                                                         int iterations) {
    return benchmark::RegisterBenchmark(name, fn)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations);
}

// The library's start with the command line checked: false (after the
// library's message) when an argument is unknown, which ends the program
// with 1.
inline bool InitializeBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    return !benchmark::ReportUnrecognizedArguments(argc, argv);
}

// The main of a benchmark program with nothing to add after its runs: the
// command line checked (an unknown argument is an error), every registered
// benchmark run through the ratio reporter, and 1 when one failed.
inline int RunBenchmarks(int argc, char** argv) {
    if (!InitializeBenchmarks(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.exitStatus();
}

}  // namespace bench
