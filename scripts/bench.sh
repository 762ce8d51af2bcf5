#!/usr/bin/env bash
# Sets everything up, runs the benchmarks of the release build (their ratios compare new paths
# with the old ones and several evaluation threads with one, in the same run), then checks the
# parallel evaluation under ThreadSanitizer: the tests that run points on 1, 2 and 3 threads, in
# a build of their own. Arguments go to the benchmark program, e.g. --benchmark_filter=Covariance.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"

bash scripts/setup.sh

echo "== Benchmarks =="
bash scripts/build.sh build/release -DORVANTA_BUILD_BENCHMARKS=ON -DORVANTA_SANITIZE=OFF
build/release/bench/orvanta_bench "$@"

echo "== ThreadSanitizer: parallel evaluation =="
bash scripts/build.sh build/tsan -DORVANTA_TSAN=ON -DORVANTA_BUILD_TESTS=ON -DORVANTA_BUILD_GUI=OFF \
    -DORVANTA_BUILD_BENCHMARKS=OFF
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
build/tsan/tests/test_minimize --gtest_filter='EvaluationPool*'
build/tsan/tests/test_batch --gtest_filter='*ParallelRuns*'
