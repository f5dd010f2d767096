#include "shell_ui/alert_view_presenter.h"

#include <optional>

#include "shell/language_manager.h"

std::shared_ptr<ui::AlertView> AlertViewPresenter::makeAlertView(AlertRequest request) {
    if (request.buttons().empty()) request.cancelButton = LanguageManager::shared().getText("kOK", "More", "OK");
    std::optional<std::string> cancel;
    if (!request.cancelButton.empty()) cancel = std::move(request.cancelButton);
    auto alert = std::make_shared<ui::AlertView>(std::move(request.title), std::move(request.message), nullptr,
                                                 std::move(cancel), std::move(request.otherButtons));
    alert->setTag(request.tag);
    if (request.onDismiss) alert->setCompletionBlock(std::move(request.onDismiss));
    return alert;
}

void AlertViewPresenter::showAlert(AlertRequest request) { makeAlertView(std::move(request))->show(); }
