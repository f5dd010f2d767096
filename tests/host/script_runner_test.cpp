// Scripted headless runs: each step reaches the window as the window host
// would send it, and a bad line stops the run and names itself.
#include "host/script_runner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "foundation/file_system.h"
#include "graphics/image.h"
#include "ui/alert_view.h"
#include "ui/label.h"
#include "ui/view_controller.h"

namespace host {
namespace {

// Notes every touch phase with its place, and the keys and text it gets.
class Recorder : public ui::View {
public:
    using View::View;
    std::vector<std::string> log;
    bool canBecomeFirstResponder() const override { return true; }
    void touchesBegan(const ui::TouchList& t, const ui::Event&) override { note("down", t); }
    void touchesMoved(const ui::TouchList& t, const ui::Event&) override { moves++, last(t); }
    void touchesEnded(const ui::TouchList& t, const ui::Event&) override { note("up", t); }
    void insertText(std::string_view text) override { log.push_back("text " + std::string(text)); }
    bool keyDown(const ui::KeyPress& k) override {
        log.push_back("key " + std::to_string(static_cast<int>(k.key)) + " mods " + std::to_string(k.modifiers));
        return true;
    }
    int moves = 0;

private:
    void last(const ui::TouchList& t) { at = t.front()->locationInView(this); }
    void note(const char* what, const ui::TouchList& t) {
        last(t);
        log.push_back(std::string(what) + " " + std::to_string(static_cast<int>(at.x)) + "," +
                      std::to_string(static_cast<int>(at.y)));
    }
    ui::Point at;
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder = std::make_shared<Recorder>(ui::Rect(0, 0, 320, 480));
        host.window().addSubview(recorder);
        recorder->becomeFirstResponder();
        auto label = std::make_shared<ui::Label>(ui::Rect(10, 20, 200, 30));
        label->setText("Say \"hi\"");
        recorder->addSubview(label);
    }
    bool run(const std::string& script) {
        std::istringstream in(script);
        error.clear();
        return ScriptRunner(host).run(in, error);
    }

    HeadlessHost host;
    std::shared_ptr<Recorder> recorder;
    std::string error;
    foundation::TemporaryFolder folder{"zorvex-script"};
};

TEST_F(ScriptRunnerTest, StepsReachTheWindowOnTheVirtualClock) {
    const double start = host.now();
    ASSERT_TRUE(run("# a comment, then a blank line\n"
                    "\n"
                    "tap 10 20\n"
                    "drag 100 100 200 150 0.5\r\n"
                    "hold 30 40 1.5\n"
                    "wait 2\n"
                    "type Grüße 1 2\n"
                    "key Escape\n"
                    "key ctrl+c\n"))
        << error;
    EXPECT_EQ(recorder->log, (std::vector<std::string>{
                                 "down 10,20", "up 10,20", "down 100,100", "up 200,150", "down 30,40", "up 30,40",
                                 "text Grüße 1 2",
                                 "key " + std::to_string(static_cast<int>(ui::Key::Escape)) + " mods 0",
                                 "key " + std::to_string(static_cast<int>(ui::Key::Copy)) + " mods " +
                                     std::to_string(ui::kModControl)}));
    EXPECT_GE(recorder->moves, 20);  // a drag moves in many small steps
    // The tap's hold, the drag, the hold and the wait, on the virtual clock.
    EXPECT_NEAR(host.now() - start, 0.05 + 0.5 + 1.5 + 2, 1e-6);
}

// Input sent to the host while it keeps a record comes out as script lines
// that send the same input again: what a recorded journey replays.
TEST_F(ScriptRunnerTest, RecordedInputReplaysAsTheSameInput) {
    std::vector<std::string> lines;
    host.recordScript([&lines](const std::string& line) { lines.push_back(line); });
    host.tap({10, 20});
    host.drag({100, 100}, {200, 150}, 0.5);
    host.longPress({30, 40}, 1.5);
    host.advance(2);
    host.typeText("Grüße 1 2");
    // Every key the desktop sends, alone and with Shift or Ctrl.
    for (int key = static_cast<int>(ui::Key::Return); key <= static_cast<int>(ui::Key::DecimalMark); ++key)
        for (unsigned mods : {0u, unsigned(ui::kModShift), unsigned(ui::kModControl)})
            host.pressKey(static_cast<ui::Key>(key), mods);
    host.recordScript(nullptr);
    host.tap({1, 1});  // after the record: not in it
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"tap 10 20", "drag 100 100 200 150 0.5", "hold 30 40 1.5", "wait 2"}));
    const std::vector<std::string> sent(recorder->log.begin(), recorder->log.end() - 2);
    std::string script;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("key ?"), std::string::npos) << "a key with no script name";
        script += line + "\n";
    }
    recorder->log.clear();
    const double start = host.now();
    ASSERT_TRUE(run(script)) << error << "\n" << script;
    // An edit key sent with no Ctrl is written with the Ctrl a desktop needs
    // to send it: the same key, Ctrl held.
    ASSERT_EQ(recorder->log.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        if (recorder->log[i] != sent[i]) {
            EXPECT_EQ(recorder->log[i], sent[i].substr(0, sent[i].rfind(' ') + 1) +
                                            std::to_string(std::stoi(sent[i].substr(sent[i].rfind(' ') + 1)) |
                                                           ui::kModControl))
                << i;
        }
    }
    EXPECT_NEAR(host.now() - start, 0.05 + 0.5 + 1.5 + 2, 1e-6);
}

