// Every text a page shows reads whole and as meant, English and German, on
// the 480 and 568 point screens: the line over the pad that refuses a typed
// key draws all its lines, keeps its two sentences apart and lies on no key
// a user may still press; its words are filled in (no "%@") and say why the
// key was refused; the History list and the display break a long
// expression between its items, never inside a number and never with a
// hyphen (a minus in a calculator); the status strip shows whole names.
// What the screen shows is read from the drawn lines of the labels and the
// dump; the expected words are the language tables' own, written here by
// hand.
#include "typed_keys_support.h"

#include <algorithm>
#include <functional>
#include <tuple>

#include "app/status_bar.h"
#include "datecalc/add_subtract_page.h"
#include "datecalc/date_calculator_controller.h"
#include "drawn_checks.h"
#include "keyboard/led/history_screen.h"
#include "keyboard/led/led_displays.h"
#include "shell/settings_store.h"
#include "ui/control.h"
#include "ui/picker_view.h"
#include "ui/tab_bar_controller.h"
#include "ui/typing_note.h"

namespace {

using TextsVariant = std::tuple<const char*, ui::ScreenHeight>;

class TextsReadWholeAppTest : public TypedKeysFixture, public ::testing::WithParamInterface<TextsVariant> {
protected:
    void SetUp() override {
        TypedKeysFixture::SetUp();
        screen = std::get<1>(GetParam());
    }
    bool german() const { return std::string(std::get<0>(GetParam())) == "German"; }
    // The words of the chosen language.
    std::string say(const char* english, const char* germanText) const { return german() ? germanText : english; }
    // Every module on, in the chosen language and this output mode.
    void start(int outputMode) {
        LoadSettings();
        SettingsDictionary->set(kSetting_OutputMode, outputMode);
        SettingsDictionary->set(kSetting_Language, std::get<0>(GetParam()));
        ASSERT_TRUE(SaveSettings());
        ResetSettingsForTesting();
        writeAllModulesOn();
        launch();
    }
    // The line over the pad as it shows; null when none shows.
    ui::TypingNote* note() {
        return static_cast<ui::TypingNote*>(findShownView(host->window(), [](ui::View& v) {
            return dynamic_cast<ui::TypingNote*>(&v) != nullptr;
        }));
    }
    // The lines a label draws.
    static std::vector<std::string> drawnLines(const ui::Label& label) { return label.displayLayout().block.lines; }
    // The letters of a text, blanks, line ends and hyphens aside: a text drawn
    // whole has every letter of its text.
    static std::string lettersOf(const std::string& text) {
        std::string out;
        for (char c : text)
            if (c != ' ' && c != '\n' && c != '-') out += c;
        return out;
    }
    static std::string joined(const std::vector<std::string>& lines) {
        std::string out;
        for (const auto& l : lines) out += (out.empty() ? "" : "|") + l;
        return out;
    }
    // The label draws its text whole: every line its text needs, every
    // letter, no ellipsis the text lacks.
    static ::testing::AssertionResult drawnWhole(const ui::Label& label) {
        const std::vector<std::string> lines = drawnLines(label);
        if (const std::string shortBy = tour::LinesShort(label); !shortBy.empty())
            return ::testing::AssertionFailure() << "\"" << label.text() << "\" " << shortBy << ": " << joined(lines);
        std::string all;
        for (const auto& l : lines) all += l;
        if (lettersOf(all) != lettersOf(label.text()))
            return ::testing::AssertionFailure() << "\"" << label.text() << "\" drawn as " << joined(lines);
        return ::testing::AssertionSuccess();
    }
    // The refusal shows whole, its way on starting a line of its own, and
    // no control that takes taps, nor a wheel, lies under it.
    void expectNoteWholeAndClear(const std::string& reason) {
        ui::TypingNote* line = note();
        ASSERT_NE(line, nullptr) << pageDump();
        EXPECT_EQ(line->reason(), reason);
        EXPECT_TRUE(drawnWhole(*line));
        const std::string goOn = say("Backspace takes it back, Escape clears", "R\u00FCcktaste nimmt sie zur\u00FCck, Esc l\u00F6scht");
        const std::vector<std::string> lines = drawnLines(*line);
        bool ownLine = false;
        for (const auto& l : lines) ownLine = ownLine || goOn.rfind(l.substr(0, l.find(' ')), 0) == 0;
        EXPECT_TRUE(ownLine) << "the way on runs into the reason: " << joined(lines);
        const ui::Rect at = line->convertRect(line->bounds(), nullptr);
        // What shows of a view: its frame inside every ancestor that clips.
        const auto shownPart = [](const ui::View& v) {
            ui::Rect r = v.convertRect(v.bounds(), nullptr);
            for (const ui::View* a = v.superview(); a; a = a->superview())
                if (a->clipsToBounds()) {
                    const ui::Rect c = a->convertRect(a->bounds(), nullptr);
                    const double x0 = std::max(r.minX(), c.minX()), y0 = std::max(r.minY(), c.minY());
                    const double x1 = std::min(r.maxX(), c.maxX()), y1 = std::min(r.maxY(), c.maxY());
                    r = ui::Rect(x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0));
                }
            return r;
        };
        std::function<void(ui::View&)> walk = [&](ui::View& v) {
            if (v.isHidden() || v.alpha() < 0.05 || &v == line) return;
            const bool pressable = (dynamic_cast<ui::Control*>(&v) && v.isUserInteractionEnabled()) ||
                                   dynamic_cast<ui::PickerView*>(&v);
            if (pressable) {
                const ui::Rect r = shownPart(v);
                if (r.width() <= 0.5 || r.height() <= 0.5) return;
                const bool over = r.minX() < at.maxX() - 0.5 && at.minX() < r.maxX() - 0.5 && r.minY() < at.maxY() - 0.5 &&
                                  at.minY() < r.maxY() - 0.5;
                EXPECT_FALSE(over) << "the note " << at.minY() << "-" << at.maxY() << " lies on "
                                   << host::ViewClassName(v) << " \"" << v.accessibilityLabel() << "\" " << r.minY() << "-"
                                   << r.maxY();
                return;
            }
            for (const auto& sub : v.subviews()) walk(*sub);
        };
        walk(host->window());
    }
    void openDateAmounts() {
        open(kModuleDateTime);
        ZRDateCalculatorController& date = *pager().dateCalculatorController();
        ui::TabBar& tabs = date.tabBarController()->tabBar();
        host->tap(tabs.viewForItem(tabs.items().at(static_cast<size_t>(ZRDateCalculatorController::kTabAddSubtract)).get()));
        settle();
        host->tap(&date.addSubtractPage()->amountLabel(kAmountDays));
        host->advance(0.6);
    }
};

