// What the LED calculator asks of the application: one hook object, filled
// by the application at start-up and by recorders in tests. Call through
// the static helpers: a hook left empty falls back to what a test host has
// (the key window's root controller, the shared mail composer), or does
// nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {
class ViewController;
}

struct LEDHostHooks {
    // The pager re-skins every page, so keyboards follow a new input mode.
    std::function<void()> refreshPages;
    // The pager presents a full screen (the history screen).
    std::function<void(std::shared_ptr<ui::ViewController>, bool animated)> presentModal;
    // The application's plain-text and HTML mails.
    std::function<void(const std::string& text)> sendPlainMail;
    std::function<void(const std::string& html)> sendHtmlMail;
    // The pager rebuilds the current page (before the history screen closes
    // over pages it let go).
    std::function<void()> restorePages;
    // A radix or word-size code for the base conversion page's keys.
    std::function<void(int code)> baseConversionKey;

    static LEDHostHooks& shared();

    static void refreshPagesNow();
    static void present(std::shared_ptr<ui::ViewController> controller, bool animated);
    static void plainMail(const std::string& text);
    static void htmlMail(const std::string& html);
    static void restorePagesNow();
    static void baseConversion(int code);
    // The shared mail composer, shown over whatever the key window shows.
    static void composerMail(const std::string& body, bool html);
};
