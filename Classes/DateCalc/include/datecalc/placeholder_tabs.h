// The world clock tab as a plain page: it takes the module controller's
// messages and does nothing with them yet, noting each one so the module's
// message flow can be followed.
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

class UIWorldClockViewController : public DateCalcPlainPage {
public:
    void updateDateNow() { note("updateDateNow"); }
    void turnOffTimer() { note("turnOffTimer"); }
    void updateLanguage() { note("updateLanguage"); }
    void updateInfoDateTime(foundation::Date) { note("updateInfoDateTime"); }
};
