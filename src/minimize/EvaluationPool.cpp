#include "minimize/EvaluationPool.h"

#include "algorithm/AlgorithmData.h"
#include "app/Application.h"
#include "minimize/ObjectiveEvaluation.h"
#include "model/ModelHost.h"
#include "priors/PriorEvaluation.h"
#include "ui/UserInterface.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

namespace orvanta {

namespace {

// Something an evaluation did on a worker that the loop's thread does again when it takes the
// point: a summary warning, a message, a question.
using Replay = std::function<void(ModelHost& host)>;

// How many points each worker may have handed out beyond the one the loop takes next.
constexpr std::size_t pointsAheadPerWorker = 4;
// The longest wait between two yields while the loop waits for a point.
constexpr auto waitBetweenYields = std::chrono::milliseconds(5);

// The worker's user interface: nothing is shown on a worker. A message box is recorded for the
// loop's thread and answered as closing it would (No for a Yes/No box).
class WorkerUserInterface : public UserInterface {
public:
    explicit WorkerUserInterface(std::vector<Replay>& replays) : replays_(replays) {}

    Answer showMessage(const std::string& text, const std::string& title, Buttons buttons, Icon icon,
                       DefaultButton defaultButton) override
    {
        replays_.push_back([=](ModelHost& host) { host.ui().showMessage(text, title, buttons, icon, defaultButton); });
        return closeBoxAnswer(buttons);
    }
    std::string askText(const std::string&, const std::string&, const std::string&) override { return {}; }
    std::optional<std::string> chooseFile(const FileDialogRequest&) override { return std::nullopt; }
    void processPendingEvents() override {}
    void beep() override {}

private:
    std::vector<Replay>& replays_;
};

// What a worker's copy of the model reaches: the worker's interface, a copy of the session
// flags, and everything meant for the user recorded for the loop's thread.
class WorkerModelHost : public ModelHost {
public:
    WorkerModelHost(const SessionState& session, const std::atomic<bool>& stopping)
        : session_(session), stopping_(stopping)
    {
    }

    UserInterface& ui() override { return ui_; }
    SessionState& session() override { return session_; }
    bool programEnded() const override { return stopping_.load(std::memory_order_relaxed); }
    void appendToSummary(const std::string& text) override
    {
        replays.push_back([text](ModelHost& host) { host.appendToSummary(text); });
    }
    void showSummary(const std::string& text) override
    {
        replays.push_back([text](ModelHost& host) { host.showSummary(text); });
    }
    void showProgress(const std::string& text) override
    {
        replays.push_back([text](ModelHost& host) { host.showProgress(text); });
    }
    void tellSizesTruncated() override
    {
        replays.push_back([](ModelHost& host) { host.tellSizesTruncated(); });
    }

    std::vector<Replay> replays; // of the evaluation running, in the order they happened

private:
    WorkerUserInterface ui_{replays};
    SessionState session_;
    const std::atomic<bool>& stopping_;
};

} // namespace

int hardwareThreadCount()
{
    const unsigned count = std::thread::hardware_concurrency();
    return count == 0 ? 1 : static_cast<int>(std::min(count, 256U));
}

struct EvaluationPool::Point {
    std::size_t index = 0;
    std::vector<double> planned; // as the loop will pass it
    std::vector<double> vector;  // fuse groups applied: what the model evaluates
    std::int32_t nf = 0;
    LastingState before = 0;     // the model's lasting state when it reaches this point
};

struct EvaluationPool::Result {
    bool failed = false;         // the evaluation threw: the loop's thread evaluates it again
    double objective = 0.0;      // with the prior penalty
    std::vector<double> vector;  // as the evaluation left it
    ModelWorkspace workspace;
    PriorResults priorResults;
    std::unique_ptr<EvaluationSnapshot> snapshot;
    std::vector<Replay> replays;
};

// One model engine: the worker's model, parameter set, workspace and prior results.
struct EvaluationPool::Worker {
    std::unique_ptr<WorkerModelHost> host;
    std::unique_ptr<ModelRoutine> model;
    AlgorithmData algorithm;
    ModelWorkspace workspace;
    std::vector<PriorSpec> priors;
    double covScale = 0.0;
    PriorResults priorResults;
};

EvaluationPool::EvaluationPool(Application& app, std::size_t count, std::vector<double> start, PointSource source)
    : app_(app), count_(count), source_(std::move(source)), sourceVector_(std::move(start))
{
    ModelRoutine* model = app.model();
    // No more workers than points: each holds a copy of the model.
    const auto threadCount = std::min(static_cast<std::size_t>(std::max(app.evaluationThreads, 1)), count);
    if (!model || threadCount < 2 || app.evaluationPool)
        return;
    for (std::size_t t = 0; t < threadCount; ++t) {
        auto worker = std::make_unique<Worker>();
        worker->host = std::make_unique<WorkerModelHost>(app.session, stopping_);
        worker->model = model->workerCopy(*worker->host);
        if (!worker->model) {
            workers_.clear();
            return;
        }
        worker->algorithm = app.algorithm;
        worker->workspace = app.modelWorkspace;
        worker->priors = app.priors;
        worker->covScale = app.session.covScale;
        worker->priorResults = app.priorResults;
        workers_.push_back(std::move(worker));
    }
    usePriors_ = app.session.priorsActive && static_cast<bool>(app.priorHooks.penalty);
    lastingAhead_ = model->lastingState();
    ahead_ = pointsAheadPerWorker * workers_.size();
    app.evaluationPool = this;
    handOutAhead();
    try {
        for (const std::unique_ptr<Worker>& worker : workers_)
            threads_.emplace_back([this, &worker = *worker] { workerLoop(worker); });
    } catch (const std::system_error&) {
        close(); // no thread to be had: every point is evaluated here
    }
}

EvaluationPool::~EvaluationPool()
{
    close();
}

void EvaluationPool::close()
{
    if (app_.evaluationPool == this)
        app_.evaluationPool = nullptr;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    workAvailable_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
    threads_.clear();
    workers_.clear();
    results_.clear();
    planned_.clear();
}

// Plans points up to ahead_ beyond the next one, settling each one's vector and lasting state in
// serial order, and queues them for the workers.
void EvaluationPool::handOutAhead()
{
    ModelRoutine* model = app_.model();
    const std::size_t end = std::min(count_, next_ + ahead_);
    std::vector<Point> points;
    for (; handedOut_ < end; ++handedOut_) {
        Point point;
        point.index = handedOut_;
        point.nf = source_(handedOut_, sourceVector_);
        point.planned = sourceVector_;
        applyFuseGroups(app_.algorithm, sourceVector_, fusePinning(app_.session));
        point.vector = sourceVector_;
        point.before = lastingAhead_;
        // The next point's vector starts from this one as the model will leave it.
        lastingAhead_ = model->foreseeEvaluation(lastingAhead_, sourceVector_);
        planned_.emplace(point.index, point);
        points.push_back(std::move(point));
    }
    if (points.empty())
        return;
    {
        std::lock_guard lock(mutex_);
        for (Point& point : points)
            queue_.push_back(std::move(point));
    }
    workAvailable_.notify_all();
}

void EvaluationPool::workerLoop(Worker& worker)
{
    while (true) {
        Point point;
        {
            std::unique_lock lock(mutex_);
            workAvailable_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            point = std::move(queue_.front());
            queue_.pop_front();
        }
        Result result = evaluateOn(worker, point);
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
            results_.emplace(point.index, std::move(result));
        }
        resultReady_.notify_all();
    }
}