TEST_F(ScriptRunnerTest, SnapshotsAndDumpsAreWritten) {
    const std::string picture = folder.str() + "/screen.png";
    const std::string tree = folder.str() + "/tree.txt";
    ASSERT_TRUE(run("snapshot " + picture + "\ndump " + tree + "\n")) << error;
    auto image = gfx::Image::fromPngFile(picture);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelWidth(), 640);
    auto text = foundation::readFileText(tree);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("ui::Window (0 0 320 480)\n"), std::string::npos) << *text;
    EXPECT_NE(text->find("\n  host::(anonymous namespace)::Recorder (0 0 320 480)\n"), std::string::npos) << *text;
    EXPECT_NE(text->find("\n    ui::Label (10 20 200 30) \"Say \\\"hi\\\"\"\n"), std::string::npos) << *text;
}

// A screen that allows every way up, or only upright.
class Turning : public ui::ViewController {
public:
    explicit Turning(unsigned mask) : mask_(mask) {}
    unsigned supportedInterfaceOrientations() const override { return mask_; }

private:
    unsigned mask_;
};

TEST_F(ScriptRunnerTest, RotateTurnsTheScreenBothWays) {
    host.window().setRootViewController(std::make_shared<Turning>(ui::kInterfaceOrientationMaskAll));
    const std::string picture = folder.str() + "/turned.png";
    ASSERT_TRUE(run("rotate landscape\nsnapshot " + picture + "\n")) << error;
    EXPECT_EQ(host.window().bounds().width(), 480);
    EXPECT_EQ(gfx::Image::fromPngFile(picture).pixelWidth(), 960);
    ASSERT_TRUE(run("rotate portrait\n")) << error;
    EXPECT_EQ(host.window().bounds().width(), 320);
}

// As Ctrl+R in the window, rotate leaves an upright-only screen upright,
// and the run stops there saying so.
TEST_F(ScriptRunnerTest, RotateRefusesOnAScreenThatStaysUpright) {
    host.window().setRootViewController(std::make_shared<Turning>(ui::kInterfaceOrientationMaskPortrait));
    EXPECT_FALSE(run("rotate landscape\n"));
    EXPECT_EQ(error, "line 1: the screen in front does not turn to landscape");
    EXPECT_EQ(host.window().bounds().width(), 320);
    EXPECT_EQ(host.window().bounds().height(), 480);
    EXPECT_TRUE(run("rotate portrait\n")) << error;
}

