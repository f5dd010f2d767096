/*
 * Turns command-line words into launch options and runs the application by them: a script against
 * a headless host, one frame without a window, or a real window until its loop ends.
 * parseCommandLine fills a LaunchOptions or an error text; runApplication reads the options and
 * hands a script path to runScripted. Both run paths launch the delegate through the shared
 * ui::Application and look for its key window only afterwards. Fonts, screen and clock must be
 * ready before that launch. A failed start or picture gives exit code 1, an unreadable script 2.
 */
#include "host/app_runner.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "foundation/folders.h"
#include "foundation/run_loop.h"
#include "graphics/text_metrics.h"
#include "host/headless_host.h"
#include "host/instance_lock.h"
#include "host/script_runner.h"
#include "host/window_host.h"
#include "ui/animation.h"
#include "ui/window.h"

namespace host {

// The script steps come from ScriptSteps(), so a step added there shows up in the help without a
// change here.
std::string usage() {
    std::string text =
        "usage: zorvex [--headless] [--snapshot FILE.png] [--script FILE] [--screen 480|568] [--landscape] [--zoom 1|2]\n"
        "  --headless        render one frame without a window (also when there is no display)\n"
        "  --snapshot FILE   write the first frame as a PNG picture\n"
        "  --script FILE     run the steps of FILE headless on a virtual clock, then quit;\n"
        "                    one step a line (# starts a comment):\n";
    for (const ScriptStep& step : ScriptSteps()) {
        std::string words = std::string(step.command);
        if (!step.arguments.empty()) words += " " + std::string(step.arguments);
        // Pads the step to a column of 28 characters but keeps at least one space before its
        // meaning: 7 characters grow to 28, 30 grow to 31.
        words.resize(std::max<std::size_t>(words.size() + 1, 28), ' ');
        text += "                      " + words + std::string(step.meaning) + "\n";
    }
    text +=
        "  --screen 480|568  the 3.5-inch (default) or the 4-inch phone screen\n"
        "  --landscape       turn the screen sideways when the first screen turns (pages stay upright)\n"
        "  --zoom 1|2        window pixels per point at start (else chosen to fit the display;\n"
        "                    Ctrl+plus, Ctrl+minus and Ctrl+0 zoom, F11 is full screen)\n"
        "  --version         say the program's version\n"
        "  --help            this text\n";
    return text;
}

// Reads from index 0, so the caller passes the arguments without the program's name, which would
// be refused as an unknown option. The first bad word ends the parse with `error` set; when an
// option is repeated, the later value wins.
std::optional<LaunchOptions> parseCommandLine(int argc, const char* const* argv, std::string& error) {
    LaunchOptions o;
    for (int i = 0; i < argc; ++i) {
        std::string_view arg = argv[i] ? argv[i] : "";
        // Moves `i` onto the value, so the loop does not read it again as an option. The next word
        // is taken whatever it looks like: "--snapshot --headless" names a file "--headless".
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc || !argv[i + 1]) {
                error = std::string(arg) + " needs a value";
                return std::nullopt;
            }
            return std::string_view(argv[++i]);
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--landscape") {
            o.orientation = ui::InterfaceOrientation::Landscape;
        } else if (arg == "--help" || arg == "-h") {
            o.showHelp = true;
        } else if (arg == "--version") {
            o.showVersion = true;
        } else if (arg == "--snapshot") {
            auto v = value();
            if (!v) return std::nullopt;
            // An empty path later means that no picture was asked for, so an empty name is refused
            // here instead of being silently ignored.
            if (v->empty()) {
                error = "--snapshot needs a file name";
                return std::nullopt;
            }
            o.snapshotPath = std::string(*v);
        } else if (arg == "--script") {
            auto v = value();
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--script needs a file name";
                return std::nullopt;
            }
            o.scriptPath = std::string(*v);
            o.headless = true;
        } else if (arg == "--screen") {
            auto v = value();
            if (!v) return std::nullopt;
            if (*v == "480")
                o.height = ui::ScreenHeight::Phone480;
            else if (*v == "568")
                o.height = ui::ScreenHeight::Phone568;
            else {
                error = "--screen takes 480 or 568, not " + std::string(*v);
                return std::nullopt;
            }
        } else if (arg == "--zoom") {
            auto v = value();
            if (!v) return std::nullopt;
            if (*v == "1" || *v == "2") {
                // The check above leaves just "1" or "2", so the digit's distance from '0' is the
                // zoom.
                o.zoom = (*v)[0] - '0';
            } else {
                error = "--zoom takes 1 or 2, not " + std::string(*v);
                return std::nullopt;
            }
        } else {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
    }
    return o;
}