std::string textsVariantName(const ::testing::TestParamInfo<TextsVariant>& info) {
    return std::string(std::get<0>(info.param)) + (std::get<1>(info.param) == ui::ScreenHeight::Phone480 ? "480" : "568");
}

}  // namespace

// Fault: the refusal line was a fixed 44 points: Basic STD `s` showed
// "…expression input (STR) takes them Backspac…", the solver's `1/2/3`
// "…the minus first Backspace takes it back, Esca…" with no break between
// the sentences, and the line lay on the pad's top row and on the tip
// page's wheels. The solver's hint above cut its second line with no
// ellipsis.
TEST_P(TextsReadWholeAppTest, TheRefusalLineShowsAllItsLinesAndLiesOnNoKey) {
    start(1);
    open(kModuleBasic);
    pickInputMode("STD - Standard");
    host->pressKey(ui::Key::Escape);
    typeKeys("s");
    ASSERT_TRUE(note() && note()->isHolding()) << pageDump();
    expectNoteWholeAndClear(note()->reason());
    host->pressKey(ui::Key::Escape);

    open(kModuleEquationSolver);
    host->pressKey(ui::Key::Escape);
    typeKeys("1/2/3");
    const std::string notInACoefficient =
        say("That key makes no coefficient where it stands: one point and one fraction bar a coefficient, the minus first",
            "Diese Taste ergibt hier keinen Koeffizienten: ein Komma und ein Bruchstrich je Koeffizient, das Minus zuerst");
    expectNoteWholeAndClear(notInACoefficient);
    // The hint over the line says it whole, or its first clause whole.
    ui::Label* hint = dynamic_cast<ui::Label*>(viewLabelled(notInACoefficient));
    if (!hint)
        hint = dynamic_cast<ui::Label*>(viewLabelled(notInACoefficient.substr(0, notInACoefficient.find(": "))));
    ASSERT_NE(hint, nullptr) << pageDump();
    EXPECT_TRUE(drawnWhole(*hint));
    host->pressKey(ui::Key::Escape);

    open(kModuleTip);
    typeKeys("x");
    expectNoteWholeAndClear(say("\u201Cx\u201D is no key of this page", "\u201Ex\u201C ist auf dieser Seite keine Taste"));
    host->pressKey(ui::Key::Escape);
}

