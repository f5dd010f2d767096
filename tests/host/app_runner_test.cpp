/*
 * Checks the command-line parser and complete headless runs of the application. The parser tests
 * pass argument arrays that hold no program name and look at the returned options and the error
 * text. The run tests give launch options and a delegate that logs its callbacks to
 * runApplication, then judge the run by its exit value, the PNG it wrote and the order of the
 * logged calls. The application, the screen and the main run loop are shared by the whole process,
 * so state left by one run must be cleared before the next.
 */
#include "host/app_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "foundation/file_system.h"
#include "foundation/run_loop.h"
#include "graphics/image.h"
#include "host/script_runner.h"
#include "source_tree.h"
#include "ui/view_controller.h"
#include "ui/window.h"

namespace host {
namespace {

// One argument list and whether it must parse. The list starts at the first real option, as there
// is no program name to skip.
struct ParseCase {
    std::vector<const char*> args;
    bool ok;
};

TEST(CommandLine, ParsesOptionsAndRejectsMistakes) {
    const ParseCase cases[] = {
        {{}, true},
        {{"--headless", "--snapshot", "out.png"}, true},
        {{"--screen", "568", "--landscape", "--zoom", "2"}, true},
        {{"--screen", "600"}, false},
        {{"--zoom", "3"}, false},
        {{"--snapshot"}, false},
        {{"--snapshot", ""}, false},
        {{"--frobnicate"}, false},
    };
    for (const ParseCase& c : cases) {
        // A fresh string for each case, so a message from an earlier failure cannot pass for this
        // one's.
        std::string error;
        // For the empty case the count is 0 and data() may be null, so the parser may not look at
        // the array before checking the count.
        auto o = parseCommandLine(static_cast<int>(c.args.size()), c.args.data(), error);
        EXPECT_EQ(o.has_value(), c.ok) << (c.args.empty() ? "" : c.args[0]);
        // The two results must agree: options come with an empty error, and a refusal such as
        // "--screen 600" comes with some text.
        EXPECT_EQ(error.empty(), c.ok);
    }
    std::string error;
    const char* args[] = {"--headless", "--snapshot", "x.png", "--screen", "568", "--landscape", "--zoom", "2"};
    // The 8 counts array entries, not options: values such as "x.png" and "568" are entries of
    // their own.
    auto o = parseCommandLine(8, args, error);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->snapshotPath, "x.png");
    EXPECT_EQ(o->height, ui::ScreenHeight::Phone568);
    EXPECT_EQ(o->orientation, ui::InterfaceOrientation::Landscape);
    EXPECT_EQ(o->zoom, 2);
}

TEST(CommandLine, VersionIsAnOption) {
    std::string error;
    const char* args[] = {"--version"};
    auto o = parseCommandLine(1, args, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->showVersion);
}

// The help names every step the script runner takes, with its words, and the
// README's table of scripted-run steps lists the same steps.
TEST(CommandLine, HelpAndReadmeListEveryScriptStep) {
    const std::string help = usage();
    auto readme = foundation::readFileText(testing_support::SourcePath("README.md"));
    ASSERT_TRUE(readme) << "README.md not readable under " << testing_support::SourceRoot();
    for (const ScriptStep& step : ScriptSteps()) {
        std::string words(step.command);
        if (!step.arguments.empty()) words += " " + std::string(step.arguments);
        // The spaces on both sides make this a match of whole words, so a step that is only part
        // of a longer word in the help does not count. The help must therefore have a space after
        // the arguments too.
        EXPECT_NE(help.find(" " + words + " "), std::string::npos) << words;
        // The search stops after the command, because the table cell may go on with the step's
        // arguments before its closing backtick.
        EXPECT_NE(readme->find("| `" + std::string(step.command)), std::string::npos)
            << "README's scripted-runs table lacks " << step.command;
    }
    EXPECT_NE(help.find("--version"), std::string::npos);
}

// A first screen that may be held either way.
class TurningRoot : public ui::ViewController {
public:
    unsigned supportedInterfaceOrientations() const override { return ui::kInterfaceOrientationMaskAll; }
};

// Logs the launch, activation and termination callbacks in the order they arrive, and builds a
// plain window unless told not to. It keeps the window in a member, so the window outlives the
// launch callback that made it.
class RecordingDelegate : public ui::ApplicationDelegate {
public:
    bool makeWindow = true;
    bool rootTurns = false;
    std::vector<std::string> calls;
    std::shared_ptr<ui::Window> window;

