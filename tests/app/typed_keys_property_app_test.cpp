// The property over every page that takes typing: each printable ASCII
// character and the Unicode signs a desktop types (− × ÷ ·, a no-break
// space), typed as one key event in a few states of the page (empty, after a
// number, after an operator, after a result), either changes what the
// window shows or makes the page say why not. A key dropped without a word
// is what lets the rest of a typed line read as a different number.
//
// And a table of short typed lines per page gives the value Python's mpmath
// gives for their meaning, or a refusal.
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "typed_keys_support.h"
#include "number_entry_fixture.h"

#include "drawn_checks.h"
#include "ui/alert_view.h"
#include "ui/typing_note.h"

#include "calculators/statistic_data_editor.h"
#include "calculators/statistics_page.h"
#include "datecalc/add_subtract_page.h"
#include "datecalc/date_calculator_controller.h"
#include "finance/finance_controller.h"
#include "screens/formula_controller.h"
#include "screens/ui_image_control.h"
#include "graph/graph_controller.h"
#include "keyboard/key_codes.h"
#include "ui/accessibility_name.h"
#include "ui/tab_bar_controller.h"
#include "tipcalc/tip_calc_controller.h"
#include "unitconverter/add_favorites_view.h"
#include "unitconverter/unit_converter_controller.h"
#include "unitconverter/unit_converter_view.h"

