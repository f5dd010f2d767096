// The world clock and More tabs as plain pages: they take the module
// controller's messages and do nothing with them yet, noting each one so the
// module's message flow can be followed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/value.h"
#include "ui/view_controller.h"

// A plain page under the module's bar with the menu button.
class DateCalcPlainPage : public ui::ViewController {
public:
    void loadView() override;
    // Every message received, in order.
    const std::vector<std::string>& messages() const { return messages_; }

protected:
    void note(std::string message) { messages_.push_back(std::move(message)); }

private:
    std::vector<std::string> messages_;
};

// What the scheduler asks of the countdown timers' page.
class UITimerViewController {
public:
    virtual ~UITimerViewController() = default;
    // The timer's alarm fell due: the page checks the index against its list.
    virtual void alarmEventAtIndex(int index) = 0;
};

class UIDateCalMoreViewController : public DateCalcPlainPage {
public:
    void activeTimer() { note("activeTimer"); }
    void turnOffTimer() { note("turnOffTimer"); }
    void updateViewWhenAppear() { note("updateViewWhenAppear"); }
    void updateLanguage() { note("updateLanguage"); }
    void updateInfoDateTime(foundation::Date) { note("updateInfoDateTime"); }

    // The timers' page; none while the More page is a plain page.
    std::shared_ptr<UITimerViewController> m_pTimerViewCtrl;
};
