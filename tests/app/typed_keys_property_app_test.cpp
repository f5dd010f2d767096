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
#include <random>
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
#include "finance/loan_mort_forms.h"
#include "finance/tvm_view.h"
#include "key_lines.h"
#include "tipcalc/tax_view_controller.h"
#include "tipcalc/tip_calc_view.h"
#include "ui/bar_button_item.h"
#include "ui/navigation_bar.h"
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

// Typed equals tapped, on the finance page, the finance forms and their
// result sheets, the tip page and the tip's tax dialog: after a random run
// of taps (on the pad, and on the forms' boxes), a key typed on the desktop
// leaves the screen as a tap on the pad key with that face leaves it (the
// faces read from the dump, which names each key by its face; the typed
// keys of each face from the table "Faces and typed keys on the finance and
// tip pages" of docs/keyboard.md), and a tap on the pad right after the
// typed key, before the window turns, lands after it as after a tap. On
// the forms, the tip page and the tax dialog a character no face stands for
// is refused with a word and changes nothing; after it every key of the table typed, Return and Tab too, is
// held and changes nothing, until Backspace takes the refused key back.
// Alt+Left leaves a form or a result sheet as a tap on its back control
// does, and changes nothing where there is none.
//
// Every face's every typed key is tried once after the page's start, then
// a fixed seed and count of random runs (CTest); ZORVEX_TYPED_TAPPED_TRIALS=N
// and ZORVEX_TYPED_TAPPED_SEED=S run a longer sample and print its counts.
namespace {

const std::string kFinanceFaceSection = "### Faces and typed keys on the finance and tip pages";

struct FacesTrialCounts {
    int trials = 0, faces = 0, refused = 0, held = 0, backKeys = 0, tapsAfterTyped = 0, findings = 0;
    std::map<std::string, int> perFace;
};

class FacesOnFinancePagesTest : public TypedKeysPropertyTest {
protected:
    // One screen: how it is reached, where its face keys are, what makes two
    // runs start alike, what a random run taps, and its back control.
    struct FacePage {
        std::string name;
        std::string table;  // its pages' name in the face table
        std::function<void()> open;
        std::function<ui::View*()> pad;
        std::function<void()> startAlike;
        std::vector<std::string> prefixFaces;
        std::function<std::vector<ui::View*>()> boxes = [] { return std::vector<ui::View*>(); };
        std::vector<std::string> refused;  // characters no face stands for; empty: not tried
        std::function<ui::View*()> backControl = [] { return static_cast<ui::View*>(nullptr); };
    };

