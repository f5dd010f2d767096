// What holds files of the home across calls (preferences not yet written, a
// schedule bound to its file) is told before the home root changes.
//
// The program's home never changes while it runs; tests point it at a
// private folder and back (ScopedHomeRoot). Each handler is called while the
// old home's folders still exist, and writes what is pending there and lets
// that home go, so nothing is written later into a folder its test has
// removed (which would bring the folder back and leave it behind).
#pragma once

#include <functional>

namespace foundation {

// Handlers run on the thread that changes the root, in the order added;
// they are kept for the life of the program.
void whenHomeRootChanges(std::function<void()> handler);

}  // namespace foundation
