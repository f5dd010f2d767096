// Starting the program: the command line, then either the desktop window or,
// with no display (or --headless), one rendered frame written as a PNG, or
// with --script a scripted headless run on the virtual clock (script_runner.h).
//
//   zorvex [--headless] [--snapshot FILE.png] [--script FILE] [--screen 480|568] [--landscape] [--zoom 1|2]
#pragma once

#include <optional>
#include <string>

#include "ui/application.h"
#include "ui/screen.h"

namespace host {

struct LaunchOptions {
    bool headless = false;
    std::string snapshotPath;  // empty: no picture
    std::string scriptPath;    // empty: no script; else a headless scripted run
    ui::ScreenHeight height = ui::ScreenHeight::Phone480;
    ui::InterfaceOrientation orientation = ui::InterfaceOrientation::Portrait;
    int zoom = 0;  // 0: the window chooses from the display
    bool showHelp = false;
    bool showVersion = false;  // the program itself says its version (main)
};

// Parses the arguments after the program name. On a mistake returns nullopt
// and says why in `error`.
std::optional<LaunchOptions> parseCommandLine(int argc, const char* const* argv, std::string& error);
std::string usage();

// Configures the screen, launches the application through `delegate` (which
// must make a key window), then runs the window host or renders one frame
// headless. Returns the process exit code.
int runApplication(const LaunchOptions& options, ui::ApplicationDelegate& delegate);

}  // namespace host
