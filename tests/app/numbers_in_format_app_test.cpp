// Numbers in the number format the user chose (Europa 1.234,5, USA
// 1,234.5, France 1 234,5), wherever a screen shows them and wherever they
// are copied, pasted or mailed: the pages driven as a user drives them (one
// key event a character, taps on what the dump shows) and read back from
// the screen and the clipboard.
#include <string>
#include <vector>

#include "number_entry_fixture.h"
#include "typed_keys_support.h"

#include "keyboard/key_codes.h"
#include "keyboard/zr_keyboard.h"
#include "screens/formula_controller.h"
#include "calculators/scientific_page.h"
#include "calculators/statistics_page.h"
#include "finance/finance_controller.h"
#include "keyboard/editor/my_led_view_lite.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_view.h"
#include "periodic/element_cell.h"
#include "periodic/element_detail_page.h"
#include "periodic/periodic_table_controller.h"
#include "shell/module_catalogue.h"
#include "shell_ui/mail_sheet_service.h"
#include "services/mail_compose_view_controller.h"
#include "tipcalc/tip_calc_controller.h"
#include "tipcalc/tip_calc_view.h"
#include "ui/accessibility_name.h"
#include "ui/label.h"
#include "ui/pasteboard.h"

namespace {

using value_round_trip::inMode;
using value_round_trip::kModes;
using value_round_trip::Mode;

class NumbersInFormatAppTest : public TypedKeysFixture {
protected:
    std::string clipboard() { return ui::Pasteboard::general().string().value_or("(nothing)"); }
    void copyKey() {
        host->pressKey(ui::Key::Copy, ui::kModControl);
        host->advance(0.1);
    }
    // The result (the value on the stack's bottom row in RPN) as the dump
    // gives the display; "" where it shows none.
    std::string shownResult() {
        if (const std::string r = result(); r != "(none)") return shown("UILEDExpressionView").rfind("= ", 0) == 0 ? r : "";
        if (const std::string n = standardNumber(); n != "(none)") return n;
        const std::string rows = shown("UILEDRPNView");
        const size_t bottom = rows.rfind("1: ");
        return bottom == std::string::npos ? std::string() : rows.substr(bottom + 3);
    }
    // The texts the labels inside `view` show, in order, one a line.
    static std::string labelsIn(ui::View& view) {
        std::string out;
        for (const auto& sub : view.subviews())
            if (auto* label = dynamic_cast<ui::Label*>(sub.get()); label && !label->isHidden())
                out += label->text() + "\n";
        return out;
    }
};

}  // namespace

// Fault: the element page's tile wrote the atomic weight with a point in
// the Europa format ("39.95" over the row's "39,95"). Aluminium's standard
// atomic weight is 26.9815384 (IUPAC 2021): the tile and the row show it
// with the format's decimal mark, in each format.
TEST_F(NumbersInFormatAppTest, TheElementPagesTileWritesTheWeightWithTheFormatsMark) {
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        startOverInAnEmptyHome();
        startIn(m.mode);
        open(kModulePeriodicTable);
        ASSERT_TRUE(tapLabelled("Aluminium")) << dumpText();
        settle();
        ZRPTElementDetailInfoViewController* detail = pager().periodicTableController()->detailPage();
        ASSERT_NE(detail, nullptr);
        ui::View* tile = findShownView(*detail->view(), [](ui::View& v) {
            return dynamic_cast<ZRPTElementCellButton*>(&v) != nullptr;
        });
        ASSERT_NE(tile, nullptr) << dumpText();
        const std::string weight = inMode("26.9815384", m);
        EXPECT_EQ(labelsIn(*tile), "Al\n13\n" + weight + "\n");
        EXPECT_NE(dumpText().find("\"" + weight + "\""), std::string::npos);
    }
}

