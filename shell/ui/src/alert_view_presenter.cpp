/*
 * Builds alerts from requests and shows them, dropping a request that looks the same as an alert
 * still on screen. The list of shown alerts holds weak references, so it keeps no alert alive.
 */
#include "shell_ui/alert_view_presenter.h"

#include <optional>

#include "shell/language_manager.h"

std::shared_ptr<ui::AlertView> AlertViewPresenter::makeAlertView(AlertRequest request) {
    // Without this an alert could come up with nothing to tap. It must run before cancelButton is
    // moved out below.
    if (request.buttons().empty()) request.cancelButton = LanguageManager::shared().getText("kOK", "More", "OK");
    std::optional<std::string> cancel;
    if (!request.cancelButton.empty()) cancel = std::move(request.cancelButton);
    auto alert = std::make_shared<ui::AlertView>(std::move(request.title), std::move(request.message), nullptr,
                                                 std::move(cancel), std::move(request.otherButtons));
    alert->setTag(request.tag);
    if (request.onDismiss) alert->setCompletionBlock(std::move(request.onDismiss));
    return alert;
}

namespace {

// Compares only what the user sees. The tag and the completion block are left out, so requests
// differing in those alone count as the same.
bool sameAlert(const ui::AlertView& a, const ui::AlertView& b) {
    if (a.title() != b.title() || a.message() != b.message() || a.numberOfButtons() != b.numberOfButtons() ||
        a.cancelButtonIndex() != b.cancelButtonIndex())
        return false;
    for (int i = 0; i < a.numberOfButtons(); ++i)
        if (a.buttonTitleAtIndex(i) != b.buttonTitleAtIndex(i)) return false;
    return true;
}

}  // namespace

void AlertViewPresenter::showAlert(AlertRequest request) {
    auto alert = makeAlertView(std::move(request));
    // Gone or hidden alerts leave the list first, so it cannot grow without end.
    std::erase_if(shown_, [](const std::weak_ptr<ui::AlertView>& w) {
        auto shown = w.lock();
        return !shown || !shown->isVisible();
    });
    for (const auto& w : shown_)
        if (auto shown = w.lock(); shown && sameAlert(*shown, *alert)) return;
    alert->show();
    if (alert->isVisible()) shown_.push_back(alert);
}
