// The window side of a language-pack update: a wait indicator centred on
// the key window, and the window's touch lock while packs download.
//
//   auto presenter = std::make_shared<LanguageUpdatePresenter>(
//       std::make_shared<WaitIndicatorScreen>(), [app] { app->updateLanguage(); });
//   StartLanguagePackUpdate(presenter);
#pragma once

#include <memory>
#include <string>

#include "shell/language_update_presenter.h"
#include "ui/screen.h"
#include "ui/wait_indicator_view.h"

namespace ui {
class Window;
}

class WaitIndicatorScreen : public LanguageUpdateScreen {
public:
    // The indicator's size: 300 x 250 points on a pad, 200 x 180 otherwise.
    static ui::Size indicatorSize(ui::UserInterfaceIdiom idiom);

    WaitIndicatorScreen() = default;
    // Gives back a lock still held, so the window never stays frozen.
    ~WaitIndicatorScreen() override;
    WaitIndicatorScreen(const WaitIndicatorScreen&) = delete;
    WaitIndicatorScreen& operator=(const WaitIndicatorScreen&) = delete;

    // Nothing shows without a key window. A second call replaces the first
    // indicator.
    void showWaitIndicator(const std::string& text) override;
    // Removes the indicator at once (its fade-out is not seen).
    void removeWaitIndicator() override;
    // Locks or unlocks the key window; repeated calls in one direction count
    // once, and the unlock goes to the window that was locked.
    void setWindowInteraction(bool enabled) override;

    // The indicator while it shows.
    ui::WaitIndicatorView* waitUpdatingView() const { return waitUpdatingView_.get(); }
    bool isLockingWindow() const { return lockedWindow_ != nullptr; }

private:
    std::shared_ptr<ui::WaitIndicatorView> waitUpdatingView_;
    ui::Window* lockedWindow_ = nullptr;
};