TEST_F(ScriptRunnerTest, ABadLineStopsTheRunAndSaysWhichAndWhy) {
    struct Case {
        std::string line;
        std::string error;
    };
    const Case cases[] = {
        {"jump 1 2", "unknown command jump"},
        {"tap 1", "tap takes 2 numbers"},
        {"tap 1 x", "not a number: x"},
        {"tap 1 nan", "not a number: nan"},
        {"wait -1", "a time from 0 to 3600 seconds"},
        {"wait 1e9", "a time from 0 to 3600 seconds"},
        {"drag 0 0 10 10 99999", "a time from 0 to 3600 seconds"},
        {"key Hyper", "no such key: Hyper"},
        {"key meta+Escape", "no such key: meta+Escape"},
        {"key q", "no such key: q"},
        {"type", "type takes the text to type"},
        {"snapshot", "snapshot takes one file name"},
        {"snapshot /no/such/folder/x.png", "cannot write /no/such/folder/x.png"},
        {"dump /no/such/folder/x.txt", "cannot write /no/such/folder/x.txt"},
        {"rotate", "rotate takes portrait or landscape"},
        {"rotate sideways", "rotate takes portrait or landscape"},
    };
    for (const Case& c : cases) {
        recorder->log.clear();
        EXPECT_FALSE(run("tap 5 5\n" + c.line + "\ntap 6 6\n")) << c.line;
        EXPECT_EQ(error, "line 2: " + c.error);
        EXPECT_EQ(recorder->log.size(), 2u) << "the run goes no further: " << c.line;
    }
}

// An alert that comes to the front is added to the `alerts` file, its title
// and its message, even when the next key answers it before a dump could
// show it; a step that fails while one is in front says which.
TEST_F(ScriptRunnerTest, AlertsThatComeToTheFrontAreListed) {
    const std::string list = folder.str() + "/alerts.txt";
    ScriptRunner runner(host);
    ASSERT_TRUE(runner.runLine("alerts " + list, error)) << error;
    std::make_shared<ui::AlertView>("Alert", "The file was reset", nullptr, "OK")->show();
    ASSERT_TRUE(runner.runLine("wait 0.5", error)) << error;
    ASSERT_TRUE(runner.runLine("key Return", error)) << error;
    ASSERT_TRUE(runner.runLine("wait 0.5", error)) << error;
    EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr) << "Return did not answer it";
    EXPECT_EQ(foundation::readFileText(list), "Alert\nThe file was reset\n");
    std::make_shared<ui::AlertView>("Alert", "Another", nullptr, "OK")->show();
    EXPECT_FALSE(run("press Nothing\n"));
    EXPECT_EQ(error, "line 1: nothing on screen is named Nothing (an alert is in front: \"Alert\" \"Another\")");
    ASSERT_TRUE(run("key Escape\nwait 0.5\n")) << error;
}

// The runner's table of steps is what it takes: a step in the table is never
// an unknown command (its mistakes are its own), a word outside it always is.
TEST_F(ScriptRunnerTest, TheStepTableIsWhatTheRunnerTakes) {
    ASSERT_FALSE(ScriptSteps().empty());
    for (const ScriptStep& step : ScriptSteps()) {
        // `stay` waits for ever by design; its refusal of nothing is checked
        // by the runs that end it from outside (crash round trip).
        if (step.command == "stay") continue;
        error.clear();
        ScriptRunner(host).runLine(std::string(step.command) + " /no/such/folder/x", error);
        EXPECT_EQ(error.find("unknown command"), std::string::npos) << step.command << ": " << error;
        EXPECT_FALSE(step.meaning.empty()) << step.command;
    }
    for (const char* word : {"Tap", "taps", "dumps", "frame"}) {
        error.clear();
        EXPECT_FALSE(ScriptRunner(host).runLine(word, error));
        EXPECT_EQ(error, "unknown command " + std::string(word));
    }
}

}  // namespace
}  // namespace host
