// The panel that chooses the world clocks' look: six dial tiles and a tick
// box for random dials, shown in a popover of 300 x 240 points. Both choices
// go at once to "skin.plist", which the module controller reads back into
// RandomClockSkin and ClockSkinIndex when it builds its view.
#pragma once

#include <memory>

#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/view_controller.h"

class UISkinClockDelegate {
public:
    virtual ~UISkinClockDelegate() = default;
    virtual void changeSkin() = 0;
};

// Whoever shows the panel hears that the clocks should take the new look.
class UISkinClockCtrlDelegate {
public:
    virtual ~UISkinClockCtrlDelegate() = default;
    virtual void updateSkin() = 0;
};

class SkinClock : public ui::View {
public:
    explicit SkinClock(const ui::Rect& frame);

    void setDelegate(UISkinClockDelegate* delegate) { delegate_ = delegate; }
    void touchesBegan(const ui::TouchList& touches, const ui::Event& event) override;
    // A tile under `p` (own coordinates) becomes the chosen dial.
    void touchAt(ui::Point p);
    void tickRandom();
    // Writes the two values to "skin.plist"; false when that fails.
    static bool writeFileRandom();

    std::shared_ptr<ui::ImageView> _skin[6];
    std::shared_ptr<ui::Button> _saveSettingRandom;
    std::shared_ptr<ui::Label> _lbRandom;

private:
    void showTick();
    UISkinClockDelegate* delegate_ = nullptr;
};

class SkinClockCtrlView : public ui::ViewController, public UISkinClockDelegate {
public:
    static constexpr double kWidth = 300, kHeight = 240;

    void setDelegate(UISkinClockCtrlDelegate* delegate) { delegate_ = delegate; }
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void setSizeView();
    void changeSkin() override;
    SkinClock* panel() const { return _skin.get(); }

private:
    std::shared_ptr<SkinClock> _skin;
    UISkinClockCtrlDelegate* delegate_ = nullptr;
};