    ZRFinanceController& finance() { return *pager().financeController(); }
    FinanceFormView* form(int which) {
        return which == 167   ? static_cast<FinanceFormView*>(finance().tvmView())
               : which == 168 ? static_cast<FinanceFormView*>(finance().mortView())
                              : static_cast<FinanceFormView*>(finance().loanView());
    }
    std::vector<ui::View*> formBoxes(int which) {
        std::vector<ui::View*> out;
        if (which == 167)
            for (int b = 0; b < TVMView::kBoxCount; ++b) out.push_back(finance().tvmView()->box(b));
        else if (which == 168)
            for (int b = 0; b < MortCalcView::kBoxCount; ++b) out.push_back(finance().mortView()->box(b));
        else
            for (int b = 0; b < LoanCalcView::kBoxCount; ++b) out.push_back(finance().loanView()->box(b));
        return out;
    }
    // What the user sees: the window's views (their frames, names and
    // values) without the refusal line, and the alert a key raised.
    std::string screenShown() {
        host->window().renderFrame();
        std::string shown = WithoutTypingNote(host::DescribeViewTree(host->window()));
        for (const AlertRequest& a : alerts->visible()) shown += "alert: " + a.title + " / " + a.message + "\n";
        return shown;
    }
    bool tapFace(ui::View* pad, const std::string& face) {
        if (!pad) return false;
        host->window().renderFrame();
        ui::View* key = ShownLabelled(*pad, face);
        if (!key || !host->tap(key)) return false;
        host->advance(0.05);
        host->finishAnimations();
        return true;
    }
    // `settleAfter` false leaves the key on its way to the page.
    void type(const FaceTypedKey& k, bool settleAfter = true) {
        if (!settleAfter) {
            // As the window takes it with the events waiting behind it: the
            // run loop has not turned when the next event comes.
            if (k.key) host->window().sendKey(ui::KeyPress{*k.key, 0});
            else host->window().sendText(k.text);
            return;
        }
        if (k.key) host->pressKey(*k.key);
        else host->typeText(k.text);
        host->advance(0.05);
        host->finishAnimations();
    }
    // The finance page in front, with nothing over it.
    void financePageInFront() {
        while (alerts->press(0)) settle();
        for (int which : {167, 168, 169})
            if (FinanceFormView* f = form(which); f && f->window()) {
                host->pressKey(ui::Key::Escape);
                host->finishAnimations();
                settle();
                if (f->window()) {
                    host->pressKey(ui::Key::Escape);
                    host->finishAnimations();
                    settle();
                }
            }
        open(kModuleFinance);
    }
    FacePage formPage(int which, const std::string& name, const char* face) {
        FacePage p{name, "finance forms",
                   [this, which, face] {
                       if (form(which) && form(which)->window() && form(which)->superview()) {
                           while (alerts->press(0)) settle();
                           return;
                       }
                       financePageInFront();
                       ASSERT_TRUE(tapFace(finance().keyboard(), face));
                       host->advance(0.5);
                       host->finishAnimations();
                       ASSERT_TRUE(form(which) && form(which)->window());
                   },
                   [this, which] { return static_cast<ui::View*>(form(which)->keyboard()); },
                   [this, which] {
                       // A result sheet and an alert put away; every box
                       // cleared with the pad's AC, the first box focused.
                       while (alerts->press(0)) settle();
                       const bool loanSheet = which == 169 && finance().loanView()->resultOnScreen();
                       const bool mortSheet = which == 168 && finance().mortView()->resultOnScreen();
                       if (loanSheet || mortSheet) {
                           host->pressKey(ui::Key::Escape);
                           host->finishAnimations();
                           settle();
                       }
                       std::vector<ui::View*> boxes = formBoxes(which);
                       for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
                           host->tap(*it);
                           tapFace(form(which)->keyboard(), "AC");
                       }
                       host->advance(0.1);
                   },
                   {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "(\u2212)", "AC"},
                   [this, which] { return formBoxes(which); },
                   {"x", "+", "*", "/", "%", "=", "(", ";", " ", "e", "#", "\u00D7"},
                   [this, which] {
                       FinanceFormView* f = form(which);
                       return f->navigationBar()->topItem()->leftBarButtonItem()->customView().get();
                   }};
        // The TVM form works CALC out in place; the loan's and mortgage's
        // slide their result sheet over the pad, which ends a run.
        if (which == 167) p.prefixFaces.push_back("CALC");
        return p;
    }
    std::vector<FacePage> facePages() {
        std::vector<FacePage> out;
        out.push_back({"finance page", "finance",
                       [this] { financePageInFront(); },
                       [this] { return static_cast<ui::View*>(finance().keyboard()); },
                       [this] {
                           for (const char* face : {"AC", "0", "+", "0", "=", "AC"}) tapFace(finance().keyboard(), face);
                       },
                       {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "+", "\u2212", "\u00D7", "\u00F7", "=",
                        "%", ";", "(", ")", "(\u2212)", "DEL", "AC", "FV", "PV", "NPER", "PMT", "RATE", "IRR", "NPV",
                        "DB", "SYD", "SLN"},
                       [] { return std::vector<ui::View*>(); },
                       {"#", "?", "[", "&", "$", "\\"}});
        out.push_back(formPage(167, "TVM form", "TVM"));
        out.push_back(formPage(168, "mortgage form", "MORT"));
        out.push_back(formPage(169, "loan form", "LOAN"));
        const auto tipView = [this] { return pager().tipCalcController()->tipView(); };
        const auto tipPad = [tipView]() -> ui::View* { return tipView()->padKey(0)->superview(); };
        out.push_back({"tip page", "tip",
                       [this, tipView] {
                           financePageInFront();
                           open(kModuleTip);
                           if (tipView()->taxDialog() && !tipView()->taxDialog()->view()->isHidden()) {
                               host->pressKey(ui::Key::Escape);
                               settle();
                           }
                       },
                       tipPad, [this, tipPad] { tapFace(tipPad(), "C"); },
                       {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "C"},
                       [] { return std::vector<ui::View*>(); },
                       {"x", "-", "+", "*", "/", "%", "(", " ", "=", "e", "#", "\u2212"}});
        out.push_back({"tax dialog", "tax dialog",
                       [this, tipView] {
                           open(kModuleTip);
                           if (!tipView()->taxDialog() || tipView()->taxDialog()->view()->isHidden()) {
                               ASSERT_TRUE(host->tap(tipView()->taxButton()));
                               host->finishAnimations();
                               settle();
                           }
                       },
                       tipPad, [this, tipPad] { tapFace(tipPad(), "C"); },
                       {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "C"},
                       [] { return std::vector<ui::View*>(); },
                       {"x", "-", "+", "*", "/", "%", "(", " ", "=", "e", "#", "\u2212"}});
        return out;
    }
};

}  // namespace

