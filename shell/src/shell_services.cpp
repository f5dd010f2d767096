/*
 * Shows alerts and opens web addresses through two process-wide services that can be swapped at
 * run time. Until a setter installs something else, alerts are only recorded in memory and
 * addresses go to UrlService. OpenURLOrSayWhy joins the two: it asks the installed opener and
 * turns a failure into an alert. The accessors return references into the installed object, so
 * fetch them afresh after a setter has run.
 */
#include "shell/shell_services.h"

#include "services/url_service.h"
#include "shell/language_manager.h"

namespace {

std::shared_ptr<AlertPresenter>& installedAlertPresenter() {
    static std::shared_ptr<AlertPresenter> presenter = std::make_shared<RecordingAlertPresenter>();
    return presenter;
}

std::shared_ptr<UrlOpener>& installedUrlOpener() {
    static std::shared_ptr<UrlOpener> opener = std::make_shared<PlatformUrlOpener>();
    return opener;
}

}  // namespace

AlertRequest AlertRequest::simple(std::string title, std::string message, std::string button) {
    AlertRequest alert;
    alert.title = std::move(title);
    alert.message = std::move(message);
    alert.cancelButton = std::move(button);
    return alert;
}

// A cancel button takes index 0 and moves the others up by one: cancel "No" with other "Yes" gives
// No 0, Yes 1; without a cancel title Yes is 0.
std::vector<std::string> AlertRequest::buttons() const {
    std::vector<std::string> all;
    if (!cancelButton.empty()) all.push_back(cancelButton);
    all.insert(all.end(), otherButtons.begin(), otherButtons.end());
    return all;
}

void RecordingAlertPresenter::showAlert(AlertRequest alert) {
    // Copy first, move second: in the other order the record would receive a moved-from alert.
    shown_.push_back(alert);
    visible_.push_back(std::move(alert));
}

// Answers the oldest visible alert, with an index into buttons(). An index out of range returns
// false and leaves the alert up.
bool RecordingAlertPresenter::press(int buttonIndex) {
    if (visible_.empty()) return false;
    if (buttonIndex < 0 || buttonIndex >= static_cast<int>(visible_.front().buttons().size()))
        return false;
    // Taken off the list before onDismiss runs, so the callback may itself show or press another
    // alert.
    AlertRequest alert = std::move(visible_.front());
    visible_.erase(visible_.begin());
    if (alert.onDismiss) alert.onDismiss(buttonIndex);
    return true;
}

void RecordingAlertPresenter::clear() {
    visible_.clear();
    shown_.clear();
}

bool PlatformUrlOpener::openURL(const std::string& url) {
    return services::UrlService::openURL(url);
}

void PlatformUrlOpener::openURL(const std::string& url, std::function<void(bool opened)> done) {
    // Told once: a program that cannot start may answer both ways.
    struct Answer {
        std::function<void(bool)> done;
        bool told = false;
        void tell(bool opened) {
            if (told) return;
            told = true;
            done(opened);
        }
    };
    auto answer = std::make_shared<Answer>();
    answer->done = std::move(done);
    // A false return counts as a failure even if the callback never ran; on true, the callback
    // alone reports the outcome.
    if (!services::UrlService::openURL(url, [answer](bool opened) { answer->tell(opened); })) answer->tell(false);
}

void OpenURLOrSayWhy(const std::string& url) {
    const auto sayWhy = [](const std::string& why) {
        const LanguageManager& texts = LanguageManager::shared();
        alertPresenter().showAlert(
            AlertRequest::simple(texts.getText("kError", "More", "Error"), why, texts.getText("kOK", "More", "OK")));
    };
    if (url.empty()) {
        sayWhy(LanguageManager::shared().getText("kNoAddress", "Menu", "Not set up in this copy"));
        return;
    }
    // Captured by value, since the answer may come after this function has returned.
    urlOpener().openURL(url, [sayWhy, url](bool opened) {
        if (opened) return;
        sayWhy(LanguageManager::shared().getText("kCannotOpenLink", "More",
                                                 "No browser on this computer could open the page:") +
               "\n" + url);
    });
}

bool RecordingUrlOpener::openURL(const std::string& url) {
    opened_.push_back(url);
    return answer_;
}

AlertPresenter& alertPresenter() { return *installedAlertPresenter(); }

void setAlertPresenter(std::shared_ptr<AlertPresenter> presenter) {
    // Null puts the default back, so the accessor always has an object to dereference.
    installedAlertPresenter() =
        presenter ? std::move(presenter) : std::make_shared<RecordingAlertPresenter>();
}

UrlOpener& urlOpener() { return *installedUrlOpener(); }

void setUrlOpener(std::shared_ptr<UrlOpener> opener) {
    installedUrlOpener() = opener ? std::move(opener) : std::make_shared<PlatformUrlOpener>();
}
