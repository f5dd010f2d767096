// The statistics page with its data editor, end to end: values typed in the
// editor feed the statistics keys, survive a new page in the same home, and
// are kept when the application leaves with the editor open.
#include <gtest/gtest.h>

#include "graphics/text_layout.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "calculator_page_support.h"
#include "calculators/statistics_page.h"
#include "foundation/background_saves.h"
#include "foundation/file_system.h"
#include "graphics/text_metrics.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/led_displays.h"
#include "shell/settings_store.h"
#include "ui/alert_view.h"
#include "ui/navigation_bar.h"
#include "ui/pasteboard.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"

using namespace KeyCode;

namespace {

class StatisticsPageTest : public CalculatorPageTest {
protected:
    std::shared_ptr<ZRStatisticsController> makePage() {
        forgetKeptLEDInput();  // each page made here starts fresh
        auto page = std::make_shared<ZRStatisticsController>();
        show(*page);
        return page;
    }
    // The value an expression shows after "=", or NaN for a message.
    double evaluate(ZRStatisticsController& page, int statisticKey) {
        page.ledView()->InputCommand(KeyClear);
        tapKey(page.keyboard(), statisticKey);
        tapKey(page.keyboard(), KeyEquals);
        lastResult = page.ledView()->expressionView()->resultText();
        if (lastResult.rfind("= ", 0) != 0) return std::nan("");
        std::string number = lastResult.substr(2);
        std::erase(number, ',');  // group marks of output mode 1
        return std::strtod(number.c_str(), nullptr);
    }
    ZRStatisticDataViewController& openEditor(ZRStatisticsController& page) {
        tapKey(page.keyboard(), KeyStatData);
        settle();
        EXPECT_TRUE(page.isDataEditorShown());
        return *page.dataEditor();
    }
    void tapBack(ZRStatisticDataViewController& editor) {
        auto item = editor.navigationItem().leftBarButtonItem();
        ASSERT_TRUE(item && item->customView());
        ASSERT_TRUE(host->tap(item->customView().get()));
        settle();
    }
    // The file as the disk worker left it: the editor hands its values over
    // when they change, and the worker writes them.
    static std::string fileText() {
        foundation::finishBackgroundSaves();
        return foundation::readFileText(StatisticDataFilePath()).value_or("<missing>");
    }
    std::string lastResult;
};

TEST_F(StatisticsPageTest, TypedValuesFeedTheStatisticsAndSurviveANewPage) {
    auto page = makePage();
    EXPECT_EQ(page->keyboardRecord(), 12);
    // No data set yet: an empty one, in the words of an emptied one.
    EXPECT_TRUE(std::isnan(evaluate(*page, KeyStatAvg)));
    EXPECT_EQ(lastResult, "The data set is empty");

    ZRStatisticDataViewController& editor = openEditor(*page);
    ZRKeyboard* pad = editor.keyboard();
    for (int code : {4, KeyStatNext, 4, KeyPoint, 2, 5, KeyStatNext, KeyNegative, 1}) tapKey(pad, code);
    EXPECT_EQ(editor.statisticLed()->textView()->text(), "4\n4.25\n-1");
    EXPECT_EQ(editor.countText(), "n: 3");
    EXPECT_EQ(editor.separatorLabelText(), "Enter");
    tapBack(editor);
    EXPECT_FALSE(page->isDataEditorShown());

    const double values[] = {4, 4.25, -1};
    const double mean = (values[0] + values[1] + values[2]) / 3;
    EXPECT_NEAR(evaluate(*page, KeyStatAvg), mean, 1e-9) << lastResult;
    EXPECT_EQ(evaluate(*page, KeyStatCount), 3) << lastResult;
    EXPECT_EQ(fileText(), "3\r\n4 4.25 -1 \r\n");

    // A new page in the same home: same items, same separator, same values.
    page->view()->removeFromSuperview();
    page.reset();
    auto again = makePage();
    EXPECT_NEAR(evaluate(*again, KeyStatAvg), mean, 1e-9);
    ZRStatisticDataViewController& reopened = openEditor(*again);
    // As typed: the last value had no separator after it, and the next key
    // goes on with it.
    EXPECT_EQ(reopened.statisticLed()->textView()->text(), "4\n4.25\n-1");
    EXPECT_EQ(reopened.countText(), "n: 3");
}

// The pad's keys for a value text: digits, point and a leading sign.
std::vector<int> KeysFor(const std::string& value) {
    std::vector<int> keys;
    for (char ch : value) {
        if (ch == '-') keys.push_back(KeyNegative);
        else if (ch == '.') keys.push_back(KeyPoint);
        else keys.push_back(ch - '0');
    }
    keys.push_back(KeyStatNext);
    return keys;
}

// The data set is held as the decimals typed, so the statistics are exact
// decimals to every digit shown (they used to show the binary neighbours:
// 0.59999999999999997780 for the mean of 1 and 0.2). Values by hand.
TEST_F(StatisticsPageTest, StatisticsOfTypedDecimalsAreExactDecimals) {
    struct Statistic {
        int key;
        const char* shown;
    };
    struct Case {
        std::vector<std::string> values;
        std::vector<Statistic> expected;
    };
    const Case cases[] = {
        {{"1", "0.2"},
         {{KeyStatAvg, "0.6"}, {KeyStatSum, "1.2"}, {KeyStatSsq, "1.04"}, {KeyStatSdv, "0.4"},
          {KeyStatDsq, "0.32"}, {KeyStatAvd, "0.4"}, {KeyStatMedian, "0.6"}, {KeyStatMin, "0.2"},
          {KeyStatMax, "1"}}},
        {{"1", "2", "3", "4.5", "-9"},
         {{KeyStatAvg, "0.3"}, {KeyStatSum, "1.5"}, {KeyStatSsq, "115.25"}, {KeyStatDsq, "114.8"},
          {KeyStatAvd, "3.72"}, {KeyStatMedian, "2"}, {KeyStatMin, "-9"}, {KeyStatMax, "4.5"}}},
        {{"0.1", "0.2", "0.3"},
         {{KeyStatAvg, "0.2"}, {KeyStatSum, "0.6"}, {KeyStatSsq, "0.14"}, {KeyStatDsq, "0.02"},
          {KeyStatSsd, "0.1"}, {KeyStatMd, "0.1"}}},
        {{"-0.7", "0.1", "0.1"}, {{KeyStatAvg, "-0.1666666666666666667"}, {KeyStatSum, "-0.5"}, {KeyStatMd, "0.1"}}},
    };
    auto page = makePage();
    for (const Case& c : cases) {
        ZRStatisticDataViewController& editor = openEditor(*page);
        tapKey(editor.keyboard(), KeyClear);
        for (const std::string& value : c.values)
            for (int key : KeysFor(value)) tapKey(editor.keyboard(), key);
        tapBack(editor);
        for (const Statistic& st : c.expected) {
            // Some of these keys sit on the shifted layer: sent as the key sends them.
            page->ledView()->InputCommand(KeyClear);
            page->ledView()->InputCommand(st.key);
            tapKey(page->keyboard(), KeyEquals);
            EXPECT_EQ(page->ledView()->expressionView()->resultText(), std::string("= ") + st.shown)
                << c.values.size() << " values, key " << st.key;
        }
    }
}

// Pasted data sets too, with tiny and huge values (results by hand).
TEST_F(StatisticsPageTest, StatisticsOfPastedDecimalsAreExactDecimals) {
    struct Case {
        const char* pasted;
        int key;
        const char* shown;
    };
    const Case cases[] = {
        {"0.000000001;0.000000002", KeyStatSum, "0.000000003"},
        {"0.000000001;0.000000002", KeyStatAvg, "0.0000000015"},
        // 100000000000000000001 to the 20 digits shown, trailing zeros stripped
        {"100000000000000000000;1", KeyStatSum, "1E20"},
        {"100000000000000000000;1", KeyStatMin, "1"},
        // 100000000000000000001.75 / 3 = 33333333333333333333.91666..., pasted in exponent form
        {"1e20;-0.5;2.25", KeyStatAvg, "3.3333333333333333334E19"},
        {"0.1;0.7;-0.3", KeyStatSsq, "0.59"},
    };
    auto page = makePage();
    for (const Case& c : cases) {
        ZRStatisticDataViewController& editor = openEditor(*page);
        tapKey(editor.keyboard(), KeyClear);
        ui::Pasteboard::general().setString(c.pasted);
        editor.statisticLed()->textView()->paste();
        tapBack(editor);
        page->ledView()->InputCommand(KeyClear);
        page->ledView()->InputCommand(c.key);
        tapKey(page->keyboard(), KeyEquals);
        EXPECT_EQ(page->ledView()->expressionView()->resultText(), std::string("= ") + c.shown) << c.pasted;
    }
}

// Items show as plain decimals, and everything the editor shows pastes back
// as the same value: 0.0001 used to show as 1e-04 and paste back as 104.
TEST_F(StatisticsPageTest, EveryShownFormPastesBackAsTheSameValue) {
    auto page = makePage();
    ZRStatisticDataViewController& editor = openEditor(*page);
    const std::vector<std::string> values = {"0.0001", "2.5", "-0.00001", "0.000000001", "100000000000000000000", "-7"};
    for (const std::string& value : values)
        for (int key : KeysFor(value)) tapKey(editor.keyboard(), key);
    tapBack(editor);
    // A new page reads the file: the items come back as the same texts.
    page->view()->removeFromSuperview();
    page.reset();
    page = makePage();
    ZRStatisticDataViewController& reopened = openEditor(*page);
    MyUITextView* text = reopened.statisticLed()->textView();
    std::string shown;
    for (const std::string& value : values) shown += value + "\n";
    EXPECT_EQ(text->text(), shown);
    // Select all, copy, clear, paste.
    text->selectAll();
    text->copy();
    tapKey(reopened.keyboard(), KeyClear);
    EXPECT_EQ(text->text(), "");
    text->paste();
    EXPECT_EQ(text->text(), shown);
    EXPECT_EQ(reopened.countText(), "n: 6");
    tapBack(reopened);
    EXPECT_EQ(fileText(), "6\r\n0.0001 2.5 -0.00001 0.000000001 100000000000000000000 -7 \r\n");
    evaluate(*page, KeyStatMin);
    EXPECT_EQ(lastResult, "= -7");
}

TEST_F(StatisticsPageTest, AnEmptiedDataSetStaysEmptyAfterARestart) {
    auto page = makePage();
    ZRStatisticDataViewController& editor = openEditor(*page);
    for (int code : {7, KeyStatNext}) tapKey(editor.keyboard(), code);
    tapBack(editor);
    openEditor(*page);
    tapKey(editor.keyboard(), KeyClear);
    EXPECT_EQ(editor.countText(), "n: 0");
    tapBack(editor);
    EXPECT_EQ(fileText(), "");
    EXPECT_EQ(evaluate(*page, KeyStatCount), 0) << lastResult;

    page->view()->removeFromSuperview();
    page.reset();
    auto again = makePage();
    EXPECT_EQ(evaluate(*again, KeyStatCount), 0) << lastResult;
}

TEST_F(StatisticsPageTest, LeavingWithTheEditorOpenKeepsTheValues) {
    auto page = makePage();
    ZRStatisticDataViewController& editor = openEditor(*page);
    // The separator chooser: blank.
    tapKey(editor.keyboard(), KeySpace);
    settle();
    ASSERT_NE(editor.spaceController(), nullptr);
    EXPECT_TRUE(editor.spacePopover()->isPopoverVisible());
    editor.spaceController()->selectRow(3);
    settle();
    for (int code : {1, KeyStatNext, 2, KeyStatNext, 3}) tapKey(editor.keyboard(), code);
    EXPECT_EQ(editor.statisticLed()->textView()->text(), "1 2 3");
    page->saveData();  // the application goes to the background
    EXPECT_TRUE(page->isDataEditorShown());
    EXPECT_EQ(fileText(), "3\r\n1 2 3 \r\n");
    EXPECT_EQ(SettingsDictionary->getString(kSetting_SpaceSatistics), " ");

    page->view()->removeFromSuperview();
    page.reset();
    auto again = makePage();
    EXPECT_EQ(evaluate(*again, KeyStatSum), 6) << lastResult;
    EXPECT_EQ(openEditor(*again).statisticLed()->textView()->text(), "1 2 3");  // as typed
    EXPECT_EQ(again->dataEditor()->separatorLabelText(), "Space");
}

TEST_F(StatisticsPageTest, SeparatorChooserRebuildsTheText) {
    auto page = makePage();
    ZRStatisticDataViewController& editor = openEditor(*page);
    for (int code : {1, KeyStatNext}) tapKey(editor.keyboard(), code);
    editor.statisticLed()->textView()->setSelectedRange({2, 0});
    ui::Pasteboard::general().setString("\n2");
    editor.statisticLed()->textView()->paste();
    EXPECT_EQ(editor.statisticLed()->textView()->text(), "1\n2\n");
    tapKey(editor.keyboard(), KeySpace);
    settle();
    editor.spaceController()->selectRow(3);
    settle();
    EXPECT_EQ(editor.statisticLed()->textView()->text(), "1 2 ");
    EXPECT_EQ(editor.countText(), "n: 2");
    EXPECT_EQ(editor.separatorLabelText(), "Space");
    EXPECT_FALSE(editor.spacePopover()->isPopoverVisible());
}

TEST_F(StatisticsPageTest, CutAndPasteKeepTheTextAndTheDisplayAlike) {
    auto page = makePage();
    ZRStatisticDataViewController& editor = openEditor(*page);
    MyUITextView* text = editor.statisticLed()->textView();
    ui::Pasteboard::general().setString("1;2;3");
    text->paste();
    EXPECT_EQ(text->text(), "1;2;3;");
    EXPECT_EQ(editor.separatorLabelText(), ";");
    EXPECT_EQ(editor.countText(), "n: 3");
    text->setSelectedRange({0, 1});
    text->cut();
    EXPECT_EQ(ui::Pasteboard::general().string(), "1");
    EXPECT_EQ(text->text(), "2;3;");
    EXPECT_EQ(editor.statisticLed()->getStringInLed(), text->text());
    EXPECT_EQ(editor.countText(), "n: 2");
    // Typed keys from the desktop go through the pad's rules: the second
    // point makes no value and is refused, and the 1 after it is held back
    // (never read as -7.51). Backspace takes the refused key back, the next
    // one deletes.
    text->setSelectedRange({4, 0});
    host->typeText("-7.5.1");
    EXPECT_EQ(text->text(), "2;3;-7.5");
    EXPECT_TRUE(editor.keyboard()->isHoldingTypedKeys());
    host->pressKey(ui::Key::Backspace);
    EXPECT_FALSE(editor.keyboard()->isHoldingTypedKeys());
    EXPECT_EQ(text->text(), "2;3;-7.5");
    host->pressKey(ui::Key::Backspace);
    EXPECT_EQ(editor.statisticLed()->getStringInLed(), "2;3;-7.");
    EXPECT_EQ(text->text(), "2;3;-7.");
}

TEST_F(StatisticsPageTest, PastingSeventyThousandValuesKeeps65535) {
    auto page = makePage();
    ZRStatisticDataViewController& editor = openEditor(*page);
    std::string many;
    for (int i = 0; i < 70000; ++i) many += std::to_string(i % 100) + "\n";
    ui::Pasteboard::general().setString(many);
    editor.statisticLed()->textView()->paste();
    settle();
    ASSERT_NE(ui::AlertView::visibleAlert(), nullptr);
    ui::AlertView::visibleAlert()->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(editor.countText(), "n: 65535");
    tapBack(editor);
    const std::string file = fileText();
    EXPECT_EQ(file.substr(0, file.find('\r')), "65535");
    EXPECT_EQ(evaluate(*page, KeyStatCount), 65535) << lastResult;
}

TEST_F(StatisticsPageTest, AFailedWriteKeepsTheOldFile) {
    auto page = makePage();
    ZRStatisticDataViewController& editor = openEditor(*page);
    for (int code : {5, KeyStatNext}) tapKey(editor.keyboard(), code);
    tapBack(editor);
    ASSERT_EQ(fileText(), "1\r\n5 \r\n");
    foundation::setAtomicRenameForTesting([](const char*, const char*) { return -1; });
    openEditor(*page);
    for (int code : {6, KeyStatNext}) tapKey(editor.keyboard(), code);
    tapBack(editor);
    foundation::finishBackgroundSaves();
    foundation::setAtomicRenameForTesting({});
    EXPECT_EQ(fileText(), "1\r\n5 \r\n");
    // The engine has the values all the same.
    EXPECT_EQ(evaluate(*page, KeyStatCount), 2) << lastResult;
}

TEST_F(StatisticsPageTest, DistributionListIsKeptAndItsRowsAreKeys) {
    auto page = makePage();
    tapKey(page->keyboard(), KeyDistributionList);
    ZRListController* list = page->functionList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->texts(), (std::vector<std::string>{"Binomial PDF", "Gamma PDF", "Gaussian PDF", "Geometric PDF",
                                                       "Poisson PDF", "Rayleigh PDF"}));
    ui::PopoverController& popover = *list->popoverController();
    ASSERT_TRUE(popover.isPopoverVisible());
    EXPECT_EQ(popover.popoverContentSize(), ui::Size(250, 228));
    expectPopoverAtKey(popover, *page->keyboard(), KeyDistributionList);
    // The key sits mid-keyboard, so the pop-up comes out narrower than its
    // 250 points: every name still shows whole, all in one size, on one line
    // or broken between its words on two.
    settle();
    auto* table = dynamic_cast<ui::TableView*>(list->view().get());
    ASSERT_NE(table, nullptr);
    EXPECT_LT(table->bounds().width(), 250);
    std::set<double> sizes;
    for (ui::TableViewCell* cell : table->visibleCells()) {
        cell->layoutIfNeeded();
        const ui::Label& label = *cell->textLabel();
        const ui::Font font = label.displayLayout().font;
        sizes.insert(font.size);
        const gfx::TextBlock lines = gfx::layoutText(gfx::defaultTextMetrics(), label.text(), font,
                                                     {label.bounds().width(), 0}, gfx::LineBreakMode::WordWrap);
        EXPECT_LE(lines.lines.size(), 2u) << label.text();
        std::string read;
        for (size_t i = 0; i < lines.lines.size(); ++i) {
            EXPECT_LE(lines.lineWidths[i], label.bounds().width()) << label.text();
            read += (i ? " " : "") + lines.lines[i];
        }
        EXPECT_EQ(read, label.text());
        EXPECT_EQ(label.displayLayout().block.lines, lines.lines) << label.text();
    }
    EXPECT_EQ(sizes.size(), 1u);

