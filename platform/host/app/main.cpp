// The zorvex program. Until the application shell provides its own delegate,
// the window shows an empty root screen.
#include <cstdio>
#include <memory>
#include <string>

#include "host/app_runner.h"
#include "ui/view_controller.h"
#include "ui/window.h"

namespace {

class EmptyRootDelegate : public ui::ApplicationDelegate {
public:
    bool didFinishLaunching(ui::Application&, const foundation::Dictionary&) override {
        window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
        window_->setRootViewController(std::make_shared<ui::ViewController>());
        window_->makeKeyAndVisible();
        return true;
    }

private:
    std::shared_ptr<ui::Window> window_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = host::parseCommandLine(argc - 1, argv + 1, error);
    if (!options) {
        std::fprintf(stderr, "zorvex: %s\n%s", error.c_str(), host::usage().c_str());
        return 2;
    }
    EmptyRootDelegate delegate;
    return host::runApplication(*options, delegate);
}
