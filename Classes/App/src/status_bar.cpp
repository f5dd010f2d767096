#include "app/status_bar.h"

#include <algorithm>
#include <cmath>

#include "foundation/image.h"
#include "shell/language_manager.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "ui/accessibility_name.h"
#include "ui/image_loading.h"

namespace {

constexpr ui::Color kNameColor = ui::Color::lightGray();
constexpr ui::Color kCurrentColor = ui::Color::whiteColor();

ui::Image resourceImage(const char* name) {
    return ui::imageFrom(foundation::Image::resourceImageNamed(name));
}

std::shared_ptr<ui::Label> makeStatusLabel(const ui::Rect& frame) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setBackgroundColor(std::nullopt);
    label->setOpaque(false);
    label->setFont(ui::Font::system(13));
    label->setTextAlignment(ui::TextAlignment::Left);
    return label;
}

bool pagingAllowed() {
    return SettingsDictionary && SettingsDictionary->getBool(kSetting_OnOffQuickSelFuntion);
}

}  // namespace

ZRStatusBar::ZRStatusBar(const ui::Rect& frame, StatusBarDelegate* delegate)
    : ui::View(frame), delegate_(delegate) {
    const double w = frame.width(), h = frame.height();
    setBackgroundColor(ui::Color::black());

    // The names keep clear of the 20-point buttons at both ends, so the name
    // at either end of the row never touches the lock or the "?".
    const double namesX = kButtonWidth + kButtonClearance;
    lblShow_ = makeStatusLabel({namesX, 0, w - 2 * namesX, h});
    lblShow_->setTextColor(ui::Color::whiteColor());
    lblShow_->setHidden(true);
    addSubview(lblShow_);

    for (int id : statusStripItems(getMenuItems())) arrText_.push_back(getTextandImage(id).getString(MenuNameKey));

    scrollView_ = std::make_shared<ui::ScrollView>(ui::Rect(namesX, 0, w - 2 * namesX, h));
    scrollView_->setDelegate(this);
    scrollView_->setClipsToBounds(true);
    scrollView_->setBackgroundColor(ui::Color::black());
    scrollView_->setScrollEnabled(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setScrollsToTop(false);
    addSubview(scrollView_);

    // Names 20 points apart, each as wide as its text.
    double x = 0;
    for (size_t i = 0; i < arrText_.size(); ++i) {
        if (i > 0) x += kNameGap;
        auto label = makeStatusLabel({x, 0, w / numItemOnScreen_, h});
        label->setTextColor(kNameColor);
        label->setText(arrText_[i]);
        label->sizeToFit();
        label->setFrame({x, 0, label->frame().width(), h});
        scrollView_->addSubview(label);
        arrLabel_.push_back(label);
        x += label->frame().width();
    }
    scrollView_->setContentSize({x, h});

    // Each button takes touches on its own picture and the clearance beside
    // it, and no further: a tap on a name is never a tap on a button.
    const double buttonArea = kButtonWidth + kButtonClearance;
    helpBtn_ = ui::Button::create(ui::ButtonType::Custom, {w - buttonArea, 0, buttonArea, h});
    helpBtn_->setImage(resourceImage("images/help.png"), ui::kControlStateNormal);
    helpBtn_->setContentEdgeInsets({0, kButtonClearance, 0, 0});
    // A picture: named for a screen reader, and for the screen tour's taps.
    ui::SetAccessibilityName(*helpBtn_, LanguageManager::shared().getText("kQuickHelp", "Settings", "Quick Help"));
    helpBtn_->addTarget(this, [this](ui::Control&, const ui::Event*) { pressHelp(); },
                        ui::kControlEventTouchUpInside);
    addSubview(helpBtn_);

    scrollLockBtn_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, buttonArea, h});
    scrollLockBtn_->addTarget(this, [this](ui::Control&, const ui::Event*) { pressScrollLock(); },
                              ui::kControlEventTouchUpInside);
    updateScrollLockState();
    if (delegate_) delegate_->showQuickSelFnc(pagingAllowed());
    scrollLockBtn_->setContentEdgeInsets({0, 0, 0, kButtonClearance});
    addSubview(scrollLockBtn_);
}