    // "Gaussian PDF" types what its key would.
    list->selectRow(2);
    settle();
    EXPECT_FALSE(popover.isPopoverVisible());
    // The page has written what it shows by now: the reference starts empty.
    forgetKeptLEDInput();
    UILEDView reference(ui::Rect(0, 0, 320, 134), kLEDStatistics);
    reference.InputCommand(KeyGausPdf);
    EXPECT_FALSE(page->ledView()->getCurExpressionString().empty());
    EXPECT_EQ(page->ledView()->getCurExpressionString(), reference.getCurExpressionString());

    // The second press shows the same list again.
    tapKey(page->keyboard(), KeyDistributionList);
    EXPECT_EQ(page->functionList(), list);
    EXPECT_TRUE(popover.isPopoverVisible());
    EXPECT_EQ(list->texts().size(), 6u);
}

TEST_F(StatisticsPageTest, Snapshots) {
    for (bool tall : {false, true}) {
        makeHost(tall);
        const std::string suffix = tall ? "568.png" : "480.png";
        auto page = makePage();
        EXPECT_EQ(page->keyboardRecord(), tall ? 13 : 12);
        ZRStatisticDataViewController& editor = openEditor(*page);
        if (editor.statisticLed()->m_iCount() == 0)
            for (int code : {1, 2, KeyStatNext, 7, KeyPoint, 5, KeyStatNext, KeyNegative, 3, KeyStatNext, 4, 0})
                tapKey(editor.keyboard(), code);
        settle();
        writeSnapshot("statistics_editor_" + suffix);
        tapKey(editor.keyboard(), KeySpace);
        settle();
        writeSnapshot("statistics_separator_chooser_" + suffix);
        editor.spacePopover()->dismissPopoverAnimated(false);
        tapBack(editor);
        evaluate(*page, KeyStatAvg);
        settle();
        writeSnapshot("statistics_avg_" + suffix);
        tapKey(page->keyboard(), KeyDistributionList);
        settle();
        writeSnapshot("statistics_distribution_list_" + suffix);
        page->functionList()->popoverController()->dismissPopoverAnimated(false);
        page->view()->removeFromSuperview();
    }
}

}  // namespace
