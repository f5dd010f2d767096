#include "shell_ui/shell_presenters.h"

#include "shell/mail_composer.h"
#include "shell/shell_services.h"
#include "shell_ui/alert_view_presenter.h"
#include "shell_ui/mail_sheet_service.h"
#include "shell_ui/wait_indicator_screen.h"

void InstallShellPresenters() {
    setAlertPresenter(std::make_shared<AlertViewPresenter>());
    setMailSheetService(std::make_shared<MailComposeSheetService>());
}

std::shared_ptr<LanguageUpdatePresenter> MakeLanguageUpdatePresenter(std::function<void()> languageReloaded) {
    return std::make_shared<LanguageUpdatePresenter>(std::make_shared<WaitIndicatorScreen>(),
                                                     std::move(languageReloaded));
}