void ZRStatusBar::setCurrentIndex(unsigned index) {
    const unsigned n = static_cast<unsigned>(arrLabel_.size());
    if (index >= n || index == curItemIndex_) return;
    const double ws = scrollView_->bounds().width();
    const double from = scrollView_->contentOffset().x;
    const auto frameAt = [&](unsigned i) { return arrLabel_[i]->frame(); };
    // Two names ahead in the direction of travel come into sight where they
    // fit, but never at the cost of the current name, which stays whole on
    // every move, one step or a jump. The first highlight counts as a move
    // to the left, keeping the names before it in sight.
    const bool movingLeft = curItemIndex_ == kNoItem || index < curItemIndex_;
    double to = from;
    if (movingLeft)
        to = std::min(to, frameAt(index >= 2 ? index - 2 : 0).minX());
    else
        to = std::max(to, frameAt(std::min(index + 2, n - 1)).maxX() - ws);
    const ui::Rect current = frameAt(index);
    to = std::clamp(to, current.maxX() - ws, current.minX());
    to = std::clamp(to, 0.0, std::max(0.0, scrollView_->contentSize().width - ws));
    // Beside the lock a name shows whole or not at all ("lic Table" read as
    // a word of its own): the row starts at the name the edge would cut, or
    // at the one after it when the current name would no longer fit.
    for (unsigned i = 0; i < n; ++i) {
        const ui::Rect cut = frameAt(i);
        if (cut.minX() >= to - 0.25 || cut.maxX() <= to + 0.25) continue;
        if (current.maxX() - cut.minX() <= ws + 0.25)
            to = cut.minX();
        else if (i + 1 < n)
            to = std::min(frameAt(i + 1).minX(), current.minX());
        break;
    }

    // A new strip takes its first highlight in place: there is no earlier
    // position for the row to slide from.
    const bool slide = curItemIndex_ != kNoItem;
    if (std::abs(to - from) > 0.25) scrollView_->setContentOffset({to, 0}, slide);
    // At the far end a name shows whole or not at all, as beside the lock:
    // "Scientifi" would read as a word of its own. A name the row leaves
    // partly out waits, hidden, until a move brings it in whole.
    for (unsigned i = 0; i < n; ++i) {
        const ui::Rect f = frameAt(i);
        arrLabel_[i]->setHidden(f.minX() < to - 0.25 || f.maxX() > to + ws + 0.25);
    }
    for (unsigned i = 0; i < n; ++i) arrLabel_[i]->setTextColor(i == index ? kCurrentColor : kNameColor);
    lblShow_->setText(arrLabel_[index]->text());
    curItemIndex_ = index;
}

void ZRStatusBar::updateScrollLockState() {
    const bool allowed = pagingAllowed();
    locked_ = !allowed;
    ui::View::beginAnimations();
    ui::View::setAnimationDuration(0.2);
    scrollLockBtn_->setImage(resourceImage(allowed ? "images/unlock.png" : "images/lock.png"),
                             ui::kControlStateNormal);
    lblShow_->setHidden(allowed);
    lblShow_->setAlpha(allowed ? 0 : 1);
    scrollView_->setHidden(!allowed);
    scrollView_->setAlpha(allowed ? 1 : 0);
    ui::View::commitAnimations();
}

void ZRStatusBar::updateQuickHelpState() {
    helpBtn_->setHidden(!(delegate_ && delegate_->shouldShowQuickHelp()));
}

void ZRStatusBar::pressScrollLock() {
    if (!SettingsDictionary) return;
    const bool allowed = !pagingAllowed();
    KeepSetting(kSetting_OnOffQuickSelFuntion, allowed);
    if (delegate_) delegate_->showQuickSelFnc(allowed);
}

void ZRStatusBar::pressHelp() {
    if (delegate_) delegate_->showQuickHelp();
}