// Fault: the solver's `3e` said "Coefficients are written out, without an
// exponent (%@, not 1e-3)": the hint line filled the example in, the line
// over the pad did not. Both show a thousandth in the USA format's mark.
TEST_P(TextsReadWholeAppTest, TheExponentRefusalShowsItsExampleFilledIn) {
    start(1);
    open(kModuleEquationSolver);
    host->pressKey(ui::Key::Escape);
    typeKeys("3e");
    const std::string noExponent = say("Coefficients are written out, without an exponent (0.001, not 1e-3)",
                                       "Koeffizienten werden ausgeschrieben, ohne Exponent (0.001 statt 1e-3)");
    ASSERT_NE(note(), nullptr) << pageDump();
    EXPECT_EQ(note()->reason(), noExponent);
    EXPECT_EQ(tour::PlaceholderIn(note()->text()), "");
    EXPECT_NE(viewLabelled(noExponent), nullptr) << pageDump();
    host->pressKey(ui::Key::Escape);
}

// Fault: a sixth coefficient was refused as "That key makes no coefficient
// where it stands…"; a digit on a full tip bill said "“9” changes nothing
// here"; on the date pad "," said to type the point, and "." was then
// refused as no key. Each now says why.
TEST_P(TextsReadWholeAppTest, ARefusalSaysWhyTheKeyIsRefused) {
    start(1);
    open(kModuleEquationSolver);
    host->pressKey(ui::Key::Escape);
    typeKeys("1 2 3 4 5 6");
    EXPECT_EQ(solverLine(), "1 2 3 4 5 ");
    ASSERT_NE(note(), nullptr) << pageDump();
    EXPECT_EQ(note()->reason(), say("The polynomial takes at most five coefficients (up to degree 4)",
                                    "Das Polynom nimmt h\u00F6chstens f\u00FCnf Koeffizienten auf (bis Grad 4)"));
    host->pressKey(ui::Key::Escape);

    // The bill takes 13 characters with its marks: 1,234,567,890 is full.
    open(kModuleTip);
    typeKeys("12345678909");
    ASSERT_NE(note(), nullptr) << pageDump();
    EXPECT_EQ(note()->text(), say("This box is full: no more digits fit in it",
                                  "Dieses Feld ist voll: Es passt keine Ziffer mehr hinein"));
    host->pressKey(ui::Key::Escape);

    openDateAmounts();
    const std::string whole = say("The amounts here are whole numbers: they take no decimal mark",
                                  "Die Werte hier sind ganze Zahlen: Sie haben kein Dezimalzeichen");
    for (const char* mark : {",", "."}) {
        SCOPED_TRACE(mark);
        typeKeys(std::string("1") + mark);
        ASSERT_NE(note(), nullptr) << pageDump();
        EXPECT_EQ(note()->reason(), whole);
        host->pressKey(ui::Key::Backspace);
        host->advance(0.1);
    }
    host->pressKey(ui::Key::Return);
    host->advance(0.1);
}

