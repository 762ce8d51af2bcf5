#pragma once

// Parallel evaluation of points that do not depend on each other (a posterior grid, a covariance
// grid, the probes of numerical derivatives), with results identical to the serial run.
//
// A calculation that knows the points it will ask for next opens a pool over them and then runs
// its serial loop unchanged: evaluateObjective takes each value from the pool instead of calling
// the model. Worker threads, each with its own copy of the model (data, workspace, results),
// evaluate the points ahead of the loop; the loop's thread takes them in serial order and
// replays there everything an evaluation does beyond its value, so that what the user sees and
// what the model keeps are as if it had evaluated each point itself:
// - the model's messages, summary warnings and questions, shown when the loop reaches the point;
// - the model's last results and its best evaluation (adopted point by point);
// - the vector as the evaluation left it, the workspace and the prior results.
// State that changes later values (a permanent switch of the error model) is settled, in serial
// order, before a point is handed out. A point the loop asks for that differs from the next one
// planned closes the pool, and every value from then on is evaluated directly; points after the
// last one taken (a cut, a failure, an interrupt) are discarded with all their effects.
//
// Only the loop's thread touches the user interface: while it waits for a point it keeps
// yielding, so interrupts are answered and a quit stops the workers at their next growth class
// or record.

#include "model/ModelRoutine.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace orvanta {

class Application;

// The hardware threads of this machine, at least 1.
int hardwareThreadCount();

class EvaluationPool {
public:
    // Point index (0, 1, ...) of the plan: its vector, before fuse groups, as the loop will pass
    // it to evaluateObjective, and the call code it will pass. On entry vector holds the previous
    // point's vector as its evaluation will have left it (for the first point, start).
    using PointSource = std::function<std::int32_t(std::size_t index, std::vector<double>& vector)>;

    // Opens a pool over count points when app.evaluationThreads > 1, the model can work on other
    // threads and there are at least two points; otherwise the pool stays closed and every value
    // is evaluated directly.
    EvaluationPool(Application& app, std::size_t count, std::vector<double> start, PointSource source);
    ~EvaluationPool();
    EvaluationPool(const EvaluationPool&) = delete;
    EvaluationPool& operator=(const EvaluationPool&) = delete;

    bool open() const { return !workers_.empty(); }

    // evaluateObjective's value at vector with call code nf when it is the next planned point,
    // with the evaluation's effects replayed; nothing when it is not (the pool then closes) or
    // the pool is closed. NaN when the program ended while waiting.
    std::optional<double> take(std::vector<double>& vector, std::int32_t nf);

private:
    struct Point;
    struct Result;
    struct Worker;

    void handOutAhead();
    void workerLoop(Worker& worker);
    Result evaluateOn(Worker& worker, const Point& point);
    void replay(Result& result, std::vector<double>& vector, std::int32_t nf);
    void close();

    Application& app_;
    std::size_t count_ = 0;
    PointSource source_;
    std::vector<double> sourceVector_;   // the vector the source works on, point by point
    LastingState lastingAhead_ = 0;      // the model's lasting state after the last point handed out
    std::size_t handedOut_ = 0;          // points planned and queued so far
    std::size_t next_ = 0;               // the point the loop takes next
    std::size_t ahead_ = 0;              // how many points beyond next_ are handed out
    bool usePriors_ = false;
    std::map<std::size_t, Point> planned_; // handed out and not yet taken, by index

    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable resultReady_;
    std::deque<Point> queue_;              // handed out, waiting for a worker, in serial order
    std::map<std::size_t, Result> results_;
    std::atomic<bool> stopping_ = false;

    std::vector<std::unique_ptr<Worker>> workers_;
    std::vector<std::thread> threads_;
};

} // namespace orvanta
