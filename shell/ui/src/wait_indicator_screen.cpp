/*
 * Shows a centred wait indicator in the key window and can make that window ignore input. The two
 * are independent: removing the indicator does not unlock the window, and unlocking leaves the
 * indicator up. The destructor undoes both.
 */
#include "shell_ui/wait_indicator_screen.h"

#include "shell/language_manager.h"
#include "ui/alert_view.h"
#include "ui/window.h"

ui::Size WaitIndicatorScreen::indicatorSize(ui::UserInterfaceIdiom idiom) {
    return idiom == ui::UserInterfaceIdiom::Pad ? ui::Size{300, 250} : ui::Size{200, 180};
}

WaitIndicatorScreen::~WaitIndicatorScreen() {
    setWindowInteraction(true);
    if (waitUpdatingView_) waitUpdatingView_->removeFromSuperview();
}

void WaitIndicatorScreen::showWaitIndicator(const std::string& text) {
    // Keeps at most one indicator up. The old one goes even when there is no key window to show a
    // new one in.
    removeWaitIndicator();
    ui::Window* window = ui::Window::keyWindow();
    if (!window) return;
    const ui::Size size = indicatorSize(ui::Screen::main().idiom());
    const ui::Rect area = window->bounds();
    // In a 1024 by 768 window the 300 by 250 size gives an origin of 362, 259.
    waitUpdatingView_ = std::make_shared<ui::WaitIndicatorView>(
        ui::Rect(area.midX() - size.width / 2, area.midY() - size.height / 2, size.width, size.height));
    // A key typed while it shows is refused, in the words of the chosen language.
    waitUpdatingView_->setKeyNote(LanguageManager::shared().getText(
        "kDownloadKeysWait", "More", ui::WaitIndicatorView::kEnglishKeyNote));
    waitUpdatingView_->show(text);
    // Never over an alert: the alert asks something of the user, and the
    // indicator would hide it (the start-up alert often shows right then).
    const ui::View* firstAlert = nullptr;
    for (const auto& sub : window->subviews()) {
        // An alert is looked for one level inside the window's subviews, but the outer view is
        // remembered, since the indicator is inserted among the window's direct children.
        for (const auto& inner : sub->subviews())
            if (dynamic_cast<const ui::AlertView*>(inner.get())) firstAlert = sub.get();
        if (firstAlert) break;
    }
    if (firstAlert)
        window->insertSubviewBelow(waitUpdatingView_, firstAlert);
    else
        window->addSubview(waitUpdatingView_);
}

void WaitIndicatorScreen::removeWaitIndicator() {
    if (!waitUpdatingView_) return;
    waitUpdatingView_->hide();
    waitUpdatingView_->removeFromSuperview();
    waitUpdatingView_.reset();
}

void WaitIndicatorScreen::setWindowInteraction(bool enabled) {
    if (enabled) {
        // The pointer does not own the window, which may have closed since it was locked, so its
        // existence is checked before use.
        if (lockedWindow_ && ui::Window::exists(lockedWindow_)) lockedWindow_->endIgnoringInteractionEvents();
        lockedWindow_ = nullptr;
        return;
    }
    // A repeated lock is ignored, so each begin is matched by one end on the same window, even if
    // another has become key.
    if (lockedWindow_) return;
    lockedWindow_ = ui::Window::keyWindow();
    if (lockedWindow_) lockedWindow_->beginIgnoringInteractionEvents();
}
