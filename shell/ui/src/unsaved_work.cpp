#include "shell_ui/unsaved_work.h"

#include "shell/language_manager.h"
#include "ui/alert_view.h"
#include "ui/view_controller.h"
#include "ui/window.h"

namespace {

// The question on screen now, if any.
std::weak_ptr<ui::AlertView>& questionShown() {
    static std::weak_ptr<ui::AlertView> question;
    return question;
}

}  // namespace

void AskBeforeTypedWorkGoes(std::weak_ptr<ui::ViewController> screen, std::function<void()> discard) {
    // One close of the window comes as two requests (the window's close, then
    // the desktop's quit), and a close may come while Escape's question is
    // up: the question in front already asks, and its answer stands.
    if (auto shown = questionShown().lock(); shown && shown->isVisible()) return;
    const LanguageManager& texts = LanguageManager::shared();
    auto question = std::make_shared<ui::AlertView>(
        texts.getText("kFormulaUnsavedTitle", "Formula", "Unsaved changes"),
        texts.getText("kFormulaUnsavedMessage", "Formula", "What you typed on this screen is lost when it closes."),
        nullptr, texts.getText("kFormulaKeepEditing", "Formula", "Keep editing"),
        std::vector<std::string>{texts.getText("kFormulaDiscard", "Formula", "Discard")});
    question->setCompletionBlock(
        [screen = std::move(screen), discard = std::move(discard), cancel = question->cancelButtonIndex()](int index) {
            if (index != cancel && screen.lock() && discard) discard();
        });
    questionShown() = question;
    question->show();
}

namespace {

ui::ViewController* FirstWithUnsavedWork(const ui::View& view) {
    if (view.isHidden()) return nullptr;
    if (ui::ViewController* owner = view.viewController(); owner && owner->hasUnsavedWork()) return owner;
    for (const auto& sub : view.subviews())
        if (ui::ViewController* found = FirstWithUnsavedWork(*sub)) return found;
    return nullptr;
}

}  // namespace

ui::ViewController* ScreenWithUnsavedWork(const ui::Window& window) { return FirstWithUnsavedWork(window); }
