#include "shell/language_update_presenter.h"

#include "foundation/downloads.h"
#include "shell/language_manager.h"
#include "shell/shell_services.h"

LanguageUpdatePresenter::LanguageUpdatePresenter(std::shared_ptr<LanguageUpdateScreen> screen,
                                                 std::function<void()> languageReloaded)
    : screen_(std::move(screen)), languageReloaded_(std::move(languageReloaded)) {}

void LanguageUpdatePresenter::notifyNeedUpdateChannelListFromServer() {
    if (indicatorShowing_ || !foundation::QMUtilities::checkInternetConnection()) return;
    if (screen_) {
        screen_->setWindowInteraction(false);
        screen_->showWaitIndicator(kUpdatingText);
    }
    indicatorShowing_ = true;
}

void LanguageUpdatePresenter::notifyFinishUpdateChannelListFromServer(int result) {
    if (!indicatorShowing_) return;
    indicatorShowing_ = false;
    if (screen_) {
        screen_->removeWaitIndicator();
        screen_->setWindowInteraction(true);
    }
    if (result != 1) return;
    alertPresenter().showAlert(AlertRequest::simple(kUpdatedTitle, kUpdatedMessage, kUpdatedButton));
    LoadCurrentLanguage();
    if (languageReloaded_) languageReloaded_();
}
