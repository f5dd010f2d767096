// Every alert's buttons show their whole titles, read from the pixels: the
// words of the language packs (English and German) that can title a button,
// paired two to an alert as a question asks them, on the window scales a
// desktop gives (1.5 is the default on a 1366 x 768 screen, 2 on a large
// one). A fixed sample runs here; ZORVEX_ALERT_TITLES=all runs every word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "button_ink.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "graphics/text_metrics.h"
#include "host/headless_host.h"
#include "ui/alert_view.h"
#include "ui/button.h"
#include "ui/drawn_text_log.h"
#include "ui/label.h"

namespace {

// The pack's texts that can title a button: one line, a few words.
std::vector<std::string> buttonWords(const std::string& language) {
    std::set<std::string> words;
    const auto pack = foundation::readDictionary(foundation::resourcePath() + "/languages/" +
                                                 language + ".plist");
    EXPECT_TRUE(pack) << language;
    if (!pack) return {};
    for (const auto& [module, texts] : *pack) {
        const foundation::Dictionary* table = texts.asDictionary();
        if (!table) continue;
        for (const auto& [key, value] : *table) {
            const std::string* text = value.asString();
            if (!text || text->empty() || text->size() > 24 ||
                text->find('\n') != std::string::npos)
                continue;
            if (std::count(text->begin(), text->end(), ' ') > 2) continue;
            words.insert(*text);
        }
    }
    return {words.begin(), words.end()};
}

// Mended: two buttons always shared one row, and a title longer than half
// the panel was cut ("Keep…ting", German "Weit…iten"). Each button's white
// ink spans its whole title at the font it is drawn in, inside the button.
TEST(AlertButtonTitles, EveryButtonShowsItsWholeTitle) {
    const bool all = std::getenv("ZORVEX_ALERT_TITLES") &&
                     std::string(std::getenv("ZORVEX_ALERT_TITLES")) == "all";
    int alertsShown = 0, buttonsRead = 0, cut = 0;
    for (const char* language : {"English", "German"}) {
        std::vector<std::string> words = buttonWords(language);
        ASSERT_GT(words.size(), 20u) << language;
        std::mt19937 random(20261215);
        std::shuffle(words.begin(), words.end(), random);
        if (!all) words.resize(40);
        for (const double scale : {1.5, 2.0}) {
            host::HeadlessOptions options;
            options.scale = scale;
            host::HeadlessHost host(options);
            ui::DrawnTextLog drawn;
            for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
                SCOPED_TRACE(std::string(language) + " at " + std::to_string(scale) + ": \"" +
                             words[i] + "\", \"" + words[i + 1] + "\"");
                auto alert = std::make_shared<ui::AlertView>(
                    "Question", "", nullptr, words[i], std::vector<std::string>{words[i + 1]});
                alert->show();
                host.finishAnimations();
                host.window().renderFrame();
                const gfx::Image shot = host.snapshot();
                ++alertsShown;
                for (int b = 0; b < alert->numberOfButtons(); ++b) {
                    auto* button = dynamic_cast<ui::Button*>(alert->buttonView(b));
                    ASSERT_NE(button, nullptr);
                    const std::vector<gfx::DrawnText>& texts = drawn.textsOf(*button->titleLabel());
                    ASSERT_FALSE(texts.empty());
                    const std::string title = alert->buttonTitleAtIndex(b);
                    const double whole =
                        button_ink::wholeInkWidth(title, texts.front().font, scale);
                    const ui::Rect r = button->convertRect(button->bounds(), nullptr);
                    const auto ink = button_ink::whiteInkIn(shot, r, scale);
                    ASSERT_TRUE(ink.has_value()) << title;
                    ++buttonsRead;
                    // Within two points of the whole title's ink (its edge pixels blend
                    // by where they fall); a title cut short loses letters.
                    const bool whole_shown =
                        ink->width() >= whole - 2 && ink->left > r.x() && ink->right < r.maxX();
                    if (!whole_shown) ++cut;
                    EXPECT_TRUE(whole_shown) << "\"" << title << "\" shows " << ink->width()
                                             << " of " << whole << " points";
                }
                alert->dismissWithClickedButtonIndex(0, false);
                host.runPending();
            }
        }
    }
    std::cout << "alerts " << alertsShown << ", buttons read " << buttonsRead << ", cut " << cut
              << "\n";
}

}  // namespace
