// The window side of the shell's services, installed once at start-up after
// the window is made:
//
//   InstallShellPresenters();                                  // alerts, mail sheet
//   StartLanguagePackUpdate(MakeLanguageUpdatePresenter([app] { app->updateLanguage(); }));
#pragma once

#include <functional>
#include <memory>

#include "shell/language_update_presenter.h"

// Alerts become alert views over the key window; mail opens in the mail
// sheet (or as a mail link when no sheet can show).
void InstallShellPresenters();

// A key refused by an alert or a pop-over in front is answered in the
// chosen language (the pack's texts, read when the key comes).
void InstallAlertKeyNote();
// The on-screen keyboard's words (its space bar, its return key) in the
// user's language.
void InstallKeyboardWords();

// What the user sees of a language-pack update: the wait indicator over the
// locked window, then the alert; `languageReloaded` runs after the shared
// pack was reloaded so every screen reads its texts again.
std::shared_ptr<LanguageUpdatePresenter> MakeLanguageUpdatePresenter(std::function<void()> languageReloaded);
