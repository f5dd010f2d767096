// How long a test waits in real time for work on another thread (a loopback
// server's answer, a download, a worker) before it calls the wait hung.
//
// The wait ends as soon as the work is done, so the limit costs nothing when
// all is well; it exists only to end a hang. It is not a measure of speed: a
// busy 2-core machine running the sanitizer build takes many times longer
// than a quiet one, and a limit it can reach would fail a sound build. How
// long the work takes is a benchmark's figure (bench/).
#pragma once

namespace testing_support {

inline constexpr double kHangSeconds = 120;

}  // namespace testing_support
