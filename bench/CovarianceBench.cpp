// A numerical covariance run (three grids) on the bundled example at its algorithm file's
// values, as orvanta-batch covariance runs it; reports the model evaluations per second.
// Loading the data and the algorithm file is not timed. The speedup counters are the rate of a run
// over that of the one-thread run measured before it in the same process.

#include "BundledExample.h"
#include "minimize/MarquardtDerivatives.h"
#include "minimize/ObjectiveEvaluation.h"
#include "uncertainty/CovarianceCalculator.h"
#include "uncertainty/MatrixRoutines.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace orvanta {
namespace {

// The argument is the number of evaluation threads.
void CovarianceOfTheBundledExample(benchmark::State& state)
{
    double calls = 0.0;
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        BatchEngine engine;
        if (!loadBundledExample(engine)) {
            state.SkipWithError("the bundled example could not be loaded");
            return;
        }
        engine.app.evaluationThreads = static_cast<int>(state.range(0));
        CovarianceSettings settings;
        settings.objectiveConstant = 0.5; // the objective is twice the negative log-likelihood
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        const bool calculated = runNumericalCovariance(engine.app, settings);
        benchmark::DoNotOptimize(calculated);
        state.PauseTiming();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const int n = engine.app.covariance.freeCount();
        calls += 1.0 + 3.0 * n * (n + 1); // the centre and three grids
        state.ResumeTiming();
    }
    reportThreadRate(state, "covariance", calls, seconds);
    state.counters["calls_per_run"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
}
BENCHMARK(CovarianceOfTheBundledExample)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(2)->UseRealTime();

// The numerical first and second derivatives of a Marquardt iteration at the example's values:
// n(n + 1) probes for its free parameters. The argument is the number of evaluation threads.
void MarquardtDerivativesOfTheBundledExample(benchmark::State& state)
{
    BatchEngine engine;
    if (!loadBundledExample(engine)) {
        state.SkipWithError("the bundled example could not be loaded");
        return;
    }
    Application& app = engine.app;
    app.evaluationThreads = static_cast<int>(state.range(0));
    buildFuseGroups(app.algorithm);
    std::vector<double> centre = app.algorithm.paramValues;
    const double F0 = evaluateObjective(app, centre, callCode::firstEvaluation);
    WorkMatrix matrix;
    DerivativeWork work;
    const int n = app.algorithm.freeCount;
    double calls = 0.0;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const DerivativeOutcome outcome = numericalDerivatives(app, F0, matrix, work);
        benchmark::DoNotOptimize(outcome);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        calls += n * (n + 1.0);
    }
    reportThreadRate(state, "derivatives", calls, seconds);
}
BENCHMARK(MarquardtDerivativesOfTheBundledExample)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(2)->UseRealTime();

} // namespace
} // namespace orvanta
