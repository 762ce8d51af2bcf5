#pragma once

// Independent runs side by side (the starts of a fit), each told in its turn: prepare and tell
// run on the calling thread in the order of the runs, work on up to threads threads.

#include <cstddef>
#include <functional>

namespace orvanta {

struct RunsInOrder {
    std::function<bool(std::size_t run)> prepare; // false ends everything (bad input)
    std::function<void(std::size_t run)> work;
    std::function<void(std::size_t run)> tell;
};

// Runs 0..count-1; with one thread each run is prepared, worked and told before the next. A few
// runs per thread are prepared ahead. False when a prepare failed: the runs told before it have
// been told, nothing after it. An exception thrown by work is thrown again here when its run's
// turn to be told comes.
bool runInOrder(std::size_t count, int threads, const RunsInOrder& runs);

} // namespace orvanta
