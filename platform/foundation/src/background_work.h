// Inside the foundation library: whether a worker thread is still at work.
#pragma once

namespace foundation {

// True while a task started by runInBackground has not finished its work
// (including the hand-over of its result); worker threads waiting idle for
// the next task do not count. A virtual clock's runUntilDone holds time
// still meanwhile (run_loop.cpp).
bool isBackgroundWorkRunning();

}  // namespace foundation
