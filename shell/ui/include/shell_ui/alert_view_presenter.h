// The shell's alerts on screen: each AlertRequest becomes an alert view over
// the key window; its onDismiss runs once with the button that closed it.
//
//   setAlertPresenter(std::make_shared<AlertViewPresenter>());
//   alertPresenter().showAlert(AlertRequest::simple("Update languages pack",
//                                                "Your languages pack has been updated.", "Ok"));
#pragma once

#include <memory>
#include <vector>

#include "shell/shell_services.h"
#include "ui/alert_view.h"

class AlertViewPresenter : public AlertPresenter {
public:
    // An alert with no button at all gets an "OK" one (the pack's text):
    // nothing else could ever take it off the screen. Without a key window
    // nothing shows and onDismiss never runs. An alert with the same title,
    // message and buttons as one still on screen is not shown again (its
    // onDismiss never runs): the one showing already asks the question.
    void showAlert(AlertRequest alert) override;

    // The alert view an AlertRequest becomes (not yet shown).
    static std::shared_ptr<ui::AlertView> makeAlertView(AlertRequest alert);

private:
    std::vector<std::weak_ptr<ui::AlertView>> shown_;
};