// Fault: in the Europa and France formats the equation solver's and the
// formula page's pads showed "." on the key that types ","; the key's face
// is the mark it types. Each pad's decimal key, found by the face the
// format's mark gives it, tapped after a 1: the line shows that mark.
TEST_F(NumbersInFormatAppTest, ThePadsDecimalKeyShowsTheMarkItTypes) {
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        const std::string mark(1, m.decimal);
        const std::string other = m.decimal == ',' ? "." : ",";
        startOverInAnEmptyHome();
        startIn(m.mode);

        open(kModuleEquationSolver);
        ZREquationSolverController& solver = *pager().equationSolverController();
        host->pressKey(ui::Key::Escape);
        tapKeyCode(solver.keyboard(), 1);
        EXPECT_EQ(viewLabelled(other), nullptr) << "a key shows \"" << other << "\"";
        ASSERT_TRUE(tapLabelled(mark)) << dumpText();
        EXPECT_EQ(solverLine(), "1" + mark);

        ZRFormulaController& formula = openFormulaFoundBy("Ohm");
        MyLedViewLite* field = formula.rowViews(0).m_pLEDView.get();
        ASSERT_NE(field, nullptr);
        host->snapshot();
        ASSERT_TRUE(host->tap(field));
        host->advance(0.3);
        tapKeyCode(formula.keyboard(), 1);
        EXPECT_EQ(viewLabelled(other), nullptr) << "a key shows \"" << other << "\"";
        ASSERT_TRUE(tapLabelled(mark)) << dumpText();
        EXPECT_EQ(field->accessibilityValue(), "1" + mark);
    }
    // Europa chosen on the settings page over the USA's pads: the pad under
    // the page shows the comma as the choice is made.
    startOverInAnEmptyHome();
    startIn(1);
    open(kModuleEquationSolver);
    openMenu();
    ASSERT_TRUE(tapLabelled("Settings")) << dumpText();
    settle();
    ui::View* formats = viewLabelled("Europa\nUSA\nFrance");
    ASSERT_NE(formats, nullptr) << dumpText();
    const ui::Rect shown = formats->convertRect(formats->bounds(), nullptr);
    host->tap({shown.minX() + shown.width() / 6, shown.midY()});
    host->advance(0.5);
    ZRKeyboard& pad = *pager().equationSolverController()->keyboard();
    EXPECT_EQ(findShownView(pad, [](ui::View& v) { return ui::SpokenLabel(v) == "."; }), nullptr);
    EXPECT_NE(findShownView(pad, [](ui::View& v) { return ui::SpokenLabel(v) == ","; }), nullptr);
}

namespace {

// A calculator page, the input mode it is set to, and the row of its copy
// and paste menu that copies the result.
struct ResultPage {
    const char* name;
    int module;
    const char* inputMode;  // a row of the strip's input modes; "" keeps the page's
    const char* copyRow;
};

const ResultPage kResultPages[] = {
    {"Basic", kModuleBasic, "STD - Standard", "Copy"},
    {"Basic RPN", kModuleBasic, "RPN", "Copy stack top"},
    {"Scientific", kModuleScientific, "STR - String", "Copy result"},
    {"Statistics", kModuleStatistics, "", "Copy result"},
    {"Finance", kModuleFinance, "", "Copy result"},
};

UILEDView* ledOf(ZorvexMainViewController& pager, int module) {
    switch (module) {
        case kModuleBasic: return pager.basicController()->ledView();
        case kModuleScientific: return pager.scientificController()->ledView();
        case kModuleStatistics: return pager.statisticsController()->ledView();
        case kModuleFinance: return pager.financeController()->ledView();
    }
    return nullptr;
}

// The display part a right click opens the copy and paste menu on.
ui::View* displayOf(UILEDView& led) {
    if (led.expressionView()) return led.expressionView()->lineViewForLine(0);
    if (led.standardView()) return led.standardView();
    return led.rpnView();
}

}  // namespace

