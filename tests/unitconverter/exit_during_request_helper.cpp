// A small program for exit_during_request_test: it starts a unit-database
// request against the server named on its command line, then quits the way
// the application does once its loop has stopped, while the request still
// waits: at a line on standard input (the test's "quit") it finishes the
// background work and returns from main, as the program's main() does.
//
//   exit_during_request_helper BASE_URL HOME BUNDLE_DB check|update
#include <iostream>
#include <memory>
#include <string>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/run_loop.h"
#include "foundation/shutdown.h"
#include "shell/server_config.h"
#include "unitconverter/unit_converter_db.h"
#include "unitconverter/unit_database_update.h"

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    const std::string mode = argv[4];
    foundation::setHomeRootOverride(std::filesystem::path(argv[2]));
    foundation::RunLoop& loop = foundation::RunLoop::main();
    loop.adoptCurrentThread();
    ServerConfig config;
    config.unitDatabaseBaseURL = argv[1];
    ServerConfig::setCurrent(config);
    foundation::createDirectories(foundation::appDataPath());
    auto database = std::make_shared<UnitConverterDB>(UnitConverterDB::workingPath(), argv[3]);
    if (!checkUpdateDatabase(database)) return 3;
    if (mode == "update") {
        // The server announces a newer version; its download is the slow part.
        if (!loop.runUntilDone([] { return !unitDatabaseCheckRunning; }, 30)) return 4;
        if (!startUnitDatabaseUpdate(database)) return 5;
    }
    std::string line;
    std::getline(std::cin, line);
    foundation::finishBackgroundWork();
    return 0;
}