// As evaluateObjective does it on the loop's thread, after the fuse groups.
EvaluationPool::Result EvaluationPool::evaluateOn(Worker& worker, const Point& point)
{
    Result result;
    try {
        worker.host->replays.clear();
        worker.model->setLastingState(point.before);
        result.vector = point.vector;
        callModel(*worker.model, worker.algorithm, worker.workspace, result.vector, point.nf);
        result.objective = worker.workspace.objectiveValue;
        if (usePriors_) {
            evaluatePriors(worker.priors, result.vector, worker.covScale, worker.priorResults);
            result.objective += worker.priorResults.priorPenalty;
        }
        result.workspace = worker.workspace;
        result.priorResults = worker.priorResults;
        result.snapshot = worker.model->snapshotEvaluation();
        result.replays = std::move(worker.host->replays);
        result.failed = !result.snapshot;
    } catch (const std::exception&) {
        result = Result{};
        result.failed = true;
    }
    return result;
}

std::optional<double> EvaluationPool::take(std::vector<double>& vector, std::int32_t nf)
{
    ModelRoutine* model = app_.model();
    const auto found = planned_.find(next_);
    if (!model || found == planned_.end() || found->second.planned != vector || found->second.nf != nf ||
        found->second.before != model->lastingState()) {
        close();
        return std::nullopt;
    }
    std::unique_lock lock(mutex_);
    while (results_.count(next_) == 0) {
        lock.unlock();
        if (!app_.yieldToInterface()) {
            close();
            return std::numeric_limits<double>::quiet_NaN();
        }
        if (!open())
            return std::nullopt; // an event evaluated a point off the plan meanwhile
        lock.lock();
        resultReady_.wait_for(lock, waitBetweenYields, [this] { return results_.count(next_) != 0; });
    }
    Result result = std::move(results_.at(next_));
    results_.erase(next_);
    lock.unlock();

    planned_.erase(next_);
    ++next_;
    if (result.failed) {
        close();
        return std::nullopt;
    }
    handOutAhead();
    replay(result, vector, nf);
    return result.objective;
}

// What the evaluation did beyond its value, on this thread and in serial order.
void EvaluationPool::replay(Result& result, std::vector<double>& vector, std::int32_t nf)
{
    for (const Replay& action : result.replays)
        action(app_.modelHost());
    vector = result.vector;
    ModelWorkspace& workspace = app_.modelWorkspace;
    workspace.objectiveValue = result.workspace.objectiveValue;
    workspace.observationCount = result.workspace.observationCount;
    workspace.qaiccCount = result.workspace.qaiccCount;
    if (usePriors_)
        app_.priorResults = std::move(result.priorResults);
    AlgorithmData& data = app_.algorithm;
    std::int32_t paramCount = data.paramCount;
    app_.model()->adoptEvaluation(*result.snapshot,
                                  {workspace.objectiveValue, vector, data.paramSteps, data.paramDescriptions,
                                   data.fuseCodes, paramCount, nf, workspace.observationCount,
                                   workspace.gradientVector, workspace.curvatureMatrix, workspace.qaiccCount});
}

} // namespace orvanta