namespace {

// A page and input mode that takes typing, reached as a user reaches it.
struct TypingPage {
    std::string name;
    std::function<void()> open;
    // Back to the empty state: the pad's clear, as Escape is on most pages.
    std::function<void()> clear;
    // Typed after clear for each state; "" is the empty state.
    std::vector<const char*> states;
    // Leaves what the page opened over the pages (an editor, a form).
    std::function<void()> leave = [] {};
};

// Every printable ASCII character, then the Unicode ones a desktop types.
std::vector<std::string> typedCharacters() {
    std::vector<std::string> out;
    for (char c = 0x20; c <= 0x7E; ++c) out.emplace_back(1, c);
    for (const char* u : {"\u2212", "\u00D7", "\u00F7", "\u00B7", "\u00A0"}) out.emplace_back(u);
    return out;
}

// Keys known to change nothing without a word, each with its reason; the
// list is to shrink.
const std::set<std::string> kLeftSilent = {};

class TypedKeysPropertyTest : public TypedKeysFixture {
protected:
    // What the window shows, as the dump names it (each shown view's label
    // and value), without the frames the dump writes too: the property
    // reads it some fourteen thousand times.
    std::string windowDump() {
        // The pages beside the one on screen show nothing.
        std::set<const ui::View*> aside;
        for (int i = 0; i < 16; ++i)
            if (i != pager().currentPageIndex())
                if (const ui::View* page = pager().pageDisplayedAtIndex(i)) aside.insert(page);
        std::string out;
        std::function<void(const ui::View&)> walk = [&](const ui::View& v) {
            if (v.isHidden() || aside.count(&v)) return;
            out += ui::SpokenLabel(v);
            out += '\x1F';
            out += v.accessibilityValue();
            out += '\x1E';
            for (const auto& sub : v.subviews()) walk(*sub);
        };
        walk(host->window());
        return out;
    }
    // Typed as the window delivers keys, with only the time the posted keys
    // need to arrive: the property types some seven thousand lines.
    void typeQuickly(std::string_view text) {
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                host->pressKey(ui::Key::Return);
                continue;
            }
            size_t n = 1;
            while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
            host->typeText(text.substr(i, n));
            i += n - 1;
        }
        host->advance(0.01);
    }
    // Escape, the pad's clear on the pages that have one, and what it closes
    // settled.
    void escape() {
        host->pressKey(ui::Key::Escape);
        host->advance(0.01);
    }
    void typeOne(const std::string& character) { typeQuickly(character); }

    // The pages, in the order the test visits them.
    std::vector<TypingPage> pages() {
        const auto escapeOnly = [this] { escape(); };
        const std::vector<const char*> calculatorStates = {"", "12", "12+", "12+3\n"};
        std::vector<TypingPage> out;
        for (int module : {kModuleBasic, kModuleScientific}) {
            for (const char* mode : {"STR - String", "STD - Standard", "RPN"}) {
                const std::string name = std::string(module == kModuleBasic ? "basic " : "scientific ") + mode;
                const bool rpn = std::string(mode) == "RPN";
                out.push_back({name,
                               [this, module, mode] {
                                   open(module);
                                   pickInputMode(mode);
                               },
                               escapeOnly,
                               rpn ? std::vector<const char*>{"", "12", "12\n3", "12\n3+"} : calculatorStates});
            }
        }
        for (const char* radix : {"HEX", "DEC", "OCT", "BIN"}) {
            out.push_back({std::string("base conversion ") + radix,
                           [this, radix] {
                               open(kModuleBaseConversion);
                               const std::string now = radixShown();
                               if (now != radix) {
                                   ASSERT_TRUE(tapLabelled(now)) << now;
                                   ASSERT_TRUE(tapLabelled(radix)) << radix;
                               }
                           },
                           escapeOnly, {"", "11", "11+", "11+1\n"}});
        }
        out.push_back({"statistics", [this] { open(kModuleStatistics); }, escapeOnly, calculatorStates});
        out.push_back({"finance", [this] { open(kModuleFinance); }, escapeOnly, calculatorStates});
        out.push_back({"statistics data editor",
                       [this] {
                           open(kModuleStatistics);
                           tapKeyCode(pager().statisticsController()->keyboard(), KeyCode::KeyStatData);
                           settle();
                       },
                       [this] { tapKeyCode(pager().statisticsController()->dataEditor()->keyboard(), KeyCode::KeyClear); },
                       {"", "12", "12 "},
                       [this] { escape(); }});
        out.push_back({"graph input",
                       [this] {
                           open(kModuleGraph);
                           host->tap(pager().graphController()->input(0));
                           host->advance(0.3);
                       },
                       // Escape closes the plot a "=" drew; the pad's clear empties the
                       // input, which Escape keeps.
                       [this] {
                           escape();
                           tapKeyCode(pager().graphController()->keyboard(), KeyCode::KeyClear);
                       },
                       {"", "12", "12+"}});
        out.push_back({"equation solver", [this] { open(kModuleEquationSolver); }, escapeOnly, {"", "12", "12 -", "1 -3\n"}});
        out.push_back({"unit converter",
                       [this] {
                           open(kModuleUnitConverter);
                           ZRUnitConverterController& converter = *pager().unitConverterController();
                           for (std::size_t row = 0; row < converter.tableDataArray().size(); ++row)
                               if (converter.tableDataArray().at(row).asDictionary()->getString("name") == "Length")
                                   converter.chooseRow(static_cast<int>(row));
                           host->finishAnimations();
                           settle();
                           // The first converter opens the favourites picker: two units, then Escape.
                           UnitConverterView* view = converter.converterView();
                           ASSERT_NE(view, nullptr);
                           if (view->addFavoritesView()) {
                               view->addFavoritesView()->touchRow(0);
                               view->addFavoritesView()->touchRow(1);
                               escape();
                               settle();
                           }
                       },
                       // The pad's clear: Escape on a cleared converter goes back to the categories.
                       [this] { tapKeyCode(pager().unitConverterController()->converterView()->keyboard(), KeyCode::KeyClear); },
                       {"", "12", "12."}});
        out.push_back({"tip", [this] { open(kModuleTip); }, escapeOnly, {"", "12", "12."}});
        out.push_back({"finance TVM form",
                       [this] {
                           open(kModuleFinance);
                           tapKeyCode(pager().financeController()->keyboard(), 167, 0.5);
                       },
                       [this] { tapKeyCode(pager().financeController()->tvmView()->keyboard(), KeyCode::KeyClear); },
                       {"", "12"},
                       [this] { escape(); }});
        out.push_back({"formula field",
                       [this] {
                           // Ohm's law solved for the resistance, the voltage's field picked.
                           ZRFormulaController& formula = openFormulaFoundBy("Ohm");
                           host->tap(formula.rowViews(2).m_pCheckboxView.get());
                           host->advance(0.2);
                           tapTableRow(*formula.tableView(), 0);
                       },
                       // The pad's clear: Escape goes back to the list.
                       [this] { tapKeyCode(pager().formulaController()->keyboard(), KeyCode::KeyClear); },
                       {"", "12", "12+"},
                       [this] { escape(); }});
        out.push_back({"date amounts",
                       [this] {
                           open(kModuleDateTime);
                           ZRDateCalculatorController& date = *pager().dateCalculatorController();
                           ui::TabBar& tabs = date.tabBarController()->tabBar();
                           host->tap(tabs.viewForItem(
                               tabs.items().at(static_cast<size_t>(ZRDateCalculatorController::kTabAddSubtract)).get()));
                           settle();
                           host->tap(&date.addSubtractPage()->amountLabel(kAmountDays));
                           host->advance(0.6);
                       },
                       escapeOnly, {"", "12"},
                       // Return is the pad's done.
                       [this] {
                           host->pressKey(ui::Key::Return);
                           host->advance(0.1);
                       }});
        return out;
    }
    // The radix the base conversion pad's radix key shows.
    std::string radixShown() {
        for (const char* r : {"HEX", "DEC", "OCT", "BIN"})
            if (viewLabelled(r)) return r;
        return "DEC";
    }
};

}  // namespace

