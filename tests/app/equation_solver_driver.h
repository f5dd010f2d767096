// The equation solver page driven as a desktop user drives it, for its app
// tests and for the long differential run (bench/app): coefficients typed
// one key event a character, Return for "=", rows picked by a tap after the
// wheel brought them into sight, and the pictures read as the dump shows
// them (their LaTeX). The random classes are made and checked by
// solver_roots_check.py (mpmath and sympy) at run time.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "checker_run.h"
#include "equation/equation_solver_controller.h"
#include "foundation/file_system.h"
#include "keyboard/editor/my_led_view_lite.h"
#include "keyboard/key_codes.h"
#include "keyboard/latex/latex_views.h"
#include "modules/module_controllers.h"
#include "source_tree.h"
#include "ui/table_view.h"

enum class SolverClass { Polynomials, Systems };

class EquationSolverAppTest : public RealPagesAppTest {
protected:
    void start() {
        writeOrder({{kModuleEquationSolver, true}});
        launch();
        showPage();
    }
    void showPage() {
        pager().displayModule(kModuleEquationSolver);
        settle();
    }
    void restart() {
        host->terminate();
        delegate.reset();
        host.reset();
        ui::Application::shared().reset();
        launch();
        showPage();
    }
    ZREquationSolverController& page() { return *pager().equationSolverController(); }
    // One key event a character, as the window host delivers typing.
    void typeKeys(const std::string& text) {
        for (char c : text) host->typeText(std::string(1, c));
        host->advance(0.05);
    }
    void solve(const std::string& coefficients) {
        host->pressKey(ui::Key::Escape);  // the pad's clear
        typeKeys(coefficients);
        host->pressKey(ui::Key::Return);
        host->advance(0.1);
    }
    // The equation picture as the dump shows it: its LaTeX.
    std::string shownEquation() { return page().equationView()->accessibilityValue(); }
    // The lines under the equation in its LaTeX, a root set on two lines
    // (its imaginary part on the second, indented) read as one.
    static std::vector<std::string> rootLines(const std::string& latex) {
        std::vector<std::string> lines;
        for (size_t at = latex.find("\\\\"); at != std::string::npos;) {
            const size_t next = latex.find("\\\\", at + 2);
            const std::string line = latex.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
            if (line.rfind("\\qquad", 0) == 0 && !lines.empty())
                lines.back() += line.substr(6);
            else
                lines.push_back(line);
            at = next;
        }
        return lines;
    }
    // The one-line editor as the dump shows it.
    std::string shownInput() { return page().editor()->accessibilityValue(); }
    // A system typed row by row, as a user enters one: the rows already
    // there are picked by a tap and typed over, further ones added with the
    // add control; then Return. Never fewer rows than the page holds.
    void solveSystem(const std::vector<std::string>& rows) {
        if (page().input().equationType() != 1) tapKeyCode(page().keyboard(), KeyCode::KeySelectEquation);
        ASSERT_EQ(page().input().equationType(), 1);
        ASSERT_GE(rows.size(), page().input().rows().size());
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i < page().input().rows().size()) {
                wheelRowIntoSight(static_cast<int>(i));
                tapTableRow(*page().table(), static_cast<int>(i));
            } else {
                host->tap(page().addButton());
                host->advance(0.2);
            }
            host->pressKey(ui::Key::Escape);
            typeKeys(rows[i]);
        }
        host->pressKey(ui::Key::Return);
        host->advance(0.2);
    }
    // The mouse wheel turned over the row list until the row shows whole.
    void wheelRowIntoSight(int row) {
        ui::TableView& table = *page().table();
        const ui::Rect frame = table.convertRect(table.bounds(), nullptr);
        const ui::Point middle{frame.x() + frame.width() / 2, frame.y() + frame.height() / 2};
        for (int turn = 0; turn < 100; ++turn) {
            table.layoutIfNeeded();
            const ui::Rect rect = table.rectForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
            const double top = table.contentOffset().y;
            const double bottom = top + table.bounds().height();
            if (rect.y() >= top && rect.maxY() <= bottom) return;
            host->wheel(middle, rect.y() < top ? -1 : 1);
            host->finishAnimations();
        }
        ADD_FAILURE() << "row " << row << " never came into sight";
    }
    // The result pictures as the dump shows them (their LaTeX), in order.
    std::vector<std::string> shownResults() {
        std::vector<std::string> shown;
        for (const auto& line : page().resultViews())
            for (const auto& view : line->subviews())
                if (auto* picture = dynamic_cast<MIMEView*>(view.get())) shown.push_back(picture->accessibilityValue());
        return shown;
    }
    // `count` equations of the class made by the checker from `seed`, each
    // typed on the page and solved, and what the page showed handed back
    // to the checker: its report ("branch ... N", "checked N disagreed D").
    // Systems come in ascending size, so rows are only ever added.
    std::string typedAndChecked(SolverClass kind, long seed, int count) {
        const std::string script =
            std::string("/usr/bin/python3 ") + testing_support::SourcePath(ZORVEX_SOLVER_CHECKER);
        const bool systems = kind == SolverClass::Systems;
        std::istringstream made(CheckerOutput(script + (systems ? " systems " : " polynomials ") +
                                              std::to_string(seed) + " " + std::to_string(count)));
        std::vector<std::string> cases;
        for (std::string line; std::getline(made, line);)
            if (!line.empty()) cases.push_back(line);
        if (cases.size() != static_cast<size_t>(count)) return "the checker made no cases: " + made.str();
        foundation::TemporaryFolder folder("zorvex-solver-class");
        const std::string shownFile = folder.str() + "/shown.txt";
        {
            std::ofstream out(shownFile);
            for (const std::string& given : cases) {
                out << given;
                if (systems) {
                    std::vector<std::string> rows;
                    std::istringstream parts(given);
                    for (std::string row; std::getline(parts, row, '|');) rows.push_back(row);
                    solveSystem(rows);
                    for (const std::string& result : shownResults()) out << '\t' << result;
                } else {
                    solve(given);
                    out << '\t' << shownEquation();
                }
                out << '\n';
            }
        }
        return CheckerOutput(script + (systems ? " check-systems < " : " check-polynomials < ") + shownFile);
    }
};