namespace {

// True also when no picture was asked for, so callers can treat false as a failed write, already
// reported.
bool writeSnapshot(ui::Window& window, const std::string& path) {
    if (path.empty()) return true;
    if (window.writeSnapshotPng(path)) return true;
    std::fprintf(stderr, "zorvex: cannot write %s\n", path.c_str());
    return false;
}

// Launches headless on a virtual clock and runs the script's steps against
// the application's window; a step that fails ends the run with a message.
int runScripted(const LaunchOptions& options, ui::ApplicationDelegate& delegate) {
    // Opened before the host exists, so an unreadable script ends the run without launching
    // anything.
    std::ifstream script(options.scriptPath);
    if (!script) {
        std::fprintf(stderr, "zorvex: cannot read %s\n", options.scriptPath.c_str());
        return 2;
    }
    HeadlessOptions ho;
    ho.height = options.height;
    ho.orientation = options.orientation;
    // Must come before the launch: its constructor configures the main screen and sets up the
    // clock the application will run on. Its destructor clears the run loop.
    HeadlessHost host(ho);
    ui::Application& app = ui::Application::shared();
    app.setDelegate(&delegate);
    if (!app.launch() || !ui::Window::keyWindow()) {
        std::fprintf(stderr, "zorvex: the application did not start\n");
        app.terminate();
        return 1;
    }
    // Until now the host drives a placeholder window; from here touches, keys and pictures go to
    // the application's own. Then the work queued by the launch runs and animations catch up, so
    // the first step meets a settled screen.
    host.adoptKeyWindow();
    host.runPending();
    ui::Animator::shared().tick();
    std::string error;
    bool ok = ScriptRunner(host).run(script, error);
    if (!ok) std::fprintf(stderr, "zorvex: %s: %s\n", options.scriptPath.c_str(), error.c_str());
    // With a script the picture shows the state after the last step; a failed step leaves no
    // picture.
    if (ok && !options.snapshotPath.empty() && !host.writeSnapshot(options.snapshotPath)) {
        std::fprintf(stderr, "zorvex: cannot write %s\n", options.snapshotPath.c_str());
        ok = false;
    }
    host.terminate();
    return ok ? 0 : 1;
}

// A second start asks through the instance's socket; the running window
// comes to the front within a quarter of a second.
class RaiseWatch {
public:
    RaiseWatch(InstanceLock& instance, WindowHost& host) : instance_(instance), host_(host) { check(); }
    // Each check queues the next with `this` as its owner. Without the cancel, the one still
    // waiting would call into a destroyed object.
    ~RaiseWatch() { foundation::RunLoop::main().cancelPerforms(this); }
    RaiseWatch(const RaiseWatch&) = delete;
    RaiseWatch& operator=(const RaiseWatch&) = delete;

private:
    static constexpr double kCheckSeconds = 0.25;
    void check() {
        // Without the lock no request can arrive, so the watch ends here by not queueing another
        // check.
        if (!instance_.held()) return;
        // Takes all waiting requests at once: three starts within one interval raise the window
        // once.
        if (instance_.takeRaiseRequest()) host_.raise();
        foundation::RunLoop::main().performAfterDelay(kCheckSeconds, [this] { check(); }, this, "raise");
    }
    InstanceLock& instance_;
    WindowHost& host_;
};

}  // namespace

int runApplication(const LaunchOptions& options, ui::ApplicationDelegate& delegate) {
    if (options.showHelp) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    gfx::prepareFonts();
    if (!options.scriptPath.empty()) return runScripted(options, delegate);
    // A scripted run skips this because HeadlessHost configures the screen itself.
    ui::Screen::main().configure(options.height, options.orientation);
    foundation::RunLoop& loop = foundation::RunLoop::main();
    loop.adoptCurrentThread();
    ui::Application& app = ui::Application::shared();
    app.setDelegate(&delegate);

    // Without a display the run falls back to the single frame, as if --headless had been given.
    bool windowed = !options.headless && WindowHost::displayAvailable();
    // One window per user: a second start shows the first one's window.
    InstanceLock instance(foundation::appDataPath());
    // Taken before the launch, so a second start never launches its application; if the running
    // one gets the request, that counts as success. Headless runs do not take the lock and can run
    // beside a window. `instance` keeps it until this function returns.
    if (windowed && !instance.acquire()) {
        if (instance.askRunningToRaise()) return 0;
        std::fprintf(stderr, "zorvex: another Zorvex is running (it holds %s)\n", instance.lockPath().c_str());
        return 1;
    }
    if (!app.launch()) {
        std::fprintf(stderr, "zorvex: the application did not start\n");
        return 1;
    }
    ui::Window* window = ui::Window::keyWindow();
    if (!window) {
        std::fprintf(stderr, "zorvex: the application made no window\n");
        app.terminate();
        return 1;
    }

    if (!windowed) {
        // One frame: what launching queued, then the picture. What waits
        // for the first frame would show only in a later one: the run ends.
        loop.runDueTasks();
        ui::Animator::shared().tick();
        // The result is kept so that a failed write still goes through the normal termination.
        bool ok = writeSnapshot(*window, options.snapshotPath);
        app.firstFrameShown();
        app.terminate();
        return ok ? 0 : 1;
    }

    WindowOptions wo;
    wo.zoom = options.zoom;
    WindowHost host(wo);
    if (!host.open()) {
        app.terminate();
        return 1;
    }
    // What the launch queued runs first, so the picture includes it; the picture is written before
    // the event loop starts.
    loop.runDueTasks();
    if (!writeSnapshot(*window, options.snapshotPath)) {
        app.terminate();
        return 1;
    }
    // Declared after `instance` and `host`, so it is destroyed before the two objects it refers
    // to.
    RaiseWatch raiseWatch(instance, host);
    return host.run();
}

}  // namespace host
