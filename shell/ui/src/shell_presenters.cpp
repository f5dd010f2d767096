/*
 * Connects the shell to its user interface: registers the objects that show alerts and mail
 * sheets, and gives the ui classes callbacks that supply their words. The callbacks ask
 * LanguageManager each time they are called and keep no text, so a change of language needs no
 * second installation.
 */
#include "shell_ui/shell_presenters.h"

#include <optional>
#include <string>
#include <utility>

#include "shell/language_manager.h"
#include "shell/mail_composer.h"
#include "shell/shell_services.h"
#include "shell_ui/alert_view_presenter.h"
#include "shell_ui/mail_sheet_service.h"
#include "shell_ui/wait_indicator_screen.h"
#include "ui/form_keys.h"
#include "ui/keyboard.h"
#include "ui/popover_controller.h"
#include "ui/switch.h"

void InstallShellPresenters() {
    // The mail service reports through alertPresenter(), so the two are installed together.
    setAlertPresenter(std::make_shared<AlertViewPresenter>());
    setMailSheetService(std::make_shared<MailComposeSheetService>());
}

void InstallAlertKeyNote() {
    ui::AlertView::setKeyNoteWords([](const std::optional<std::string>& keyButton) {
        const LanguageManager& texts = LanguageManager::shared();
        // With no button to name, the sentence speaks of tapping only and needs no placeholder
        // filled.
        if (!keyButton)
            return texts.getText("kAlertKeysTapAButton", "Menu", "Answer this message first: tap one of its buttons.");
        // "%s" stands where the language puts the button's title.
        std::string sentence = texts.getText("kAlertKeysPressButton", "Menu",
                                             "Answer this message first: tap a button, or Return or Escape for "
                                             "\u201C%s\u201D.");
        // Only the first "%s" is replaced, and 2 is its length. For a button titled OK the English
        // text ends in “OK” and a full stop. A translation without the placeholder is used as it
        // stands; replacing at npos would throw.
        if (const auto at = sentence.find("%s"); at != std::string::npos) sentence.replace(at, 2, *keyButton);
        return sentence;
    });
    ui::FormKeys::setWords([] {
        return LanguageManager::shared().getText("kTyped_NoBoxChosen", "Keyboard", ui::FormKeys::kEnglishWords);
    });
    ui::PopoverController::setKeyNoteWords([] {
        return LanguageManager::shared().getText("kPopoverKeysNotTaken", "Menu", ui::PopoverController::kEnglishKeyNote);
    });
}

void InstallKeyboardWords() {
    // Every switch's "ON" and "OFF", in the user's language.
    ui::Switch::setLanguageWords([] { return std::make_pair(SwitchOnWord(), SwitchOffWord()); });
    ui::Keyboard::setKeyWords([](const std::string& english) {
        // The on-screen keyboard's words: the space bar and the return key's
        // titles (Google and Yahoo are names, kept).
        static const std::pair<const char*, LanguageText> kWords[] = {
            {"space", {"kOnScreenSpace", "Keyboard"}},   {"return", {"kOnScreenReturn", "Keyboard"}},
            {"Done", {"kOnScreenDone", "Keyboard"}},     {"Go", {"kOnScreenGo", "Keyboard"}},
            {"Next", {"kOnScreenNext", "Keyboard"}},     {"Search", {"kOnScreenSearch", "Keyboard"}},
            {"Send", {"kOnScreenSend", "Keyboard"}},     {"Join", {"kOnScreenJoin", "Keyboard"}},
            {"Route", {"kOnScreenRoute", "Keyboard"}},   {"Emergency Call", {"kOnScreenEmergencyCall", "Keyboard"}},
        };
        // The match is exact, case included: "Done" is looked up, "done" is not. The English word
        // goes along as the fallback text.
        for (const auto& [word, text] : kWords)
            if (english == word) return LanguageManager::shared().getText(text.key, text.module, english);
        // A word outside the table comes back unchanged, which is how the names kept in English
        // get through.
        return english;
    });
}

// Each call makes its own WaitIndicatorScreen, so two presenters do not share an indicator or a
// locked window.
std::shared_ptr<LanguageUpdatePresenter> MakeLanguageUpdatePresenter(std::function<void()> languageReloaded) {
    return std::make_shared<LanguageUpdatePresenter>(std::make_shared<WaitIndicatorScreen>(),
                                                     std::move(languageReloaded));
}
