// The scientific page driven as a desktop user drives it, for the engine's
// app tests and the long differential run (bench/app): keys tapped where the
// keyboard shows them (else pressed as the desktop keyboard would), text
// typed one key event per character and Return, choices made on the
// toolbar, the result line read as the display shows it. The random class
// of edge cases is made and checked by engine_edges_check.py (mpmath, exact
// fractions) at run time.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "checker_run.h"
#include "foundation/file_system.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_toolbar.h"
#include "keyboard/led/led_view.h"
#include "keyboard/zr_keyboard.h"
#include "modules/module_controllers.h"
#include "source_tree.h"

class EngineResultsAppTest : public ScientificPageAppTest {
protected:
    void SetUp() override {
        ScientificPageAppTest::SetUp();
        writeAllModulesOn();
        launch();
        sci_ = &scientific();
        ASSERT_NE(sci_->ledView(), nullptr);
    }
    UILEDView& led() { return *sci_->ledView(); }
    UILEDToolbarView& strip() { return *led().toolbarView(); }
    void tapKey(int code) {
        auto keys = sci_->keyboard()->keyViewHasKeyCode(code);
        if (!keys.empty() && keys.front()->isUserInteractionEnabled() && host->tap(keys.front())) {
            host->advance(0.05);
            return;
        }
        sci_->keyboard()->pressCode(code);
        host->advance(0.05);
    }
    void tapKeys(std::initializer_list<int> codes) {
        for (int code : codes) tapKey(code);
    }
    // Picks a row of a toolbar list: list 0 the input mode (expression,
    // standard, RPN), list 1 the angle (DEG, RAD, GRAD).
    void pick(int list, int row) {
        strip().openList(list);
        ASSERT_NE(strip().openListController(), nullptr);
        strip().openListController()->selectRow(row);
        host->advance(0.5);
    }
    std::string angleShown() {
        ui::Button* b = strip().getButtonWithTag(kToolbarAngle);
        return b ? b->titleForState(ui::kControlStateNormal) : std::string("(no angle button)");
    }
    // Typed as on the desktop keyboard, one key event per character, then
    // Return; the result line as the display shows it.
    void typeText(const std::string& text) {
        for (char c : text) host->typeText(std::string(1, c));
    }
    std::string typed(const std::string& text) {
        tapKey(KeyCode::KeyClear);
        typeText(text);
        host->pressKey(ui::Key::Return);
        host->advance(0.1);
        return led().expressionView()->resultText();
    }
    std::string standardShown() { return led().standardView()->numberText(); }
    std::string rpnTop() { return led().rpnView()->rows().back(); }

    // `count` cases made by the checker from `seed`, each typed in the
    // angle mode it names, and what the display showed handed back to the
    // checker: its report ("branch ... N", "checked N disagreed D").
    // `families` names the checker's families of cases ("" for its default).
    std::string typedAndChecked(long seed, int count, const std::string& families = "") {
        const std::string script =
            std::string("/usr/bin/python3 ") + testing_support::SourcePath(ZORVEX_ENGINE_EDGES_CHECKER);
        std::istringstream made(CheckerOutput(script + " generate " + std::to_string(seed) + " " +
                                                 std::to_string(count) + " " + families));
        std::vector<std::string> cases;
        for (std::string line; std::getline(made, line);)
            if (!line.empty()) cases.push_back(line);
        if (cases.size() != static_cast<size_t>(count)) return "the checker made no cases: " + made.str();
        // The angle list's rows, as the toolbar lists them; its button shows
        // the first three letters.
        const std::vector<std::string> angles = {"DEG", "RAD", "GRA"};
        foundation::TemporaryFolder folder("zorvex-engine-edges");
        const std::string shownFile = folder.str() + "/shown.txt";
        {
            std::ofstream out(shownFile);
            for (const std::string& given : cases) {
                const std::string mode = given.substr(0, std::min<size_t>(3, given.find('\t')));
                const std::string text = given.substr(given.rfind('\t') + 1);
                for (size_t row = 0; row < angles.size(); ++row)
                    if (angles[row] == mode && angleShown() != mode) pick(1, static_cast<int>(row));
                if (angleShown() != mode) return "the toolbar shows no " + mode;
                out << given << '\t' << typed(text) << '\n';
            }
        }
        return CheckerOutput(script + " check < " + shownFile);
    }

    ZRScientificController* sci_ = nullptr;
};

