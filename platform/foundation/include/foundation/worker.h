// Worker threads that hand their results back to a run loop.
//
//   foundation::runInBackground([] { return fetchQuote(); },            // worker thread
//                               [this](Quote q) { showQuote(q); });    // main thread
//   foundation::runInBackground([] { updateDatabase(); });             // fire and forget
//
// Each task runs at once on a thread of its own: a thread that finished
// an earlier task and waits idle for a moment, or a new one. Every thread
// is joined before the process exits (or by joinBackgroundThreads(), which
// tests call to finish cleanly), so a worker never outlives the objects of
// the program's static shutdown.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "foundation/run_loop.h"

namespace foundation {

// Starts `work` on a worker thread.
void runInBackground(Task work);

// Starts `work` on a worker thread; its result is then handed to `done` on
// `loop` (the main loop by default) without the worker waiting for it.
template <class Work, class Done>
    requires(!std::is_void_v<std::invoke_result_t<Work>>)
void runInBackground(Work work, Done done, RunLoop& loop = RunLoop::main()) {
    runInBackground([work = std::move(work), done = std::move(done), &loop]() mutable {
        auto result = std::make_shared<std::invoke_result_t<Work>>(work());
        loop.post([done = std::move(done), result]() mutable { done(std::move(*result)); });
    });
}

// Waits for every task started by runInBackground to finish, and ends and
// joins the worker threads, idle ones included.
void joinBackgroundThreads();

// True once the process has begun to exit. Long-running workers (downloads)
// check it and give up, so exit does not wait for a network time-out.
bool isShuttingDown();

}  // namespace foundation
