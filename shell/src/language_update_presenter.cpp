/*
 * Puts up a wait indicator and blocks the window while the channel list is fetched, then undoes
 * both when the fetch ends. indicatorShowing_ joins the two notifications: the first sets it, and
 * the second does nothing unless it is set. A result of 1 also reloads the language, shows an
 * alert and calls languageReloaded_.
 */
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
        screen_->showWaitIndicator(LanguageManager::shared().getText("kLanguagePackUpdating", "More", kUpdatingText));
    }
    // Set even without a screen, so the finish notification still reloads the language and shows
    // its alert.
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
    // Said in the words of the pack just updated.
    LoadCurrentLanguage();
    const LanguageManager& texts = LanguageManager::shared();
    alertPresenter().showAlert(AlertRequest::simple(texts.getText("kLanguagePackUpdatedTitle", "More", kUpdatedTitle),
                                                    texts.getText("kLanguagePackUpdated", "More", kUpdatedMessage),
                                                    texts.getText("kOK", "More", kUpdatedButton)));
    // Comes last, when the new texts are already loaded.
    if (languageReloaded_) languageReloaded_();
}
