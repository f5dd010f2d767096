// The zorvex program: the desktop window, or headless one rendered frame.
#include <malloc.h>

#include <cstdio>
#include <string>

#include "app/app_delegate.h"
#include "host/app_runner.h"
#include "shell/app_info.h"
#include "shell/program_exit.h"

int main(int argc, char** argv) {
    // Pictures and layers of a few hundred KiB come and go with every screen.
    // A fixed threshold keeps them in their own mappings, returned whole when
    // freed; glibc's sliding one moved them into the heap after the first was
    // freed, where their pages stayed resident and had to be cleared again.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    std::string error;
    auto options = host::parseCommandLine(argc - 1, argv + 1, error);
    if (!options) {
        std::fprintf(stderr, "zorvex: %s\n%s", error.c_str(), host::usage().c_str());
        return 2;
    }
    if (options->showVersion) {
        std::printf("zorvex %s\n", AppInfo::getProductVersion().c_str());
        return 0;
    }
    ZorvexAppDelegate delegate;
    const int status = host::runApplication(*options, delegate);
    // The loop has stopped for good: sounds, then workers, are torn down in
    // order while the delegate and what it holds are still alive.
    FinishProgram();
    return status;
}