// Fault: Basic's menu Copy put 0.66666666666666666666666666666667 on the
// clipboard where the display and Ctrl+C gave 0.6666666666666666667; the
// scientific, statistics and finance pages copied 32 significant digits
// while showing 19 or 20 (10 a part for a complex value). Every copy, by
// Ctrl+C and by the menu's copy row alike, is the result as the display
// shows it, with the format's decimal mark and no group marks. 2/3 by
// hand: 0.666…, 19 digits on Basic's display and 0.6666666666666666667 as
// it shows; 2/3 + 1234 shows its group mark, which the copy leaves out;
// √-3 = 1.7320508075688772935…i, its 10 digits 1.732050808i.
TEST_F(NumbersInFormatAppTest, EveryCopyOfAResultIsTheResultTheDisplayShows) {
    for (const Mode& m : {kModes[0], kModes[1]}) {
        startOverInAnEmptyHome();
        startIn(m.mode);
        for (const ResultPage& p : kResultPages) {
            SCOPED_TRACE(std::string(m.name) + " " + p.name);
            open(p.module);
            if (*p.inputMode) pickInputMode(p.inputMode);
            UILEDView* led = ledOf(pager(), p.module);
            ASSERT_NE(led, nullptr);
            struct Sum {
                const char* keys;
                const char* shownInUsa;  // "" where the page has its own test of the digits
            };
            const bool rpn = std::string(p.inputMode) == "RPN";
            std::vector<Sum> sums = {{rpn ? "2\n3/" : "2/3\n", p.module == kModuleBasic ? "0.6666666666666666667" : ""},
                                     {rpn ? "2\n3/1234+" : "2/3+1234\n", ""}};
            if (p.module != kModuleBasic) sums.push_back({"sqrt(-3)\n", "1.732050808i"});
            for (const Sum& sum : sums) {
                host->pressKey(ui::Key::Escape);
                typeKeys(sum.keys);
                settle();
                std::string shown = shownResult();
                if (*sum.shownInUsa) {
                    EXPECT_EQ(shown, inMode(sum.shownInUsa, m));
                }
                // The display as the dump gives it, its group marks left out.
                std::string plain;
                for (size_t i = 0; i < shown.size(); ++i)
                    if (shown[i] != m.group[0] || i == 0 || !std::isdigit(static_cast<unsigned char>(shown[i - 1])))
                        plain += shown[i];
                ASSERT_NE(shown.find_first_of("0123456789"), std::string::npos) << dumpText();
                EXPECT_EQ(dumpText().find(std::string("0") + m.decimal + std::string(25, '6')), std::string::npos);
                ui::Pasteboard::general().setString("(before)");
                copyKey();
                EXPECT_EQ(clipboard(), plain) << "Ctrl+C";
                ui::Pasteboard::general().setString("(before)");
                ui::View* display = displayOf(*led);
                ASSERT_NE(display, nullptr);
                host->rightClick(display->convertPoint(display->bounds().center(), nullptr));
                host->advance(0.5);
                host->finishAnimations();
                ASSERT_TRUE(tapLabelled(p.copyRow)) << dumpText();
                EXPECT_EQ(clipboard(), plain) << p.copyRow;
            }
        }
    }
}

// Fault: after 1/0 the menu's "Copy result" copied "Division error", after
// an empty Return "Empty expression". Where no result shows, a copy is the
// expression (with the format's decimal mark), never the error's words; an
// empty expression copies nothing.
TEST_F(NumbersInFormatAppTest, WhereAnErrorShowsACopyIsTheExpression) {
    startIn(0);
    open(kModuleScientific);
    pickInputMode("STR - String");
    UILEDView* led = ledOf(pager(), kModuleScientific);
    struct Case {
        const char* keys;
        const char* copied;
    };
    for (const Case& c : {Case{"1,5/0\n", "1,5/0"}, Case{"\n", "(before)"}}) {
        SCOPED_TRACE(c.keys);
        host->pressKey(ui::Key::Escape);
        typeKeys(c.keys);
        settle();
        EXPECT_EQ(shownResult(), "") << dumpText();
        ui::Pasteboard::general().setString("(before)");
        copyKey();
        EXPECT_EQ(clipboard(), c.copied) << "Ctrl+C";
        ui::Pasteboard::general().setString("(before)");
        ui::View* display = displayOf(*led);
        host->rightClick(display->convertPoint(display->bounds().center(), nullptr));
        host->advance(0.5);
        host->finishAnimations();
        ASSERT_TRUE(tapLabelled("Copy result")) << dumpText();
        EXPECT_EQ(clipboard(), c.copied) << "Copy result";
    }
}

