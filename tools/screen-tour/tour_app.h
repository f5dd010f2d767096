// The real application on the headless host for one visit of the screen
// tour: a fresh private home with the variant's settings (screen, language,
// skin, output mode) written before launch, every module switched on, the
// window's own alert views, and the virtual clock.
//
//   TourApp app(variant);
//   app.pager().displayModule(kModuleTip);
//   app.settle();
//   CheckScreen(app.host().window(), app.host().snapshot());
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/main_view_controller.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "host/headless_host.h"

namespace tour {

struct Variant {
    ui::ScreenHeight height = ui::ScreenHeight::Phone480;
    bool landscape = false;
    std::string language = "English";
    std::string skin = "Default";
    int outputMode = 0;
    // The window's scale: 2 for the tour, fractions for its stray-line sample.
    double scale = 2;
    // Draw the window frame by frame while things move, as a desktop
    // window is drawn (the stray-line sample: what a frame leaves behind).
    bool framesWhileMoving = false;
    // As the contact sheet and the findings name it: "480-portrait-English-Default-mode0".
    std::string name() const;
};

class TourApp {
public:
    // Launches; `reminder` keeps the first start's "Modules Setting" alert.
    explicit TourApp(const Variant& variant, bool reminder = false);
    ~TourApp();
    TourApp(const TourApp&) = delete;
    TourApp& operator=(const TourApp&) = delete;

    bool launched() const { return launched_; }
    host::HeadlessHost& host() { return *host_; }
    ZorvexMainViewController& pager() { return *delegate_->mainViewController(); }
    ZorvexAppDelegate& delegate() { return *delegate_; }
    // Runs the clock until animations and transitions are over.
    void settle();
    // Takes a user's step and notes it: the screen in front before it, and
    // the step, to take it again after leaving the screen it opens.
    bool takeStep(const std::string& what, std::function<bool(TourApp&)> step);
    // The last step's record; `stepped` false when the journey's last move
    // was no user's step (a call into a controller).
    struct StepRecord {
        std::string what;
        std::function<bool(TourApp&)> step;
        std::string before;  // ScreenSignature before it
        std::string after;   // and after it
    };
    const std::optional<StepRecord>& lastStep() const { return lastStep_; }
    // Every step taken, in order.
    const std::vector<StepRecord>& steps() const { return steps_; }
    // The screens in front before each step, in order.
    const std::vector<std::string>& passed() const { return passed_; }
    // Does the screen on top allow landscape?
    bool turns();
    // Turns the phone; false when the screen on top stays upright.
    bool turnToLandscape();

private:
    foundation::TemporaryFolder home_{"zorvex-tour"};
    std::optional<foundation::ScopedHomeRoot> useHome_;
    std::unique_ptr<host::HeadlessHost> host_;
    std::unique_ptr<ZorvexAppDelegate> delegate_;
    bool launched_ = false;
    bool framesWhileMoving_ = false;
    std::optional<StepRecord> lastStep_;
    std::vector<StepRecord> steps_;
    std::vector<std::string> passed_;
};

}  // namespace tour
