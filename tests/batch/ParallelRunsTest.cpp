// Runs that evaluate independent points on several threads print and write exactly what the
// serial run does, whatever the thread count: covariance grids, Marquardt fits, the starts of a
// fit and posteriors,
// including points where the model warns, asks or fails, and a run that switches to gamma errors
// part-way.

#include "BatchRun.h"
#include "BundledExampleFiles.h"

#include "support/TempDir.h"
#include "text/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using testing::BatchRun;
using testing::lengths;
using testing::printedValues;
using testing::readFileBytes;
using testing::runBatchWith;
using testing::tags;
using testing::TempDir;

// Everything one run leaves: status, printed text and the bytes of its output files.
struct RunRecord {
    BatchRun run;
    std::map<std::string, std::string> files;
};

struct ParallelCase {
    const char* name;
    std::map<int, double> steps;   // of the algorithm file
    std::map<int, double> changes; // values in place of the example's true values
    bool smallTags = false; // the first 20 tagging records alone, one increment set to 0; else
                            // both of the example's data files
    std::vector<std::string> args; // before the data, algorithm and output options
    std::vector<std::string> outputs; // option names of the files written
    // What the serial run must show, so that each case tests what it says it does.
    std::function<void(const RunRecord&)> serialShows;
};

class ParallelRuns : public ::testing::TestWithParam<ParallelCase> {
protected:
    void SetUp() override
    {
        const ParallelCase& c = GetParam();
        testing::writeExampleAlgorithm(algorithmFile, c.steps, c.changes);
        if (c.smallTags)
            writeSmallTags();
    }

    // The first 20 records of the example's tags; record 3's increment is 0, which the model
    // ignores, with a warning, at every evaluation without measurement error.
    void writeSmallTags()
    {
        std::istringstream in(readFileBytes(tags));
        std::string text;
        std::string line;
        for (int record = 1; record <= 20 && std::getline(in, line); ++record) {
            if (record == 3)
                line = "     1  43.10   0.00     11    545";
            text += line + "\n";
        }
        testing::writeFileBytes(smallTagsFile, text);
    }

    RunRecord runWith(int threads)
    {
        const ParallelCase& c = GetParam();
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--inc", c.smallTags ? smallTagsFile : tags, "--alg", algorithmFile, "--threads",
                                 std::to_string(threads)});
        if (!c.smallTags)
            args.insert(args.end(), {"--freq", lengths});
        for (const std::string& option : c.outputs)
            args.insert(args.end(), {option, outputFile(option)});
        RunRecord record{runBatchWith(args), {}};
        for (const std::string& option : c.outputs) {
            record.files[option] = readFileBytes(outputFile(option));
            std::filesystem::remove(outputFile(option));
        }
        return record;
    }

    std::string outputFile(const std::string& option) const
    {
        static const std::map<std::string, std::string> extensions{
            {"--out", ".out"}, {"--grd", ".grd"}, {"--plot", ".svg"}, {"--bivariate-plot", "-pair.svg"}};
        return dir.file("result" + extensions.at(option));
    }

    TempDir dir;
    std::string algorithmFile = dir.file("start.alg");
    std::string smallTagsFile = dir.file("small-tags.dat");
};

TEST_P(ParallelRuns, PrintAndWriteTheSameWithOneTwoAndThreeThreads)
{
    const RunRecord serial = runWith(1);
    GetParam().serialShows(serial);
    for (const std::string& option : GetParam().outputs)
        EXPECT_FALSE(serial.files.at(option).empty()) << option;
    for (int threads : {2, 3}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        const RunRecord parallel = runWith(threads);
        EXPECT_EQ(parallel.run.status, serial.run.status);
        EXPECT_EQ(parallel.run.out, serial.run.out);
        EXPECT_EQ(parallel.run.err, serial.run.err);
        for (const auto& [option, bytes] : serial.files)
            EXPECT_EQ(parallel.files.at(option), bytes) << option;
    }
}

std::string printed(const RunRecord& record, const std::string& name)
{
    const auto values = printedValues(record.run.out);
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
}

