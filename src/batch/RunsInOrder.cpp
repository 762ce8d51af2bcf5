#include "batch/RunsInOrder.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace orvanta {

namespace {

constexpr std::size_t runsAheadPerThread = 2;

// The runs handed to the worker threads and the ones they have finished.
class RunQueue {
public:
    RunQueue(std::size_t count, const RunsInOrder& runs) : finished_(count, false), failures_(count), runs_(runs) {}

    void add(std::size_t run)
    {
        {
            std::lock_guard lock(mutex_);
            waiting_.push_back(run);
        }
        changed_.notify_all();
    }

    void workUntilStopped()
    {
        while (true) {
            std::size_t run = 0;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
                if (stopping_)
                    return;
                run = waiting_.front();
                waiting_.pop_front();
            }
            std::exception_ptr failure;
            try {
                runs_.work(run);
            } catch (...) {
                failure = std::current_exception();
            }
            {
                std::lock_guard lock(mutex_);
                finished_[run] = true;
                failures_[run] = failure;
            }
            changed_.notify_all();
        }
    }

    void waitFor(std::size_t run)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this, run] { return static_cast<bool>(finished_[run]); });
        if (failures_[run])
            std::rethrow_exception(failures_[run]);
    }

    // Runs waiting are dropped; a run being worked on ends first.
    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            waiting_.clear();
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::size_t> waiting_;
    std::vector<char> finished_;
    std::vector<std::exception_ptr> failures_;
    bool stopping_ = false;
    const RunsInOrder& runs_;
};

bool runOneByOne(std::size_t count, const RunsInOrder& runs)
{
    for (std::size_t run = 0; run < count; ++run) {
        if (!runs.prepare(run))
            return false;
        runs.work(run);
        runs.tell(run);
    }
    return true;
}

} // namespace

bool runInOrder(std::size_t count, int threads, const RunsInOrder& runs)
{
    const auto threadCount = std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), count);
    if (threadCount <= 1)
        return runOneByOne(count, runs);

    RunQueue queue(count, runs);
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < threadCount; ++t)
        workers.emplace_back([&queue] { queue.workUntilStopped(); });
    const auto finish = [&queue, &workers] {
        queue.stop();
        for (std::thread& worker : workers)
            worker.join();
    };
    const std::size_t ahead = runsAheadPerThread * threadCount;
    std::size_t prepared = 0;
    try {
        for (std::size_t run = 0; run < count; ++run) {
            for (; prepared < count && prepared < run + ahead; ++prepared) {
                if (!runs.prepare(prepared)) {
                    // The runs prepared before it are told; nothing after it is.
                    for (; run < prepared; ++run) {
                        queue.waitFor(run);
                        runs.tell(run);
                    }
                    finish();
                    return false;
                }
                queue.add(prepared);
            }
            queue.waitFor(run);
            runs.tell(run);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return true;
}

} // namespace orvanta
