// Leaving the program while workers still run (a download waiting on a slow
// server, a check that has not answered yet).
//
//   int status = host::runApplication(options, delegate);   // the loop has stopped
//   foundation::finishBackgroundWork();
//   return status;
#pragma once

namespace foundation {

// Once the program has stopped its main loop for good: marks the process as
// exiting (transfers in flight are cancelled at once, see isShuttingDown),
// closes the main loop and joins every worker. The registry of workers does
// the same at static destruction; the program calls it first, while every
// object a worker may still touch is alive.
void finishBackgroundWork();

// The main loop never turns again: every worker waiting in a wait-until-done
// performOnMainThread is released, and from now on such a perform from
// another thread returns at once without running its task (a post is
// dropped), instead of waiting for a turn that never comes.
void closeMainLoop();
bool isMainLoopClosed();

}  // namespace foundation
