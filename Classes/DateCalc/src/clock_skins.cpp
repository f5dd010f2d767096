/*
 * Lets the user choose one of six clock dials or have them picked at random, and keeps that choice
 * on disk. A tap on a picture and a tap on the tick box both change the shared RandomClockSkin and
 * ClockSkinIndex, save the pair, then tell the delegate. The controller is that delegate and
 * passes the news on to its own as updateSkin, so whoever reacts finds the new values already set.
 */
#include "datecalc/clock_skins.h"

#include <filesystem>

#include "shell/language_manager.h"
#include "datecalc/date_calculator_controller.h"
#include "datecalc/date_timer_engine.h"
#include "datecalc/date_ui.h"
#include "foundation/folders.h"
#include "foundation/image.h"
#include "foundation/property_list.h"
#include "foundation/user_file.h"
#include "ui/image_loading.h"

namespace {

ui::Image BundleImage(const std::string& relative) {
    return ui::imageFrom(foundation::Image::resourceImageNamed(relative));
}

}  // namespace

SkinClock::SkinClock(const ui::Rect& frame) : ui::View(frame) {
    const double w = frame.width(), h = frame.height();
    setBackgroundColor(ui::Color::rgb255(20, 22, 30));
    // Three columns by two rows, above a strip 40 high kept for the random setting. Picture 4, for
    // example, is in column 1 of row 1, at x = w / 3 and y = (h - 40) / 2.
    for (int i = 0; i < 6; ++i) {
        const double x = (i % 3) * w / 3;
        const double y = (i / 3) * (h - 40) / 2;
        _skin[i] = std::make_shared<ui::ImageView>(ui::Rect(x, y, w / 3, (h - 40) / 2));
        _skin[i]->setBackgroundColor(std::nullopt);
        _skin[i]->setImage(BundleImage("images/sk" + std::to_string(i + 1) + ".png"));
        addSubview(_skin[i]);
    }
    _saveSettingRandom = ui::Button::create(ui::ButtonType::Custom, ui::Rect(w - 90, h - 40, 40, 40));
    _saveSettingRandom->setBackgroundColor(std::nullopt);
    _saveSettingRandom->addTarget(this, [this](ui::Control&, const ui::Event*) { tickRandom(); },
                                  ui::kControlEventTouchUpInside);
    // The tick is painted on the button, so the button has to exist by now.
    showTick();
    addSubview(_saveSettingRandom);
    _lbRandom = MakeLabel(0, h - 40, w - 95, 40, LanguageManager::shared().getText("kRandomClockSkin", "DateCal", "Random Clock Skin "), ui::Color::whiteColor(), std::nullopt,
                          ui::Font::named("Liberation Sans", 16));
    _lbRandom->setTextAlignment(ui::TextAlignment::Right);
    addSubview(_lbRandom);
}

void SkinClock::showTick() {
    const ui::Image tick = BundleImage(RandomClockSkin ? "images/tickRandom.png" : "images/tick-box.png");
    _saveSettingRandom->setBackgroundImage(tick, ui::kControlStateNormal);
    _saveSettingRandom->setBackgroundImage(tick, ui::kControlStateHighlighted);
}

void SkinClock::touchesBegan(const ui::TouchList& touches, const ui::Event&) {
    if (!touches.empty()) touchAt(touches.front()->locationInView(this));
}

// The index is stored counting from 1, like the picture names: the third picture has i = 2, stores
// 3 and shows sk3.png. A tap outside the pictures changes and saves nothing.
void SkinClock::touchAt(ui::Point p) {
    for (int i = 0; i < 6; ++i) {
        if (!_skin[i]->frame().contains(p)) continue;
        ClockSkinIndex = i + 1;
        // A dial chosen is the dial wanted: random dials go off, so the
        // clocks show it at once (with them on the tap showed nothing).
        if (RandomClockSkin) {
            RandomClockSkin = false;
            showTick();
        }
        writeFileRandom();
        if (delegate_) delegate_->changeSkin();
        return;
    }
}

void SkinClock::tickRandom() {
    RandomClockSkin = !RandomClockSkin;
    showTick();
    writeFileRandom();
    // The clocks follow at once: switching random dials off shows the chosen one.
    if (delegate_) delegate_->changeSkin();
}

// Writes two strings whose order matters: the random flag, then the dial number. Random off with
// the third dial gives "NO", "3". A failure to make the folder is ignored here because the result
// returned is that of the write itself.
bool SkinClock::writeFileRandom() {
    const std::filesystem::path path = std::filesystem::path(foundation::appDataPath()) / kClockSkinFile;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    return foundation::writeUserPropertyList(
        path, foundation::Array{RandomClockSkin ? "YES" : "NO", std::to_string(ClockSkinIndex)});
}

void SkinClockCtrlView::loadView() {
    _skin = std::make_shared<SkinClock>(ui::Rect(0, 0, kWidth, kHeight));
    _skin->setDelegate(this);
    setView(_skin);
}

void SkinClockCtrlView::viewWillAppear(bool) { setSizeView(); }

// The popover takes the content view's own size.
void SkinClockCtrlView::setSizeView() {
    // Before the view is loaded there is nothing to size, and loadView gives it the same size.
    if (isViewLoaded()) view()->setBounds(ui::Rect(0, 0, kWidth, kHeight));
}

void SkinClockCtrlView::changeSkin() {
    if (delegate_) delegate_->updateSkin();
}