const ParallelCase cases[] = {
    {"CovarianceOfTwoParameters",
     {{1, 5.0}, {3, 0.03}},
     {},
     false,
     {"covariance", "--constant", "0.5"},
     {"--out"},
     [](const RunRecord& r) {
         EXPECT_EQ(r.run.status, 0) << r.run.err;
         EXPECT_EQ(printed(r, "grid3"), "positive_definite");
     }},
    // With b > 0 an annual cycle in k of amplitude 0.3 makes k + the cycle negative for some
    // records: grid 1 reaches it and ends at its failing point; on the finer grids the model warns
    // at some points.
    {"CovarianceWithAFailingGridPoint",
     {{1, 5.0}, {5, 0.1}},
     {{5, 0.2}, {17, 0.002}},
     true,
     {"covariance", "--constant", "0.5"},
     {"--out"},
     [](const RunRecord& r) {
         EXPECT_NE(r.run.err.find("Cumulative probability outside the range"), std::string::npos) << r.run.err;
         EXPECT_EQ(printed(r, "se1_p1"), "-1");
         EXPECT_NE(printed(r, "se2_p1"), "-1");
     }},
    // Record 3's zero increment is ignored with a warning at every evaluation.
    {"MarquardtFitWithAWarningAtEveryPoint",
     {{1, 5.0}, {3, 0.03}},
     {{1, 100.0}, {3, 0.35}, {9, 0.0}},
     true,
     {"fit", "--method", "marquardt"},
     {"--out"},
     [](const RunRecord& r) {
         EXPECT_EQ(printed(r, "end"), "verified_minimum") << r.run.out << r.run.err;
         EXPECT_NE(r.run.err.find("ignored"), std::string::npos) << r.run.err;
     }},
    // Four Simplex fits side by side, told in the order of the starts.
    {"FitFromFourStartsWithAWarningAtEveryPoint",
     {{1, 5.0}, {3, 0.03}},
     {{1, 100.0}, {3, 0.35}, {9, 0.0}},
     true,
     {"fit", "--method", "simplex", "--starts", "4", "--seed", "3"},
     {"--out"},
     [](const RunRecord& r) {
         EXPECT_NE(r.run.out.find("start_4 "), std::string::npos) << r.run.out;
         EXPECT_FALSE(printed(r, "best_start").empty());
         EXPECT_NE(r.run.err.find("ignored"), std::string::npos) << r.run.err;
     }},
    {"PosteriorWithItsGridAndPictures",
     {{1, 5.0}, {3, 0.03}},
     {},
     false,
     {"posterior", "--param", "1", "--constant", "0.5", "--points", "5", "--grid-points", "5"},
     {"--out", "--grd", "--plot", "--bivariate-plot"},
     [](const RunRecord& r) {
         EXPECT_EQ(r.run.status, 0) << r.run.err;
         EXPECT_EQ(printed(r, "calls"), "25");
     }},
    // From L-infinity 211 on, L-infinity + 5 SD passes 250 units: the model asks whether to
    // interrupt, the batch answers for the user, and the integration is cut there.
    {"PosteriorCutByTheModelsQuestion",
     {{1, 3.0}, {3, 0.03}},
     {{1, 200.0}},
     false,
     {"posterior", "--param", "1", "--constant", "0.5", "--points", "9", "--grid-points", "3"},
     {"--out"},
     [](const RunRecord& r) {
         EXPECT_NE(r.run.err.find("Maximum size truncated to 250 units"), std::string::npos) << r.run.err;
         EXPECT_EQ(printed(r, "points"), "7");
     }},
    // b over 0, 0.001 and 0.002 at each value of L-infinity: the first point has Gaussian errors,
    // every later one gamma errors, the points with b = 0 included.
    {"PosteriorSwitchingToGammaErrorsPartWay",
     {{1, 5.0}, {17, 0.001}},
     {{17, 0.001}},
     true,
     {"posterior", "--param", "1", "--constant", "0.5", "--points", "5", "--grid-points", "3"},
     {"--out"},
     [](const RunRecord& r) { EXPECT_EQ(r.run.status, 0) << r.run.err; }},
    // With b > 0 the larger amplitudes of the cycle in k have no finite objective: those points
    // count for nothing.
    {"PosteriorWithPointsThatFail",
     {{1, 5.0}, {5, 0.05}},
     {{5, 0.2}, {17, 0.002}},
     true,
     {"posterior", "--param", "5", "--constant", "0.5", "--points", "7", "--grid-points", "3"},
     {"--out"},
     [](const RunRecord& r) {
         EXPECT_EQ(printed(r, "calls"), "21");
         EXPECT_NE(r.run.err.find("no finite value at 9 of the 21 points"), std::string::npos) << r.run.err;
     }},
};

TEST(ThreadsOption, TakesAWholeNumberOfThreadsFromOneTo256)
{
    for (const std::vector<std::string>& threads :
         std::vector<std::vector<std::string>>{{"--threads"}, {"--threads", "0"}, {"--threads", "257"},
                                               {"--threads", "two"}, {"--threads", "-1"}, {"--threads", "2.5"},
                                               {"--threads", "2", "--threads", "3"}}) {
        std::vector<std::string> args{"evaluate", "--inc", tags,
                                      "--params", "110,6,0.3,0.05,0,0,0,0,3,0.5,0,70,250,0.2,40,10,0,-999,-999,-999"};
        args.insert(args.end(), threads.begin(), threads.end());
        const BatchRun run = runBatchWith(args);
        EXPECT_EQ(run.status, 2) << threads.back();
        EXPECT_NE(run.err.find("--threads"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    const BatchRun run = runBatchWith({"evaluate", "--threads", "256", "--inc", tags, "--params",
                                       "110,6,0.3,0.05,0,0,0,0,3,0.5,0,70,250,0.2,40,10,0,-999,-999,-999"});
    EXPECT_EQ(run.status, 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Batch, ParallelRuns, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<ParallelCase>& info) { return info.param.name; });

} // namespace
} // namespace orvanta
