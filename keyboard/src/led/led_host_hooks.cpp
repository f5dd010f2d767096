/*
 * Forwards page, conversion, presentation and mail requests to callbacks held in one shared
 * object. With its callback unset, a page or conversion request does nothing, while presentation
 * falls back to the key window and mail to the shared composer.
 */
#include "keyboard/led/led_host_hooks.h"

#include "foundation/value.h"
#include "shell/mail_composer.h"
#include "ui/view_controller.h"
#include "ui/window.h"

LEDHostHooks& LEDHostHooks::shared() {
    static LEDHostHooks hooks;
    return hooks;
}

void LEDHostHooks::refreshPagesNow() {
    if (shared().refreshPages) shared().refreshPages();
}

void LEDHostHooks::present(std::shared_ptr<ui::ViewController> controller, bool animated) {
    if (shared().presentModal) {
        shared().presentModal(std::move(controller), animated);
        // The controller has been moved from by now, so falling through would present an empty
        // pointer.
        return;
    }
    ui::Window* window = ui::Window::keyWindow();
    // Without a key window or root controller, nothing is presented and this reference to the
    // controller is released on return.
    if (window && window->rootViewController())
        window->rootViewController()->presentModalViewController(std::move(controller), animated);
}

void LEDHostHooks::composerMail(const std::string& body, bool html) {
    foundation::Dictionary info{{MailComposerInfo_Subject, "Zorvex Pro"}, {MailComposerInfo_Body, body}};
    // Plain text leaves the key out altogether instead of storing false.
    if (html) info.set(MailComposerInfo_isHTMLBody, true);
    sharedMailComposer().showMailComposerFromViewController(nullptr, info);
}

void LEDHostHooks::plainMail(const std::string& text) {
    if (shared().sendPlainMail) shared().sendPlainMail(text);
    else composerMail(text, false);
}

void LEDHostHooks::htmlMail(const std::string& html) {
    if (shared().sendHtmlMail) shared().sendHtmlMail(html);
    else composerMail(html, true);
}

void LEDHostHooks::restorePagesNow() {
    if (shared().restorePages) shared().restorePages();
}

void LEDHostHooks::baseConversion(int code) {
    if (shared().baseConversionKey) shared().baseConversionKey(code);
}