TEST_F(TypedKeysPropertyTest, EveryTypedKeyChangesTheDisplayOrIsRefusedWithAWord) {
    startIn(1);
    const std::vector<std::string> characters = typedCharacters();
    std::vector<std::string> silent, unread;
    std::set<std::string> saidTexts;
    for (const TypingPage& page : pages()) {
        SCOPED_TRACE(page.name);
        page.open();
        for (const char* state : page.states) {
            std::string before;
            for (const std::string& c : characters) {
                page.clear();
                typeQuickly(state);
                // A refusal while reaching the state would hold every key after it.
                ASSERT_FALSE(refusalShown()) << page.name << " after \"" << state << "\": " << typingLine();
                // The state is the same each time it is reached: read once.
                if (before.empty()) before = windowDump();
                typeOne(c);
                const std::string where = page.name + " after \"" + state + "\": \"" + c + "\"";
                if (windowDump() == before && !kLeftSilent.count(where)) silent.push_back(where);
                // The word said is drawn whole and filled in: once a text.
                if (const auto* said = static_cast<const ui::TypingNote*>(findShownView(
                        host->window(), [](ui::View& v) { return dynamic_cast<ui::TypingNote*>(&v) != nullptr; }));
                    said && saidTexts.insert(said->text()).second) {
                    const std::string wrong = tour::LinesShort(*said) + tour::PlaceholderIn(said->text());
                    if (!wrong.empty()) unread.push_back(where + ": " + wrong);
                }
                // An alert the key raised (a parameter left empty) is the
                // page's word; it takes every key until answered, as the
                // user answers it, before the next key is tried.
                if (ui::AlertView::visibleAlert()) {
                    host->pressKey(ui::Key::Return);
                    settle();
                }
            }
        }
        page.clear();
        page.leave();
        settle();
    }
    std::string list;
    for (const std::string& s : silent) list += "  " + s + "\n";
    EXPECT_TRUE(silent.empty()) << silent.size() << " keys changed nothing and said nothing:\n" << list;
    std::string unreadList;
    for (const std::string& u : unread) unreadList += "  " + u + "\n";
    EXPECT_TRUE(unread.empty()) << unread.size() << " refusals or notes not drawn whole or not filled in:\n"
                                << unreadList;
}