    bool didFinishLaunching(ui::Application&, const foundation::Dictionary&) override {
        calls.push_back("launch");
        if (makeWindow) {
            // The size is read from the shared screen at launch, so the run has to configure the
            // screen before it calls the delegate.
            window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
            window->setRootViewController(rootTurns ? std::make_shared<TurningRoot>()
                                                    : std::make_shared<ui::ViewController>());
            window->makeKeyAndVisible();
        }
        return true;
    }
    void didBecomeActive(ui::Application&) override { calls.push_back("active"); }
    void willTerminate(ui::Application&) override { calls.push_back("terminate"); }
};

class AppRunnerTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zorvex_app_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override {
        ui::Application::shared().reset();
        // A case may have left the shared screen at the 568 height or sideways; later tests in
        // this process start from the 480 one.
        ui::Screen::main().configure(ui::ScreenHeight::Phone480);
        std::filesystem::remove_all(dir);
    }
};

TEST_F(AppRunnerTest, HeadlessRendersOneFrameAtTheScreenSize) {
    struct Case {
        ui::ScreenHeight height;
        ui::InterfaceOrientation orientation;
        bool rootTurns;
        // Expected size in pixels, two to a point: a 320 by 568 point screen gives 640 by 1136.
        int width, heightPx;
    } cases[] = {
        {ui::ScreenHeight::Phone480, ui::InterfaceOrientation::Portrait, false, 640, 960},
        {ui::ScreenHeight::Phone568, ui::InterfaceOrientation::Portrait, false, 640, 1136},
        {ui::ScreenHeight::Phone568, ui::InterfaceOrientation::Landscape, true, 1136, 640},
        // A first screen that stays upright starts upright, asked sideways.
        {ui::ScreenHeight::Phone568, ui::InterfaceOrientation::Landscape, false, 640, 1136},
    };
    for (const Case& c : cases) {
        RecordingDelegate delegate;
        delegate.rootTurns = c.rootTurns;
        LaunchOptions o;
        o.headless = true;
        o.height = c.height;
        o.orientation = c.orientation;
        // Every case writes the same file, yet a stale picture would be noticed, since each
        // expected size differs from the one before it.
        o.snapshotPath = (dir / "frame.png").string();
        EXPECT_EQ(runApplication(o, delegate), 0);
        gfx::Image frame = gfx::Image::fromPngFile(o.snapshotPath, 2);
        EXPECT_EQ(frame.pixelWidth(), c.width);
        EXPECT_EQ(frame.pixelHeight(), c.heightPx);
        EXPECT_EQ(frame.pixel(100, 100), 0xFFFFFFFFu);  // the empty root is white
        EXPECT_EQ(delegate.calls, (std::vector<std::string>{"launch", "active", "terminate"}));
        // The delegate is local to this pass of the loop, so the shared application is reset while
        // the delegate still exists.
        ui::Application::shared().reset();
    }
}

// A page whose pop-up waits for the first frame: the one-frame run draws
// the page, and the pop-up is never built for a frame that is not drawn.
class PopUpAfterFirstFrame : public RecordingDelegate {
public:
    void didBecomeActive(ui::Application& app) override {
        RecordingDelegate::didBecomeActive(app);
        // The queued work captures this delegate by pointer, so it must not run once the delegate
        // is gone.
        app.afterFirstFrame([this] {
            calls.push_back("pop-up");
            auto red = std::make_shared<ui::View>(ui::Screen::main().bounds());
            red->setBackgroundColor(ui::Color::rgb255(255, 0, 0));
            window->addSubview(red);
        });
    }
};

TEST_F(AppRunnerTest, WhatWaitsForTheFirstFrameIsNotBuiltForTheOneFrameRun) {
    PopUpAfterFirstFrame delegate;
    LaunchOptions o;
    o.headless = true;
    o.snapshotPath = (dir / "frame.png").string();
    EXPECT_EQ(runApplication(o, delegate), 0);
    EXPECT_EQ(gfx::Image::fromPngFile(o.snapshotPath, 2).pixel(100, 100), 0xFFFFFFFFu);  // the page, white
    // No "pop-up" entry shows that the waiting work did not run at all, not merely that its red
    // view came too late for the picture.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"launch", "active", "terminate"}));
    // Empties the shared run loop while the local delegate is still alive, so nothing queued in
    // this test can reach it later.
    foundation::RunLoop::main().clear();
}

TEST_F(AppRunnerTest, FailuresGiveANonZeroExit) {
    RecordingDelegate noWindow;
    // The launch callback still returns true here, so the missing window alone has to make the run
    // fail.
    noWindow.makeWindow = false;
    LaunchOptions o;
    o.headless = true;
    EXPECT_NE(runApplication(o, noWindow), 0);
    ui::Application::shared().reset();

    RecordingDelegate delegate;
    // The window is fine this time and only the path is bad: its parent folder does not exist, and
    // the run must report that without creating the folder.
    o.snapshotPath = (dir / "missing" / "frame.png").string();
    EXPECT_NE(runApplication(o, delegate), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace
}  // namespace host