// Fault: Scientific STR, 1+2+…+79 in the History list read "…+18+1-" |
// "9+20…" and "+26+-" | "27": the row hyphenated the expression. It breaks
// between items with no hyphen: each line's end and the next line's start
// joined are the expression as typed.
TEST_P(TextsReadWholeAppTest, TheHistoryListBreaksAnExpressionBetweenItems) {
    start(1);
    open(kModuleScientific);
    pickInputMode("STR - String");
    host->pressKey(ui::Key::Escape);
    std::string sum = "1";
    for (int k = 2; k <= 79; ++k) sum += "+" + std::to_string(k);
    typeKeys(sum + "\n");
    ASSERT_TRUE(tapLabelled(say("HIS", "VERL")));
    host->finishAnimations();
    host->advance(0.5);
    host->window().renderFrame();  // the rows laid out as drawn
    auto* cell = static_cast<UIHistoryTableViewCell*>(findShownView(host->window(), [](ui::View& v) {
        auto* row = dynamic_cast<UIHistoryTableViewCell*>(&v);
        return row && row->expressionLabel()->bounds().width() > 0;
    }));
    ASSERT_NE(cell, nullptr) << dumpText();
    const ui::Label& row = *cell->expressionLabel();
    const std::vector<std::string> lines = drawnLines(row);
    ASSERT_GT(lines.size(), 1u) << joined(lines) << " in " << row.bounds().width() << " x " << row.bounds().height();
    std::string all;
    for (const auto& l : lines) all += l;
    EXPECT_EQ(all, row.text()) << joined(lines);
    EXPECT_EQ(tour::BrokenNumber(row.text(), lines), "") << joined(lines);
    // And the row has room for every line.
    EXPECT_TRUE(drawnWhole(row));
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        // A line ends after a "+", the next starts with a number.
        EXPECT_EQ(lines[i].back(), '+') << joined(lines);
    }
    host->pressKey(ui::Key::Escape);
}

// Fault: a number longer than the display's line went on the next line
// mid-group ("333,333,33" | "3"). It breaks after a group's mark.
TEST_P(TextsReadWholeAppTest, TheDisplayBreaksANumberBetweenItsGroups) {
    start(1);
    open(kModuleScientific);
    pickInputMode("STR - String");
    host->pressKey(ui::Key::Escape);
    typeKeys(std::string(40, '3'));
    // The display's lines top to bottom, the caret's blank at the end left out.
    std::vector<std::pair<double, std::string>> rows;
    std::function<void(ui::View&)> walk = [&](ui::View& v) {
        if (v.isHidden()) return;
        if (auto* line = dynamic_cast<UILEDExpressionLineView*>(&v)) {
            std::string text;
            for (const auto& item : line->items())
                if (item != " ") text += item;
            if (!text.empty()) rows.push_back({line->convertRect(line->bounds(), nullptr).minY(), text});
        }
        for (const auto& sub : v.subviews()) walk(*sub);
    };
    walk(host->window());
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> lines;
    for (const auto& r : rows) lines.push_back(r.second);
    ASSERT_GT(lines.size(), 1u) << joined(lines);
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].back(), ',') << "a line ends inside a group: " << joined(lines);
    host->pressKey(ui::Key::Escape);
}

// Fault: the status strip cut the last name at its right end ("… Basic
// Scientifi", German "Wis"; with every module on, 8 of 13 pages ended in
// a cut name). Every name it shows lies whole inside the row it shows, on
// every page.
TEST_P(TextsReadWholeAppTest, TheStatusStripShowsOnlyWholeNames) {
    start(1);
    ZRStatusBar* strip = pager().statusBar();
    ASSERT_NE(strip, nullptr);
    const int pages = static_cast<int>(strip->labels().size());
    ASSERT_GT(pages, 8);
    for (int page = 0; page < pages; ++page) {
        pager().displayModuleAtPageIndex(page);
        settle();
        strip = pager().statusBar();
        const double left = strip->namesView()->contentOffset().x;
        const double right = left + strip->namesView()->bounds().width();
        for (size_t k = 0; k < strip->labels().size(); ++k) {
            const ui::Label& name = *strip->labels()[k];
            const ui::Rect f = name.frame();
            const bool inSight = f.maxX() > left + 0.5 && f.minX() < right - 0.5;
            if (name.isHidden() || !inSight) continue;
            EXPECT_TRUE(f.minX() >= left - 0.5 && f.maxX() <= right + 0.5)
                << "page " << page << ": \"" << name.text() << "\" spans " << f.minX() << "-" << f.maxX()
                << ", the strip shows " << left << "-" << right;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, TextsReadWholeAppTest,
                         ::testing::Combine(::testing::Values("English", "German"),
                                            ::testing::Values(ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568)),
                         textsVariantName);