TEST_F(FacesOnFinancePagesTest, ATypedKeyDoesWhatThePadKeyWithItsFaceDoes) {
    const char* trialsText = std::getenv("ZORVEX_TYPED_TAPPED_TRIALS");
    const char* seedText = std::getenv("ZORVEX_TYPED_TAPPED_SEED");
    const int trials = trialsText ? std::atoi(trialsText) : 10;
    std::mt19937 random(seedText ? static_cast<unsigned>(std::atoi(seedText)) : 20261216u);
    const std::vector<FaceTableRow> table = ReadFaceTable(kFinanceFaceSection, false);
    ASSERT_FALSE(table.empty()) << "no face table in docs/keyboard.md";
    const auto pick = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    // The keys a refused key holds back: not Backspace, which takes it
    // back, nor Escape, which clears or leaves.
    const auto heldBack = [](const FaceTypedKey& k) { return k.key != ui::Key::Escape && k.key != ui::Key::Backspace; };

    // A trial: a run of taps (faces, and boxes on the forms), then one of:
    // a face's typed key against a tap on it, a character no face stands
    // for and a typed key held behind it, or Alt+Left against the back
    // control (after CALC: the result sheet's).
    enum class Kind { Face, Held, Back, BackAfterCalc };
    struct Trial {
        Kind kind;
        std::vector<std::pair<bool, size_t>> prefix;  // (a box?, which)
        const FaceTableRow* row = nullptr;
        const FaceTypedKey* key = nullptr;
        std::string refused;
        std::string then;  // a face tapped right after the typed key, before the window turns
    };

    startIn(1);
    FacesTrialCounts counts;
    std::vector<std::string> findings;
    for (FacePage& p : facePages()) {
        SCOPED_TRACE(p.name);
        p.open();
        if (HasFatalFailure()) return;
        ui::View* pad = p.pad();
        ASSERT_NE(pad, nullptr);
        // The faces the pad shows, each with its typed keys.
        std::vector<const FaceTableRow*> rows;
        for (const FaceTableRow& row : table)
            if (row.pages.count(p.table) && !row.typed.empty() && ShownLabelled(*pad, row.face)) rows.push_back(&row);
        ASSERT_FALSE(rows.empty()) << "no face of the table on the pad";
        const bool sheets = p.name == "loan form" || p.name == "mortgage form";
        // First every face's every typed key after the start, each also held
        // behind a refused character, and the back key; then random runs.
        // A key held back is tried after digits, where a clear would show.
        std::vector<std::pair<bool, size_t>> digits;
        for (const char* face : {"1", "2"})
            for (size_t i = 0; i < p.prefixFaces.size(); ++i)
                if (p.prefixFaces[i] == face) digits.push_back({false, i});
        std::vector<Trial> plan;
        for (const FaceTableRow* row : rows)
            for (const FaceTypedKey& key : row->typed) {
                plan.push_back({Kind::Face, {}, row, &key, "", ""});
                if (!p.refused.empty() && heldBack(key))
                    plan.push_back({Kind::Held, digits, row, &key, p.refused[pick(p.refused.size())], ""});
            }
        plan.push_back({Kind::Back, {}, nullptr, nullptr, "", ""});
        if (sheets) plan.push_back({Kind::BackAfterCalc, {}, nullptr, nullptr, "", ""});
        for (int t = 0; t < trials; ++t) {
            Trial trial;
            const int length = std::uniform_int_distribution<int>(0, 6)(random);
            for (int i = 0; i < length; ++i) {
                const size_t boxes = p.boxes().size();
                const bool box = boxes > 0 && pick(4) == 0;
                trial.prefix.push_back({box, box ? pick(boxes) : pick(p.prefixFaces.size())});
            }
            const double kind = std::uniform_real_distribution<double>(0, 1)(random);
            trial.row = rows[pick(rows.size())];
            trial.key = &trial.row->typed[pick(trial.row->typed.size())];
            trial.kind = kind < 0.1 ? (sheets && kind < 0.05 ? Kind::BackAfterCalc : Kind::Back)
                         : kind < 0.3 && !p.refused.empty() && heldBack(*trial.key) ? Kind::Held
                                                                                     : Kind::Face;
            if (trial.kind == Kind::Held) trial.refused = p.refused[pick(p.refused.size())];
            // Half the face trials tap a face right after the typed key (not
            // after CALC, whose sheet covers the pad).
            if (trial.kind == Kind::Face && trial.row->face != "CALC" && trial.key->key != ui::Key::Return && pick(2)) {
                trial.then = p.prefixFaces[pick(p.prefixFaces.size())];
                if (trial.then == "CALC") trial.then.clear();
            }
            plan.push_back(trial);
        }
        for (const Trial& trial : plan) {
            ++counts.trials;
            std::string where = p.name + " after";
            for (const auto& [box, which] : trial.prefix)
                where += box ? " [box " + std::to_string(which + 1) + "]" : " [" + p.prefixFaces[which] + "]";
            const auto replay = [&] {
                p.open();
                p.startAlike();
                for (const auto& [box, which] : trial.prefix) {
                    if (box) {
                        host->tap(p.boxes()[which]);
                        host->advance(0.05);
                    } else {
                        tapFace(p.pad(), p.prefixFaces[which]);
                    }
                }
                if (trial.kind == Kind::BackAfterCalc) {
                    // Inputs the form takes (1 in every box), worked out:
                    // the result sheet slides in.
                    for (ui::View* box : p.boxes()) {
                        host->tap(box);
                        tapFace(p.pad(), "1");
                    }
                    tapFace(p.pad(), "CALC");
                    host->advance(0.5);
                    host->finishAnimations();
                }
            };
            if (trial.kind == Kind::Back || trial.kind == Kind::BackAfterCalc) {
                ++counts.backKeys;
                if (trial.kind == Kind::BackAfterCalc) where += " [CALC]";
                replay();
                const std::string before = screenShown();
                // The back control in front: a result sheet's, else the screen's.
                const auto back = [&]() -> ui::View* {
                    ScheduleResultView* sheet =
                        p.name == "loan form"       ? static_cast<ScheduleResultView*>(finance().loanView()->resultView())
                        : p.name == "mortgage form" ? static_cast<ScheduleResultView*>(finance().mortView()->resultView())
                                                    : nullptr;
                    if (sheet && sheet->window())
                        return sheet->navigationBar()->topItem()->leftBarButtonItem()->customView().get();
                    return p.backControl();
                };
                const bool hasBack = back() != nullptr;
                host->pressKey(ui::Key::Left, ui::kModAlt);
                host->advance(0.1);
                host->finishAnimations();
                settle();
                const std::string byKey = screenShown();
                if (!hasBack) {
                    if (byKey != before) findings.push_back(where + ": Alt+Left changed a screen with no way back");
                    continue;
                }
                replay();
                if (screenShown() != before) {
                    findings.push_back(where + ": the two runs did not start alike (back)");
                    continue;
                }
                host->tap(back());
                host->advance(0.1);
                host->finishAnimations();
                settle();
                if (screenShown() != byKey) findings.push_back(where + ": Alt+Left leaves otherwise than the back control");
                continue;
            }
            if (trial.kind == Kind::Held) {
                // A character no face stands for: refused, nothing changed,
                // and a typed key and Tab after it held until Backspace.
                replay();
                const std::string before = screenShown();
                type({trial.refused, std::nullopt});
                ++counts.refused;
                const std::string c = "\"" + trial.refused + "\"";
                if (!refusalShown()) findings.push_back(where + ": " + c + " not refused (" + typingLine() + ")");
                if (screenShown() != before) findings.push_back(where + ": " + c + " changed the screen");
                ++counts.held;
                type(*trial.key);
                host->pressKey(ui::Key::Tab);
                host->advance(0.05);
                if (!refusalShown() || screenShown() != before)
                    findings.push_back(where + ", " + c + ": " + trial.key->name() + " or Tab ran past the refused key");
                host->pressKey(ui::Key::Backspace);
                host->advance(0.05);
                if (refusalShown() || screenShown() != before)
                    findings.push_back(where + ", " + c + ": Backspace did not take the refused key back");
                continue;
            }
            const FaceTableRow& row = *trial.row;
            const FaceTypedKey& key = *trial.key;
            const std::string what = where + ", " + key.name() + " for [" + row.face + "]" +
                                     (trial.then.empty() ? "" : ", then [" + trial.then + "] tapped");
            ++counts.perFace[row.face];
            // Tapped.
            replay();
            const std::string start = screenShown();
            if (!tapFace(p.pad(), row.face) || (!trial.then.empty() && !tapFace(p.pad(), trial.then))) {
                findings.push_back(what + ": no key with that face to tap");
                continue;
            }
            const std::string tapped = screenShown();
            // Typed, from the same start; a face tapped next comes before
            // the window turns.
            replay();
            if (screenShown() != start) {
                findings.push_back(what + ": the two runs did not start alike");
                continue;
            }
            type(key, trial.then.empty());
            if (!trial.then.empty()) {
                host->window().renderFrame();
                if (ui::View* next = ShownLabelled(*p.pad(), trial.then)) tapBeforeTheLoopTurns(*next);
                ++counts.tapsAfterTyped;
            }
            ++counts.faces;
            if (screenShown() != tapped) findings.push_back(what + ": typed shows otherwise than tapped");
        }
    }
    counts.findings = static_cast<int>(findings.size());
    std::cout << "trials " << counts.trials << ", faces typed " << counts.faces << ", characters with no face "
              << counts.refused << ", keys held behind them " << counts.held << ", back keys " << counts.backKeys
              << ", taps right after a typed key " << counts.tapsAfterTyped << ", findings " << counts.findings << "\n";
    for (const auto& [face, n] : counts.perFace) std::cout << "  face " << face << " " << n << "\n";
    EXPECT_GT(counts.faces, 0);
    EXPECT_GT(counts.refused, 0);
    EXPECT_GT(counts.held, 0);
    EXPECT_GT(counts.backKeys, 0);
    EXPECT_GT(counts.tapsAfterTyped, 0);
    std::string listed;
    for (const std::string& f : findings) listed += "  " + f + "\n";
    EXPECT_TRUE(findings.empty()) << findings.size() << " findings:\n" << listed;
}
