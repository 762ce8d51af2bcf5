// The evaluation pool: planned points taken from worker threads leave everything as the serial
// evaluation does (values, vectors, the model's last and best results, failure texts, warnings
// and questions), a point off the plan is evaluated directly, and a quit stops the workers.

#include "minimize/EvaluationPool.h"

#include "FakeModel.h"
#include "algorithm/AlgorithmData.h"
#include "app/Application.h"
#include "minimize/ObjectiveEvaluation.h"
#include "model/TarnfieldModel.h"
#include "support/ExampleModels.h"
#include "support/QuitDuringRun.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using testing::ScriptedProgram;

const std::string examples = ORVANTA_EXAMPLES_DIR;

// The bundled example's lengths and tags at the values of its algorithm file, evaluating on the
// given number of threads.
struct PoolProgram : ScriptedProgram {
    explicit PoolProgram(int threads)
    {
        testing::initializeBundledExample(app, model, examples);
        AlgorithmData& data = app.algorithm;
        data.paramValues = testing::bundledExampleValues(examples);
        data.fuseCodes.assign(data.paramValues.size(), "~~"); // no links
        buildFuseGroups(data);
        app.evaluationThreads = threads;
    }
};

// Twelve points along L-infinity. b is 0 at first, 0.002 at point 4 (the permanent switch to
// gamma errors) and 0 again afterwards; at point 8 a large annual cycle in k leaves no finite
// value; at L-infinity 225 (points 10 and 11) the model tells that sizes are cut at 250 units.
std::vector<std::vector<double>> plannedVectors(const std::vector<double>& start)
{
    std::vector<std::vector<double>> vectors;
    for (int t = 0; t < 12; ++t) {
        std::vector<double> v = start;
        v[1] = t < 10 ? 100.0 + 2.0 * t : 225.0;
        v[17] = t == 3 ? 0.002 : 0.0;
        if (t == 7) {
            v[5] = 2.0;
            v[17] = 0.002;
        }
        vectors.push_back(v);
    }
    return vectors;
}

// What one evaluation leaves that anyone can see.
struct Evaluated {
    std::uint64_t valueBits;
    std::vector<double> vector;
    std::string failure;
    std::uint64_t bestBits;
    std::vector<double> bestParams;
    CellArray predicted;
    std::uint64_t incrementPartBits;
    LastingState lasting;
    std::size_t shown;

    bool operator==(const Evaluated&) const = default;
};

Evaluated evaluateNext(PoolProgram& program, std::vector<double> vector)
{
    const double value = evaluateObjective(program.app, vector, callCode::firstEvaluation);
    const ModelState& state = program.model.state();
    return {std::bit_cast<std::uint64_t>(value), vector, objectiveFailureText(program.app),
            std::bit_cast<std::uint64_t>(state.bestObjective), state.bestParams, state.predicted,
            std::bit_cast<std::uint64_t>(state.incrementPart), program.model.lastingState(), program.ui.shown().size()};
}

// The titles and texts of everything shown, in order.
std::vector<std::string> shownTexts(const testing::ScriptedUi& ui)
{
    std::vector<std::string> texts;
    for (const testing::Interaction& shown : ui.shown())
        texts.push_back(shown.title + ": " + shown.text);
    return texts;
}

EvaluationPool::PointSource fromList(const std::vector<std::vector<double>>& vectors)
{
    return [&vectors](std::size_t index, std::vector<double>& vector) {
        vector = vectors[index];
        return callCode::firstEvaluation;
    };
}

TEST(EvaluationPool, PlannedPointsLeaveEverythingAsTheSerialEvaluationDoes)
{
    PoolProgram serial(1);
    serial.ui.answer(Answer::OK).answer(Answer::OK); // the two notes of sizes cut at 250 units
    const std::vector<std::vector<double>> vectors = plannedVectors(serial.app.algorithm.paramValues);
    std::vector<Evaluated> expected;
    for (const std::vector<double>& v : vectors)
        expected.push_back(evaluateNext(serial, v));
    ASSERT_EQ(serial.model.lastingState(), static_cast<LastingState>(IncrementErrorType::Gamma));
    ASSERT_FALSE(expected[7].failure.empty());
    ASSERT_GT(expected[11].shown, expected[9].shown); // the cut at 250 units was told

    for (int threads : {2, 3}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        PoolProgram parallel(threads);
        parallel.ui.answer(Answer::OK).answer(Answer::OK);
        EvaluationPool pool(parallel.app, vectors.size(), parallel.app.algorithm.paramValues, fromList(vectors));
        ASSERT_TRUE(pool.open());
        for (std::size_t t = 0; t < vectors.size(); ++t)
            EXPECT_EQ(evaluateNext(parallel, vectors[t]), expected[t]) << "point " << t;
        EXPECT_TRUE(pool.open()); // every point came from the workers
        EXPECT_EQ(shownTexts(parallel.ui), shownTexts(serial.ui));
    }
}

TEST(EvaluationPool, APointOffThePlanClosesThePoolAndIsEvaluatedDirectly)
{
    PoolProgram serial(1);
    PoolProgram parallel(2);
    std::vector<std::vector<double>> vectors = plannedVectors(serial.app.algorithm.paramValues);
    vectors.resize(4);
    EvaluationPool pool(parallel.app, vectors.size(), parallel.app.algorithm.paramValues, fromList(vectors));
    EXPECT_EQ(evaluateNext(parallel, vectors[0]), evaluateNext(serial, vectors[0]));
    std::vector<double> other = vectors[2];
    EXPECT_EQ(evaluateNext(parallel, other), evaluateNext(serial, other));
    EXPECT_FALSE(pool.open());
    EXPECT_EQ(parallel.app.evaluationPool, nullptr);
}

TEST(EvaluationPool, StaysClosedForOneThreadOrAModelThatCannotBeCopied)
{
    PoolProgram oneThread(1);
    const std::vector<std::vector<double>> vectors = plannedVectors(oneThread.app.algorithm.paramValues);
    EXPECT_FALSE(EvaluationPool(oneThread.app, vectors.size(), vectors[0], fromList(vectors)).open());

    PoolProgram otherModel(2);
    testing::FakeModel fake;
    otherModel.app.setModel(&fake);
    EXPECT_FALSE(EvaluationPool(otherModel.app, vectors.size(), vectors[0], fromList(vectors)).open());
}

TEST(EvaluationPool, AQuitWhileWaitingStopsTheRunWithNothingMoreShown)
{
    PoolProgram parallel(2);
    std::vector<std::vector<double>> vectors = plannedVectors(parallel.app.algorithm.paramValues);
    vectors.resize(8);
    testing::QuitDuringRun quit(parallel.ui, parallel.app);
    EvaluationPool pool(parallel.app, vectors.size(), parallel.app.algorithm.paramValues, fromList(vectors));
    quit.atYield(1);
    // The first point the loop waits for yields, and the user quits there.
    double value = 0.0;
    for (std::size_t t = 0; t < vectors.size() && !quit.quitHappened(); ++t) {
        std::vector<double> vector = vectors[t];
        value = evaluateObjective(parallel.app, vector, callCode::firstEvaluation);
    }
    ASSERT_TRUE(quit.quitHappened());
    EXPECT_TRUE(std::isnan(value));
    EXPECT_FALSE(pool.open());
    EXPECT_EQ(quit.shownAfterQuit(), 0U);
}

} // namespace
} // namespace orvanta
