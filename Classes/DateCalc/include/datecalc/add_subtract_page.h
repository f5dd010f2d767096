// The add and subtract tab: a start date and optional time from the shared
// picker, amounts of years to seconds typed on the module's number pad, add
// or subtract, and the resulting date and time.
#pragma once

#include <array>
#include <memory>

#include "datecalc/date_arithmetic.h"
#include "datecalc/date_timer_engine.h"
#include "foundation/notification_center.h"
#include "keyboard/zr_keyboard.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/segmented_control.h"
#include "ui/view_controller.h"

class AddSubTrackViewCtrl : public ui::ViewController, public ZRKeyboardDelegate {
public:
    enum { kModeAdd = 5000, kModeSubtract = 5001 };
    enum { kInputYears = 10000, kInputSeconds = 10006 };

    AddSubTrackViewCtrl();
    ~AddSubTrackViewCtrl() override;

    void loadView() override;
    void didPressKey(ZRKeyboard* keyboard, int keyCode) override;
    // A digit on an amount that holds all the digits it takes: the box is full.
    std::string whyTypedCodeChangedNothing(ZRKeyboard* keyboard, int keyCode) override;
    // The line over the pad leaves the amount typed into in sight; on a
    // page too full for both (German on either screen) it takes the
    // answer's place while it shows.
    const ui::View* fieldTypedInto(ZRKeyboard* keyboard) override;
    ui::Label* labelTheNoteMayReplace(ZRKeyboard*) override { return m_pLblResult.get(); }
    void addText(const std::string& key);
    void calculatorTime();
    void updateInfoDateTime(foundation::Date date);
    void onSegmentAction();
    void updateStateModeInput();
    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;
    void touchAt(ui::Point p);
    void showHiddenKeyboard(bool hide);
    void refreshKeyboard();
    void updateSkin();
    void updateLanguage();
    // The picked date as the date box shows it, in the language and format in force.
    void sayDate();
    void updateSettingChanges();

    // ---- desktop keys while the page is on screen: digits, Backspace and
    // the arrows type as the pad's keys do and bring the pad up; Return is
    // the pad's done and Escape its clear while the pad is up ----
    bool canBecomeFirstResponder() const override { return true; }
    void insertText(std::string_view text) override;
    bool keyDown(const ui::KeyPress& key) override;

    ui::Label& amountLabel(int field) { return *amounts_[static_cast<std::size_t>(field)]; }
    ui::Label* resultLabel() const { return m_pLblResult.get(); }
    // The resulting date as shown; "" while none shows (no start date, a
    // result out of the calendar's range).
    std::string answer() const;
    ui::SegmentedControl* segmentedControl() const { return pSegmentedControl.get(); }
    ZRKeyboard* keyboard() const { return m_pKeyboard.get(); }
    bool isKeyboardHidden() const { return isKeyboardHidden_; }

    std::shared_ptr<ui::Label> m_pLblDate, m_pLblTime, m_pLblResult;
    std::shared_ptr<ui::ImageView> m_pImgSelArea, m_pImgSelInputDateTime;
    int m_iCurMode = kModeAdd;
    int m_iCurModeInput = kInputYears;
    int m_iCurSelModeDateTime = 0;
    DateTimerEngine m_pDateTimerEngine;

private:
    // The Add/Subtract control as wide as its titles need.
    void fitSegmentedControl();
    // The pad, brought up, while the page is the tab on screen; else null.
    ZRKeyboard* padForTyping();
    // The page laid out for the pad up or down.
    void layOutForPad(bool padUp);
    // The amount being typed holds all the digits it takes.
    bool amountFull() const;
    void selectDateOrTime(int mode, ui::Label& label);
    std::array<std::shared_ptr<ui::Label>, kAmountFieldCount> amounts_;
    std::shared_ptr<ui::SegmentedControl> pSegmentedControl;
    std::shared_ptr<ZRKeyboard> m_pKeyboard;
    std::shared_ptr<ui::ImageView> m_pAmountsFrame, m_pAnswerPanel;
    bool isKeyboardHidden_ = true;
    bool resultOutOfRange_ = false;
    foundation::ObserverToken settingsObserver_;
};