// Short typed lines on each page that works out what is typed, in every
// number format: the value is the one Python's mpmath gives for the line's
// meaning, or the page refuses a key of it with a word. A different value is
// a key dropped or read as another. The lines are of three kinds, each
// counted (an empty kind fails):
//  - names and forms: mp.mpf(1) + mp.sqrt(4) = 3, mp.fmod(7, 3) = 1,
//    mp.mpf(1) - 2 = -1, mp.mpf('1e3') = 1000, mp.mpf('2.5') = 2.5; `2,5` is
//    2.5 where the format's decimal mark is the comma (Europa, France) and has
//    no meaning in the USA format (the comma groups digits): refused there;
//  - signs: 8, each spelling a desktop types for a sign (the characters the
//    property above types), 2: mp.mpf(8) + 2 = 10, 8 - 2 = 6, 8 * 2 = 16,
//    8 / 2 = 4, mp.power(8, 2) = 64. The five values differ, so a sign read as
//    another shows;
//  - the number pad as key events (Num Lock on): digits, its decimal key, its
//    four signs and its Enter: mp.mpf('1.5') + 1 = 2.5, 1234 + 567890 =
//    569124, 8 / 2 = 4, 9 - 2 = 7, 6 * 7 = 42.
TEST_F(TypedKeysPropertyTest, ShortTypedLinesGiveTheirValueOrARefusal) {
    using value_round_trip::kModes;
    struct Line {
        std::string kind;
        std::vector<std::string> steps;  // typed text, or "key NAME" for a key event
        std::optional<double> value;     // none: only a refusal is right
        // A line typed before on the page whose lot this one shares: taken
        // where it was taken (the comma where it is the decimal mark, as the
        // point is).
        const char* twin = nullptr;
    };
    const auto linesFor = [](const value_round_trip::Mode& m) {
        const bool commaMark = m.decimal == ',';
        std::vector<Line> out = {
            {"names and forms", {"1+sqrt(4)\n"}, 3},
            {"names and forms", {"7 mod 3\n"}, 1},
            {"names and forms", {"1-2\n"}, -1},
            {"names and forms", {"1e3\n"}, 1000},
            {"names and forms", {"2.5\n"}, 2.5},
            {"names and forms", {"2,5\n"}, commaMark ? std::optional<double>(2.5) : std::nullopt,
             commaMark ? "2.5\n" : nullptr},
        };
        // Each spelling of a sign, between 8 and 2.
        const struct {
            const char* sign;
            double value;
        } signs[] = {{"+", 10},      {"-", 6},       {"\u2212", 6}, {"*", 16}, {"\u00D7", 16},
                     {"\u00B7", 16}, {"\u22C5", 16}, {"/", 4},      {"\u00F7", 4}, {"^", 64}};
        for (const auto& sign : signs) out.push_back({"signs", {std::string("8") + sign.sign + "2\n"}, sign.value});
        const std::vector<std::pair<std::vector<std::string>, double>> pad = {
            {{"KP_1", "KP_Decimal", "KP_5", "KP_Add", "KP_1", "KP_Enter"}, 2.5},
            {{"KP_1", "KP_2", "KP_3", "KP_4", "KP_Add", "KP_5", "KP_6", "KP_7", "KP_8", "KP_9", "KP_0", "KP_Enter"}, 569124},
            {{"KP_8", "KP_Divide", "KP_2", "KP_Enter"}, 4},
            {{"KP_9", "KP_Subtract", "KP_2", "KP_Enter"}, 7},
            {{"KP_6", "KP_Multiply", "KP_7", "KP_Enter"}, 42},
        };
        for (const auto& [keys, value] : pad) {
            Line line{"number pad", {}, value};
            for (const std::string& k : keys) line.steps.push_back("key " + k);
            out.push_back(line);
        }
        return out;
    };
    struct Page {
        const char* name;
        int module;
        const char* inputMode;  // null: the page's only input
        bool standard;          // the value is the standard display's
    };
    const Page pages[] = {
        {"scientific STR", kModuleScientific, "STR - String", false},
        {"scientific STD", kModuleScientific, "STD - Standard", true},
        {"basic STR", kModuleBasic, "STR - String", false},
        {"basic STD", kModuleBasic, "STD - Standard", true},
        {"base conversion DEC", kModuleBaseConversion, nullptr, false},
        {"statistics", kModuleStatistics, nullptr, false},
        {"finance", kModuleFinance, nullptr, false},
    };
    // A shown number as a value, in the format's marks: group marks out, the
    // decimal mark a point, the minus sign a "-".
    const auto valueOf = [](std::string text, const value_round_trip::Mode& m) -> std::optional<double> {
        std::string plain;
        const std::string group = m.group;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text.compare(i, 3, "\u2212") == 0) {
                plain += '-';
                i += 2;
            } else if (text.compare(i, 2, "\u00A0") == 0 || text.compare(i, 3, "\u202F") == 0) {
                i += text.compare(i, 2, "\u00A0") == 0 ? 1 : 2;  // a no-break space groups in France
            } else if (text.compare(i, group.size(), group) == 0) {
                i += group.size() - 1;
            } else {
                plain += text[i] == m.decimal ? '.' : text[i];
            }
        }
        char* end = nullptr;
        const double v = std::strtod(plain.c_str(), &end);
        if (plain.empty() || !end || *end != '\0') return std::nullopt;
        return v;
    };
    std::map<std::string, int> counts = {{"names and forms", 0}, {"signs", 0}, {"number pad", 0}};
    for (const value_round_trip::Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        TearDown();
        SetUp();
        startIn(m.mode);
        for (const Page& p : pages) {
            SCOPED_TRACE(p.name);
            open(p.module);
            if (p.inputMode) pickInputMode(p.inputMode);
            std::map<std::string, bool> takenLines;  // the lines typed on this page, taken or refused
            for (const Line& l : linesFor(m)) {
                std::string typed;
                for (const std::string& step : l.steps) typed += step + " ";
                SCOPED_TRACE(typed);
                escape();
                for (const std::string& step : l.steps) {
                    if (step.rfind("key ", 0) == 0) runScriptLines({step}, 0.01);
                    else typeKeys(step);
                }
                const bool refused = refusalShown();
                takenLines[typed] = !refused;
                if (l.twin) {
                    EXPECT_EQ(refused, !takenLines.at(std::string(l.twin) + " ")) << "not as " << l.twin << " was";
                }
                if (refused) continue;
                const std::string shownText = p.standard ? standardNumber() : result();
                const std::optional<double> shownValue = valueOf(shownText, m);
                ASSERT_TRUE(l.value.has_value()) << "taken, shows " << shownText;
                EXPECT_TRUE(shownValue && *shownValue == *l.value) << "shows " << shownText << ", right " << *l.value;
                ++counts[l.kind];
            }
            escape();
        }
    }
    // Lines whose value was read, by kind: a kind every page refused checks nothing.
    for (const auto& [kind, count] : counts) {
        std::cout << "kind " << kind << " " << count << "\n";
        EXPECT_GT(count, 0) << kind << " EMPTY";
    }
}
