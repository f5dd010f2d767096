// The zorvex program: the desktop window, or headless one rendered frame.
#include <cstdio>
#include <string>

#include "app/app_delegate.h"
#include "foundation/shutdown.h"
#include "host/app_runner.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = host::parseCommandLine(argc - 1, argv + 1, error);
    if (!options) {
        std::fprintf(stderr, "zorvex: %s\n%s", error.c_str(), host::usage().c_str());
        return 2;
    }
    ZorvexAppDelegate delegate;
    const int status = host::runApplication(*options, delegate);
    // The loop has stopped for good: downloads still waiting on a server are
    // cancelled and their workers joined while the delegate is still alive.
    foundation::finishBackgroundWork();
    return status;
}
