#include "app/status_bar.h"

#include "foundation/image.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "ui/image_loading.h"

namespace {

constexpr ui::Color kNameColor = ui::Color::lightGray();
constexpr ui::Color kCurrentColor = ui::Color::whiteColor();

ui::Image resourceImage(const char* name) {
    return ui::imageFrom(foundation::Image::resourceImageNamed(name));
}

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame) {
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
    lblShow_ = makeLabel({namesX, 0, w - 2 * namesX, h});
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
        auto label = makeLabel({x, 0, w / numItemOnScreen_, h});
        label->setTextColor(kNameColor);
        label->setText(arrText_[i]);
        label->sizeToFit();
        label->setFrame({x, 0, label->frame().width(), h});
        scrollView_->addSubview(label);
        arrLabel_.push_back(label);
        x += label->frame().width();
    }
    scrollView_->setContentSize({x, h});

    helpBtn_ = ui::Button::create(ui::ButtonType::Custom, {w - 100, 0, 100, 20});
    helpBtn_->setImage(resourceImage("images/help.png"), ui::kControlStateNormal);
    helpBtn_->setContentEdgeInsets({0, 80, 0, 0});
    helpBtn_->addTarget(this, [this](ui::Control&, const ui::Event*) { pressHelp(); },
                        ui::kControlEventTouchUpInside);
    addSubview(helpBtn_);

    scrollLockBtn_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, 200, 20});
    scrollLockBtn_->addTarget(this, [this](ui::Control&, const ui::Event*) { pressScrollLock(); },
                              ui::kControlEventTouchUpInside);
    updateScrollLockState();
    if (delegate_) delegate_->showQuickSelFnc(pagingAllowed());
    scrollLockBtn_->setContentEdgeInsets({0, 0, 0, 180});
    addSubview(scrollLockBtn_);
}

bool ZRStatusBar::isInside(const ui::Label& label) const {
    const ui::Rect visible = scrollView_->bounds();
    const ui::Rect f = label.frame();
    return f.minX() >= visible.minX() && f.maxX() <= visible.maxX();
}

void ZRStatusBar::setCurrentIndex(unsigned index) {
    const unsigned n = static_cast<unsigned>(arrLabel_.size());
    if (index >= n || index == curItemIndex_) return;
    const double ws = scrollView_->bounds().width();
    const auto labelAt = [&](unsigned i) -> const ui::Label& { return *arrLabel_[i]; };
    bool animated = false;
    // A new strip takes its first highlight in place: there is no earlier
    // position for the row to slide from.
    const bool slide = curItemIndex_ != kNoItem;
    const auto scrollTo = [&](ui::Point offset) { scrollView_->setContentOffset(offset, slide); };

    if (isInside(labelAt(index))) {
        if (curItemIndex_ > index) {
            // Moving left (and the first call): keep two names visible on the left.
            if (index != 0) {
                const ui::Label& lead = labelAt(index >= 2 ? index - 2 : 0);
                if (isInside(lead)) {
                    ui::View::beginAnimations();
                    ui::View::setAnimationDuration(0.3);
                    animated = true;
                } else {
                    scrollTo({lead.frame().x(), lead.frame().y()});
                }
            }
        } else if (index + 2 < n) {
            // Moving right: keep two names visible on the right.
            const ui::Label& lead = labelAt(index + 2);
            if (isInside(lead)) {
                ui::View::beginAnimations();
                ui::View::setAnimationDuration(0.3);
                animated = true;
            } else {
                scrollTo({lead.frame().maxX() - ws, 0});
            }
        }
    } else if (index == 0) {
        scrollTo({labelAt(0).frame().x(), labelAt(0).frame().y()});
    } else if (index == n - 1) {
        scrollTo({labelAt(index).frame().maxX() - ws, 0});
    } else {
        scrollTo({labelAt(index - 1).frame().x(), labelAt(index - 1).frame().y()});
    }

    for (unsigned i = 0; i < n; ++i) arrLabel_[i]->setTextColor(i == index ? kCurrentColor : kNameColor);
    lblShow_->setText(labelAt(index).text());
    if (animated) ui::View::commitAnimations();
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
    SettingsDictionary->set(kSetting_OnOffQuickSelFuntion, allowed);
    if (delegate_) delegate_->showQuickSelFnc(allowed);
}

void ZRStatusBar::pressHelp() {
    if (delegate_) delegate_->showQuickHelp();
}
