// What the user sees of a language-pack update: a wait indicator over the
// locked window while packs download, then an alert and the new texts.
//
//   auto presenter = std::make_shared<LanguageUpdatePresenter>(screen, [&] { mainView.updateLanguage(); });
//   StartLanguagePackUpdate(presenter);
//
// Without an internet connection no indicator shows, and then the finish
// step shows and reloads nothing: new packs take effect at the next start
// or language change.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "shell/language_pack_update.h"

// The window side: the wait indicator and the window's touch lock.
class LanguageUpdateScreen {
public:
    virtual ~LanguageUpdateScreen() = default;
    // Shows the indicator (200 x 180 points on a phone, 300 x 250 on a pad,
    // centred on the window) with the text.
    virtual void showWaitIndicator(const std::string& text) = 0;
    virtual void removeWaitIndicator() = 0;
    virtual void setWindowInteraction(bool enabled) = 0;
};

class LanguageUpdatePresenter : public LanguageUpdateDelegate {
public:
    static constexpr const char* kUpdatingText = "Languages pack is updating...";
    static constexpr const char* kUpdatedTitle = "Update languages pack";
    static constexpr const char* kUpdatedMessage = "Your languages pack has been updated.";
    static constexpr const char* kUpdatedButton = "Ok";

    // `languageReloaded` runs after the shared pack was reloaded, so every
    // screen can read its texts again.
    LanguageUpdatePresenter(std::shared_ptr<LanguageUpdateScreen> screen,
                            std::function<void()> languageReloaded);

    void notifyNeedUpdateChannelListFromServer() override;
    void notifyFinishUpdateChannelListFromServer(int result) override;
    bool isIndicatorShowing() const { return indicatorShowing_; }

private:
    std::shared_ptr<LanguageUpdateScreen> screen_;
    std::function<void()> languageReloaded_;
    bool indicatorShowing_ = false;
};
