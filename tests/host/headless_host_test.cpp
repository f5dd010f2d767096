/*
 * Drives a HeadlessHost directly with taps, pinches, clock steps and life-cycle calls, and checks
 * what reaches views, timers, the application delegate and snapshots. Time is the host's own
 * clock, so timers and queued work wait until a test calls advance or runPending. The screen, the
 * run loop and the application are shared by the process, which is why tests that change the
 * application or set the screen by hand put them back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "foundation/run_loop.h"
#include "host/headless_host.h"
#include "ui/application.h"
#include "ui/view.h"

namespace host {
namespace {

// Remembers the fingers of each call.
class TouchRecorder : public ui::View {
public:
    using View::View;
    // One entry for each call, holding the number of fingers in it: {1} means a single call with
    // one finger.
    std::vector<size_t> began, moved, ended;
    std::vector<double> spreads;
    void touchesBegan(const ui::TouchList& t, const ui::Event& e) override {
        began.push_back(t.size());
        record(e);
    }
    void touchesMoved(const ui::TouchList& t, const ui::Event& e) override {
        moved.push_back(t.size());
        record(e);
    }
    void touchesEnded(const ui::TouchList& t, const ui::Event&) override { ended.push_back(t.size()); }

private:
    // Stores the horizontal distance from the first finger to the second. Events with one finger
    // are skipped, so a tap adds nothing, and touchesEnded does not call this, so the last entry
    // comes from the last move of a pinch.
    void record(const ui::Event& e) {
        if (e.allTouches().size() == 2)
            spreads.push_back(e.allTouches()[1]->locationInView(this).x - e.allTouches()[0]->locationInView(this).x);
    }
};

TEST(HeadlessHost, TapsDragsAndPinches) {
    HeadlessHost host;
    auto view = std::make_shared<TouchRecorder>(ui::Rect(0, 0, 320, 480));
    view->setMultipleTouchEnabled(true);
    host.window().addSubview(view);
    EXPECT_TRUE(host.tap(view.get()));
    EXPECT_EQ(view->began, std::vector<size_t>{1});
    EXPECT_EQ(view->ended, std::vector<size_t>{1});

    // This view was never added to a window, so there is nowhere to send the tap and the host
    // reports false.
    auto offscreen = std::make_shared<ui::View>(ui::Rect(0, 0, 10, 10));
    EXPECT_FALSE(host.tap(offscreen.get()));

    host.pinch({160, 240}, 40, 200, 0.3, 4);
    EXPECT_EQ(view->began.back(), 2u);
    EXPECT_EQ(view->ended.back(), 2u);
    ASSERT_GE(view->spreads.size(), 2u);
    // The fingers must land exactly 40 apart and finish exactly 200 apart, however many steps lie
    // between.
    EXPECT_EQ(view->spreads.front(), 40);
    EXPECT_EQ(view->spreads.back(), 200);
    EXPECT_EQ(host.window().activeTouchCount(), 0u);
}

TEST(HeadlessHost, TheClockOnlyMovesWhenAdvanced) {
    HeadlessHost host;
    int fired = 0;
    foundation::RunLoop::main().addTimer(1.0, [&] { ++fired; });
    // Runs what is due without moving the clock, so a timer set for 1.0 stays waiting.
    host.runPending();
    EXPECT_EQ(fired, 0);
    host.advance(0.99);
    EXPECT_EQ(fired, 0);
    // 0.99 + 0.02 = 1.01 passes the timer's 1.0, so it fires now, and once. A new host's clock
    // starts at 0, which is why now() reads 1.01 below.
    host.advance(0.02);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(host.now(), 1.01, 1e-9);
}

TEST(HeadlessHost, TallScreenAndSnapshots) {
    HeadlessOptions o;
    o.height = ui::ScreenHeight::Phone568;
    HeadlessHost host(o);
    EXPECT_TRUE(ui::IsTallPhoneScreen());
    EXPECT_EQ(host.window().bounds(), ui::Rect(0, 0, 320, 568));
    auto box = std::make_shared<ui::View>(ui::Rect(10, 10, 30, 20));
    box->setBackgroundColor(ui::Color::red());
    host.window().addSubview(box);
    gfx::Image shot = host.snapshot();
    EXPECT_EQ(shot.pixelHeight(), 1136);
    // Pixels are two to a point, so pixel (30, 30) is point (15, 15), inside the box that spans 10
    // to 40 across and 10 to 30 down. Pixel (100, 100) is point (50, 50), outside it.
    EXPECT_EQ(shot.pixel(30, 30), 0xFFFF0000u);
    EXPECT_EQ(shot.pixel(100, 100), 0xFF000000u);  // the window is black
    auto path = std::filesystem::temp_directory_path() / "zorvex_headless_box.png";
    ASSERT_TRUE(host.writeSnapshot(*box, path.string()));
    // Only the box is written, not the window: read at scale 2, a picture of 60 by 40 pixels
    // measures 30 by 20 points.
    EXPECT_EQ(gfx::Image::fromPngFile(path.string(), 2).size(), ui::Size(30, 20));
    std::filesystem::remove(path);
}

TEST(Screen, TallOnlyFor568InEitherOrientation) {
    struct Case {
        ui::ScreenHeight height;
        ui::InterfaceOrientation orientation;
        // Tall goes by the configured height, not by the bounds: 568 in landscape is only 320 high
        // and still counts.
        bool tall;
        ui::Rect bounds;
    } cases[] = {
        {ui::ScreenHeight::Phone480, ui::InterfaceOrientation::Portrait, false, {0, 0, 320, 480}},
        {ui::ScreenHeight::Phone568, ui::InterfaceOrientation::Portrait, true, {0, 0, 320, 568}},
        {ui::ScreenHeight::Phone480, ui::InterfaceOrientation::Landscape, false, {0, 0, 480, 320}},
        {ui::ScreenHeight::Phone568, ui::InterfaceOrientation::Landscape, true, {0, 0, 568, 320}},
    };
    for (const Case& c : cases) {
        ui::Screen::main().configure(c.height, c.orientation);
        EXPECT_EQ(ui::IsTallPhoneScreen(), c.tall);
        EXPECT_EQ(ui::Screen::main().bounds(), c.bounds);
        EXPECT_EQ(ui::Screen::main().scale(), 2);
        EXPECT_EQ(ui::Screen::main().idiom(), ui::UserInterfaceIdiom::Phone);
    }
    ui::Screen::main().configure(ui::ScreenHeight::Phone480);
}

class LifeDelegate : public ui::ApplicationDelegate {
public:
    std::vector<std::string> calls;
    void didBecomeActive(ui::Application&) override { calls.push_back("active"); }
    void willResignActive(ui::Application&) override { calls.push_back("resign"); }
    void didEnterBackground(ui::Application&) override { calls.push_back("background"); }
    void willEnterForeground(ui::Application&) override { calls.push_back("foreground"); }
    void willTerminate(ui::Application&) override { calls.push_back("terminate"); }
};

TEST(HeadlessHost, LifeCycleStepsHappenOnceAndInOrder) {
    HeadlessHost host;
    LifeDelegate delegate;
    ui::Application& app = ui::Application::shared();
    // The application is given a pointer to a local delegate, so it is reset at the end of the
    // test, before the delegate goes.
    app.setDelegate(&delegate);
    app.launch();
    host.enterBackground();
    host.enterBackground();
    host.enterForeground();
    host.terminate();
    host.terminate();
    host.enterForeground();  // nothing after terminating
    // Launching gives "active", the first enterBackground gives "resign" and "background", and the
    // first enterForeground gives "foreground" and "active". The first terminate adds "terminate"
    // with no "resign" before it. The repeated calls and the last enterForeground add nothing.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"active", "resign", "background", "foreground", "active",
                                                         "terminate"}));
    app.reset();
}

// What waits for the first frame runs when the headless host first runs what
// launching queued, in the order asked; asked later, at the next turn. A
// reset application forgets what still waited.
TEST(HeadlessHost, WorkAfterTheFirstFrameRunsAtTheFirstTurnInOrder) {
    HeadlessHost host;
    ui::Application& app = ui::Application::shared();
    std::vector<std::string> ran;
    app.launch();
    app.afterFirstFrame([&] { ran.push_back("reminder"); });
    app.afterFirstFrame([&] { ran.push_back("book problems"); });
    // Posted after the two waiting items, yet it runs before them: work queued by launching comes
    // ahead of work that waits for the first frame.
    foundation::RunLoop::main().post([&] { ran.push_back("queued at launch"); });
    EXPECT_TRUE(ran.empty());
    host.runPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"queued at launch", "reminder", "book problems"}));
    // The first turn is over by now, but the work is still put off to the next runPending and not
    // run inside this call.
    app.afterFirstFrame([&] { ran.push_back("later"); });
    EXPECT_EQ(ran.size(), 3u);
    host.runPending();
    EXPECT_EQ(ran.back(), "later");
    app.reset();

    app.afterFirstFrame([&] { ran.push_back("forgotten"); });
    // The reset drops the waiting item, so the turn below runs nothing and "later" stays the last
    // entry.
    app.reset();
    host.runPending();
    EXPECT_EQ(ran.back(), "later");
    app.reset();
}

}  // namespace
}  // namespace host
