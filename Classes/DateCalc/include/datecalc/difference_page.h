// The difference tab: two dates, each with an optional time, and the
// distance between them in the units the user ticks, e.g. "1 Year, 2 Months,
// 5 Days". Values come from the module's shared picker.
#pragma once

#include <array>
#include <memory>

#include "datecalc/date_arithmetic.h"
#include "datecalc/date_timer_engine.h"
#include "foundation/notification_center.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/view_controller.h"

class UIDateTimeDifferenceViewController : public ui::ViewController {
public:
    UIDateTimeDifferenceViewController();
    ~UIDateTimeDifferenceViewController() override;

    void loadView() override;
    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;
    void updateInfoDateTime(foundation::Date date);
    void calculatorTimeBetween();
    // The result's unit names in the current language.
    static DifferenceUnitWords unitWords();
    void updateLangugage();
    // The four boxes' names, and the picked dates in the words and format in force.
    void sayValues();
    void updateSettingChanges();

    // Tap handling at a point of the page's view (also the tests' way in).
    void touchAt(ui::Point p);

    std::shared_ptr<ui::ImageView> m_pImgSelArea;
    std::shared_ptr<ui::Label> m_pLblDate1, m_pLblDate2, m_pLblTime1, m_pLblTime2, m_pLblResult;
    // Beside the heading, shown while a skipped day lies between the dates.
    std::shared_ptr<ui::Label> m_pLblCalendarDays;
    std::array<ui::Rect, kDifferenceBoxCount> m_arrRect;
    std::array<std::shared_ptr<ui::ImageView>, kDifferenceBoxCount> m_pArrTickView;
    std::array<bool, kDifferenceBoxCount> m_arrCheckItem{};
    int m_iCurSelModeDateTime = 0;
    DateTimerEngine m_pDateTimeEngineFrom, m_pDateTimeEngineTo;

private:
    void initRectItem();
    void startEditing(int mode, ui::Label& label);
    foundation::ObserverToken settingsObserver_;
};
