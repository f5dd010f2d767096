// The function lists: the codes a list keeps, what a chosen row hands on,
// and the pages' tables.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

#include "keyboard/key_codes.h"
#include "keyboard/led/led_view.h"
#include "keyboard/lists/function_list_controller.h"
#include "keyboard_test_support.h"

namespace {

// Stands in for the page that owns a list: it records each code it is handed and passes it on to
// the display if there is one. The display is not owned and must outlive its use here.
class ToLED : public ZRListControllerDelegate {
public:
    UILEDView* led = nullptr;
    std::vector<int> codes;
    void listController(ZRListController&, int code) override {
        codes.push_back(code);
        if (led) led->InputCommand(code);
    }
};

class FunctionListTest : public KeyboardTest {};

TEST_F(FunctionListTest, KeysAreClampedToTheSlotsAndToTheTexts) {
    // Slot i holds 100 + i, so a code kept in the wrong slot shows up as a wrong value.
    std::vector<int> codes(40);
    std::iota(codes.begin(), codes.end(), 100);
    struct Case {
        size_t texts;
        unsigned count;
        int kept;
    } cases[] = {{40, 40, 25}, {30, 26, 25}, {10, 40, 10}, {5, 3, 3}, {0, 40, 0}};
    // The number kept is the smallest of three: the 25 slots, the texts and the codes given. So 30
    // texts with 26 codes keep 25, and 5 texts with 3 codes keep 3.
    for (const auto& c : cases) {
        ZRListController list;
        list.setTexts(std::vector<std::string>(c.texts, "row"));
        // The texts go in first because the codes are clamped to their number.
        list.setKeys(codes.data(), c.count);
        EXPECT_EQ(list.keyCount(), c.kept) << c.texts << " texts, " << c.count << " codes";
        // With nothing kept this asks for index -1, which must answer -1 like an index past the
        // end. With 25 kept, slot 24 gives 124.
        EXPECT_EQ(list.keyAt(c.kept - 1), c.kept > 0 ? 100 + c.kept - 1 : -1);
        EXPECT_EQ(list.keyAt(c.kept), -1);
    }
}

TEST_F(FunctionListTest, IntegrationInsertsTheIntegralSignAtTheCaret) {
    auto led = std::make_shared<UILEDView>(ui::Rect(0, 0, 320, 134), kLEDScientific);
    ToLED owner;
    owner.led = led.get();
    auto list = std::make_shared<ZRListController>();
    ApplyFunctionList(*list, ScientificFunctionList(0));
    list->setDelegate(&owner);
    led->InputCommand(2);
    led->InputCommand(KeyCode::KeyPlus);
    // The row's code travels through the delegate into the display, just as if the key had been
    // pressed.
    list->selectRow(1);
    EXPECT_EQ(owner.codes, std::vector<int>{KeyCode::KeyIntegral});
    EXPECT_EQ(led->getCurExpressionString(), "2+\u222B(");
    // The caret counts items, not characters: 2, + and the integral sign with its bracket make
    // three.
    EXPECT_EQ(led->getIndexCaret(), 3);
}

TEST_F(FunctionListTest, WithoutADelegateARowDoesNothing) {
    auto list = std::make_shared<ZRListController>();
    ApplyFunctionList(*list, ScientificStackList());
    list->selectRow(0);  // no crash, nothing to hear it
    ToLED owner;
    list->setDelegate(&owner);
    // The list has eight rows, 0 to 7, so 8 is the first index outside and must reach no delegate.
    list->selectRow(8);  // past the rows
    EXPECT_TRUE(owner.codes.empty());
    list->selectRow(7);
    EXPECT_EQ(owner.codes, std::vector<int>{KeyCode::KeyRpnDepth});
}

TEST_F(FunctionListTest, ThePagesTables) {
    struct Case {
        FunctionList list;
        size_t rows;
        double height;
        const char* first;
        double shown;  // the pop-up's list: whole rows of 38 points, nothing under the last
    } cases[] = {
        {ScientificFunctionList(0), 12, 460, "Differentiation", 456},
        {ScientificFunctionList(1), 12, 460, "Differentiation", 456},
        {ScientificFunctionList(2), 5, 190, "GCD  - (a,b)", 190},
        {ScientificStackList(), 8, 304, "Drop", 304},  // eight whole rows of 38 points
        {StatisticsDistributionList(), 6, 230, "Binomial PDF", 228},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.list.rows.size(), c.rows) << c.first;
        EXPECT_EQ(c.list.height, c.height) << c.first;
        EXPECT_STREQ(c.list.rows.front().title, c.first);
        auto list = std::make_shared<ZRListController>();
        ApplyFunctionList(*list, c.list);
        // The pop-up cuts the table's height down to whole rows: 460 holds twelve rows of 38,
        // which is 456, and 230 holds six, which is 228.
        EXPECT_EQ(list->popoverController()->popoverContentSize().height, c.shown);
        // Each row must have kept its code; a table longer than the slots would fail here.
        EXPECT_EQ(list->keyCount(), static_cast<int>(c.rows));
    }
    // The spelling mends of the visible titles.
    EXPECT_STREQ(ScientificFunctionList(0).rows[2].title, "Evaluation");
    EXPECT_STREQ(ScientificFunctionList(0).rows[6].title, "Fibonacci");
}

}  // namespace