// Fault: the tip page ignored Ctrl+V of "40635,5" without a word, where the
// same keys typed are taken. A paste is read as every page reads one (the
// format's marks; a comma that cannot part digits in threes is the decimal
// mark) and taken as the keys would type it, or refused with a word that
// says why, the bill as it was. 40635,5 is 40,635.5 by hand; the bill takes
// two decimals, so 0,12345 does not fit, and no sign.
TEST_F(NumbersInFormatAppTest, ATipPasteIsTakenAsTypedOrRefusedWithAWord) {
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        startOverInAnEmptyHome();
        startIn(m.mode);
        open(kModuleTip);
        ZRTipCalcView& tip = *pager().tipCalcController()->tipView();
        struct Case {
            const char* pasted;
            const char* billInUsa;  // "" where the paste is refused
        };
        const Case cases[] = {{"40635,5", "40,635.5"}, {" 12.5 ", "12.5"}, {"abc", ""}, {"0,12345", ""}, {"-3", ""}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.pasted);
            typeKeys("7");
            const std::string before = tip.billLabel()->text();
            ui::Pasteboard::general().setString(c.pasted);
            host->pressKey(ui::Key::Paste, ui::kModControl);
            host->advance(0.1);
            if (*c.billInUsa) {
                EXPECT_EQ(tip.billLabel()->text(), inMode(c.billInUsa, m));
                EXPECT_EQ(typingLine(), "");
            } else {
                EXPECT_EQ(tip.billLabel()->text(), before);
                EXPECT_NE(typingLine().find("nothing was pasted"), std::string::npos) << typingLine();
            }
            host->pressKey(ui::Key::Escape);
            host->advance(0.1);
        }
    }
}

// Mails write their numbers as the display shows them, in the number
// format: the RPN stack as its rows show (1234,5 typed in Europa is the row
// 1.234,5), the statistics' values and History's results at the display's
// length, never the engine's 32 digits (by hand, of 1, 2, 3, 4: the mean
// 2,5, the sum 10; 2/3 = 0,666…).
TEST_F(NumbersInFormatAppTest, TheCalculatorsMailsWriteNumbersAsTheDisplayShowsThem) {
    startIn(0);
    setMailSheetService(std::make_shared<MailComposeSheetService>());
    // The mail the strip's Mail button sends by the row `row` (and, on a
    // screen that picks what to send, its `send` button).
    const auto mailBody = [&](const std::string& row, const std::string& send = "") -> std::string {
        // In expression input the strip keeps its Mail button under More.
        if (!viewLabelled("Mail")) tapLabelled("More");
        if (!tapLabelled("Mail")) return "(no mail button)\n" + dumpText();
        host->finishAnimations();
        if (!tapLabelled(row)) return "(no row " + row + ")\n" + dumpText();
        host->finishAnimations();
        host->advance(0.6);
        if (!send.empty() && !tapLabelled(send)) return "(no " + send + ")\n" + dumpText();
        host->finishAnimations();
        host->advance(0.6);
        auto* service = dynamic_cast<MailComposeSheetService*>(mailSheetService());
        if (!service || !service->sheet()) return "(no mail)";
        const std::string body = service->sheet()->message().body;
        service->sheet()->cancel();
        service->sheet()->deleteDraft();
        host->finishAnimations();
        return body;
    };
    open(kModuleBasic);
    pickInputMode("RPN");
    typeKeys("1234,5\n2");
    settle();
    EXPECT_EQ(mailBody("Send the RPN stack"), "1.234,5\n2");

    // The data typed in the data editor, which its back control keeps.
    open(kModuleStatistics);
    tapKeyCode(pager().statisticsController()->keyboard(), KeyCode::KeyStatData);
    settle();
    typeKeys("1 2 3 4 ");
    ui::View* back = barBackControl();
    ASSERT_NE(back, nullptr);
    host->tap(back);
    settle();
    const std::string html = mailBody("Send the statistics data");
    EXPECT_NE(html.find("avg(X): <b>2,5</b>"), std::string::npos) << html;
    EXPECT_NE(html.find("sum(X): <b>10</b>"), std::string::npos) << html;
    EXPECT_EQ(html.find("333333333333333333333333"), std::string::npos) << html;

    // History's rows as the list shows them: the result at the display's
    // length, never the 32 digits kept.
    open(kModuleBasic);
    pickInputMode("STR - String");
    host->pressKey(ui::Key::Escape);
    typeKeys("2/3\n");
    settle();
    const std::string history = mailBody("Send from history", "Send");
    ASSERT_NE(history.rfind("(no ", 0), 0u) << history;
    EXPECT_NE(history.find("0,6666666666666666"), std::string::npos) << history;
    EXPECT_EQ(history.find(std::string(25, '6')), std::string::npos) << history;
    setMailSheetService(nullptr);
}
