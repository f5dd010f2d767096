#include "shell_ui/alert_view_presenter.h"

#include <optional>

#include "shell/language_manager.h"

std::shared_ptr<ui::AlertView> AlertViewPresenter::makeAlertView(AlertSpec spec) {
    if (spec.buttons().empty()) spec.cancelButton = LanguageManager::shared().getText("kOK", "More", "OK");
    std::optional<std::string> cancel;
    if (!spec.cancelButton.empty()) cancel = std::move(spec.cancelButton);
    auto alert = std::make_shared<ui::AlertView>(std::move(spec.title), std::move(spec.message), nullptr,
                                                 std::move(cancel), std::move(spec.otherButtons));
    alert->setTag(spec.tag);
    if (spec.onDismiss) alert->setCompletionBlock(std::move(spec.onDismiss));
    return alert;
}

void AlertViewPresenter::showAlert(AlertSpec spec) { makeAlertView(std::move(spec))->show(); }
