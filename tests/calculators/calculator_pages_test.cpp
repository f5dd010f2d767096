// The graph page and the equation solver page on the headless host: their
// keys, inputs, colours and files, the plot they open, and their pictures.
#include <gtest/gtest.h>

#include <filesystem>

#include "calculators_test_support.h"
#include "equation/equation_solver_controller.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "graph/goto_xy_view.h"
#include "graph/graph_controller.h"
#include "keyboard/key_codes.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "shell/shell_services.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/window.h"

namespace {

using namespace KeyCode;

// The anonymous namespace keeps this fixture apart from the class of the same name in
// calculator_page_support.h. This one opens a page inside the root view and sends key codes
// straight to it.
class CalculatorPageTest : public CalculatorViewTest {
protected:
    template <class Page>
    std::shared_ptr<Page> open(ui::ScreenHeight height = ui::ScreenHeight::Phone480, double scale = 1) {
        // Only the first call starts the host, so height and scale are ignored once it runs. A
        // test that must prepare settings or files calls start() itself and opens the page
        // afterwards.
        if (!host) start(height, scale);
        auto page = std::make_shared<Page>();
        root->view()->addSubview(page->view());
        // The page gets its skin and its appearance call by hand, in this order, since it is added
        // as a plain subview and no navigation does it.
        page->updateSkin();
        page->updateViewAppear();
        run(0.1);
        return page;
    }
    // The codes skip the key views, so a disabled or hidden key would not stop them here. All are
    // handled before any time passes, and digits are sent as their own values.
    void press(ZRKeyboardDelegate& page, std::initializer_list<int> codes) {
        for (int code : codes) page.didPressKey(nullptr, code);
        run(0.05);
    }
};

// ---- graph page ----

TEST_F(CalculatorPageTest, GraphFirstStart) {
    auto page = open<ZRGraphController>();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(page->input(i)->GetRawInputString(), "") << i;
        EXPECT_EQ(page->colour(i), ZRGraphController::kDefaultColours[static_cast<size_t>(i)]);
    }
    // The first input is selected without a tap, so keys typed right after opening go there.
    EXPECT_EQ(page->selectedInput(), page->input(0));
    EXPECT_TRUE(page->input(0)->getSelectedState());
    EXPECT_FALSE(page->input(1)->getSelectedState());
    EXPECT_EQ(page->keyboardRecord(), 15);
    EXPECT_EQ(page->keyboard()->frame(), ui::Rect(0, 135, 320, 325));
    EXPECT_EQ(page->input(0)->frame(), ui::Rect(9, 2, 263, 38));
}

TEST_F(CalculatorPageTest, GraphTallLayout) {
    auto page = open<ZRGraphController>(ui::ScreenHeight::Phone568);
    EXPECT_EQ(page->keyboardRecord(), 16);
    EXPECT_EQ(page->keyboard()->frame(), ui::Rect(0, 192, 320, 350));
    EXPECT_EQ(page->input(0)->frame(), ui::Rect(9, 32, 263, 38));
    EXPECT_EQ(page->input(2)->frame(), ui::Rect(9, 118, 263, 38));
    // The input beside it ends at 9 + 263 = 272, so the colour button starts 2 points further
    // right.
    EXPECT_EQ(page->colourButton(1)->frame(), ui::Rect(274, 80, 37, 37));
}

TEST_F(CalculatorPageTest, GraphInputsAndColoursSurviveARestart) {
    auto page = open<ZRGraphController>();
    press(*page, {KeySin, KeyVariableX, KeyCloseParen});
    // Selecting is exclusive: choosing the third input must release the first, or two inputs would
    // look active.
    page->selectedMyLedViewLite(page->input(2));
    EXPECT_FALSE(page->input(0)->getSelectedState());
    press(*page, {KeyVariableX, KeySquare});
    // Swatch 9 for the second curve.
    page->openColorPicker(*page->colourButton(1));
    run(0.1);
    ASSERT_NE(page->colourPicker(), nullptr);
    ASSERT_TRUE(host->tap(page->colourPicker()->swatch(9)));
    run(0.1);
    // The colour is held twice, as the curve's value and as the button's background, and both must
    // follow the pick.
    EXPECT_EQ(page->colour(1), GraphColor::rgb(255, 0, 255));
    EXPECT_EQ(page->colourButton(1)->backgroundColor(), ui::Color::rgb255(255, 0, 255));
    page->saveData();
    auto stored = foundation::readDictionary(ZRGraphController::documentPath(kGraphColourFile));
    ASSERT_TRUE(stored);
    // Keys in the file count from 1, so the second curve, index 1, is stored under "2" as three
    // decimal numbers.
    EXPECT_EQ(stored->getString("2"), "255 0 255");
    // The size is the same for the empty second input as for the filled ones, so the files have a
    // fixed length whatever was typed.
    for (const char* file : {"graph_led1.dat", "graph_led2.dat", "graph_led3.dat"})
        EXPECT_EQ(std::filesystem::file_size(ZRGraphController::documentPath(file)), 1648u) << file;

    // The first page is destroyed before the second is built, so whatever the new one shows can
    // only have come from the files.
    page->view()->removeFromSuperview();
    page.reset();
    auto again = open<ZRGraphController>();
    EXPECT_EQ(again->colour(1), GraphColor::rgb(255, 0, 255));
    std::string text;
    again->input(0)->OutputParsedString(text);
    EXPECT_EQ(text, "sin(x)");
    EXPECT_EQ(again->input(1)->GetRawInputString(), "");
    EXPECT_NE(again->input(2)->GetRawInputString(), "");
}

TEST_F(CalculatorPageTest, GraphColourFileWithTwoNumbersChangesNothing) {
    // The host is started first and the bad file written before the page exists, because the page
    // reads its colours while opening.
    start();
    foundation::Dictionary stored = GraphColoursDictionary(
        {GraphColor::rgb(1, 2, 3), GraphColor::rgb(4, 5, 6), GraphColor::rgb(7, 8, 9)});
    stored.set("3", std::string("7 8"));
    ASSERT_TRUE(foundation::writePropertyList(ZRGraphController::documentPath(kGraphColourFile), foundation::Value(stored)));
    auto page = open<ZRGraphController>();
    // One bad value rejects the whole file: the first two colours were well formed, yet all three
    // curves keep their defaults.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(page->colour(i), ZRGraphController::kDefaultColours[static_cast<size_t>(i)]);
    // Parsing: exactly three numbers a value, clamped to bytes.
    EXPECT_FALSE(ParseGraphColours(stored));
    stored.set("3", std::string("7 8 300"));
    auto parsed = ParseGraphColours(stored);
    ASSERT_TRUE(parsed);
    // Too large a number is not an error: 300 is cut to 255, while a missing number makes the
    // parse fail.
    EXPECT_EQ((*parsed)[2], GraphColor::rgb(7, 8, 255));
    // The doubled space is refused as well, so the numbers must be parted by single spaces.
    stored.set("1", std::string("1  2 3"));
    EXPECT_FALSE(ParseGraphColours(stored));
}

TEST_F(CalculatorPageTest, GraphKeyPlotsTheTextsAndSkipsEmptyInputs) {
    auto page = open<ZRGraphController>(ui::ScreenHeight::Phone480, 2);
    press(*page, {KeySin, KeyVariableX, KeyCloseParen});
    page->selectedMyLedViewLite(page->input(1));
    press(*page, {KeyVariableX, KeySquare, KeyDivide, 4, KeyMinus, 3});
    page->selectedMyLedViewLite(page->input(2));
    press(*page, {KeyTan, KeyVariableX, KeyCloseParen});
    snapshot("graph_page_480.png");
    page->openColorPicker(*page->colourButton(0));
    snapshot("graph_page_picker_480.png");
    host->tap(ui::Point(160, 400));
    run(0.1);
    press(*page, {KeyDrawGraph});
    DrawGraphView* plot = page->plotView();
    ASSERT_NE(plot, nullptr);
    // The plot is laid over the whole window and not inside the page, so it also covers the page's
    // keyboard.
    EXPECT_EQ(plot->superview(), &window());
    CGraphic& g = plot->graph();
    ASSERT_EQ(g.FunctionCount(), 3);
    EXPECT_STREQ(g.Function(0).szText.get(), "sin(x)");
    EXPECT_EQ(g.Function(2).red, 255);
    EXPECT_EQ(g.Function(2).green, 255);
    EXPECT_DOUBLE_EQ(g.m_dMinX, -19.375);
    // Only the sum is fixed: corner, half size and offset may each change as long as the plot's
    // shifted middle stays at 160, half of the 320-point width.
    EXPECT_EQ(g.m_nRectX + g.m_nWidth / 2 + g.m_nOffsetX, 160);
    EXPECT_EQ(g.m_nRectY + g.m_nHeight / 2 + g.m_nOffsetY, 235);
    snapshot("graph_page_plot_480.png");
    // Escape closes the plot, and the page's keyboard takes the keys again.
    host->pressKey(ui::Key::Escape);
    run(0.5);
    // The pointer is read after the plot has left the window, so the page has to keep the view
    // alive when it closes.
    EXPECT_EQ(plot->superview(), nullptr);
    EXPECT_TRUE(page->keyboard()->isFirstResponder());
    // An emptied input is left out; the others keep their colours.
    page->selectedMyLedViewLite(page->input(1));
    press(*page, {KeyClear});
    press(*page, {KeyDrawGraph});
    // The list closes up: the third input's curve moves from index 2 to index 1 but brings its own
    // colour, red and green both 255. Colours belong to the input, not to the place in the list.
    ASSERT_EQ(page->plotView()->graph().FunctionCount(), 2);
    EXPECT_EQ(page->plotView()->graph().Function(1).green, 255);
    EXPECT_EQ(page->plotView()->graph().Function(1).red, 255);
}

TEST_F(CalculatorPageTest, GraphTallPageSnapshot) {
    auto page = open<ZRGraphController>(ui::ScreenHeight::Phone568, 2);
    press(*page, {KeySin, KeyVariableX, KeyCloseParen});
    page->selectedMyLedViewLite(page->input(1));
    press(*page, {KeyVariableX, KeySquare, KeyDivide, 4, KeyMinus, 3});
    page->selectedMyLedViewLite(page->input(2));
    press(*page, {KeyTan, KeyVariableX, KeyCloseParen});
    snapshot("graph_page_568.png");
    // The header reaches the keyboard: no dark band between them, and its
    // picture is drawn for that height (stretched, it would lose its grid).
    auto header = std::dynamic_pointer_cast<ui::ImageView>(page->view()->subviews().front());
    ASSERT_NE(header, nullptr);
    EXPECT_GE(header->frame().maxY(), page->keyboard()->frame().y());
    // Equal heights mean that the picture is shown at its own size, with no stretching.
    EXPECT_EQ(header->image().size().height, header->frame().height());
}

// An input that cannot be read is named over the plot in the page's own
// words; it used to plot nothing without a word. (A bracket left open is
// read, closed at the end, as on every page.)
TEST_F(CalculatorPageTest, GraphNamesAnInputThatCannotBeRead) {
    auto page = open<ZRGraphController>(ui::ScreenHeight::Phone480, 2);
    // Only the first input is wrong. The third is valid and the second stays empty, so the message
    // has to name input 1 by its place on the page, counted from 1.
    press(*page, {KeySin, KeyVariableX, KeyCloseParen, KeyCloseParen});  // sin(x)), closed twice
    page->selectedMyLedViewLite(page->input(2));
    press(*page, {KeyVariableX, KeySquare});
    press(*page, {KeyDrawGraph});
    DrawGraphView* plot = page->plotView();
    ASSERT_NE(plot, nullptr);
    ASSERT_NE(plot->messageLabel(), nullptr);
    EXPECT_FALSE(plot->messageLabel()->isHidden());
    EXPECT_EQ(plot->messageLabel()->text(), "Function 1 cannot be read: Syntax error");
    snapshot("graph_unreadable_480.png");
    host->pressKey(ui::Key::Escape);
    run(0.5);
    // The message is put together when the plot opens, so the plot is closed, the language changed
    // and the graph key pressed again.
    LanguageManager::shared().loadLanguage(foundation::resourcePath() + "/languages/German.plist");
    press(*page, {KeyDrawGraph});
    EXPECT_EQ(page->plotView()->messageLabel()->text(), "Funktion 1 ist nicht lesbar: Syntaxfehler");
    snapshot("graph_unreadable_480_de.png");
    host->pressKey(ui::Key::Escape);
    run(0.5);
    // The language manager is shared by the whole program; left in German, it would change the
    // texts seen by later tests.
    LanguageManager::shared().loadLanguage(foundation::resourcePath() + "/languages/English.plist");
    // Put right (the extra bracket deleted), it reads: no message.
    page->selectedMyLedViewLite(page->input(0));
    // Delete removes the last character typed, which leaves "sin(x)".
    press(*page, {KeyDelete, KeyDrawGraph});
    plot = page->plotView();
    // Either no label was made or a reused one is hidden; both count as no message.
    EXPECT_TRUE(plot->messageLabel() == nullptr || plot->messageLabel()->isHidden());
    EXPECT_EQ(plot->graph().Function(0).nCount > 0, true);
}

// ---- equation solver ----

class RecordingAlerts {
public:
    // Installs a recording presenter for as long as the object lives and removes it on leaving,
    // even after a failed assert. It should be declared before the page, so that it outlives it.
    RecordingAlerts() : alerts(std::make_shared<RecordingAlertPresenter>()) { setAlertPresenter(alerts); }
    ~RecordingAlerts() { setAlertPresenter(nullptr); }
    std::shared_ptr<RecordingAlertPresenter> alerts;
};

TEST_F(CalculatorPageTest, SolverTypesThroughTheEditor) {
    start();
    // Set before the page opens, so that the editor has this output mode from its first key on.
    SettingsDictionary->set(kSetting_OutputMode, 0);
    auto page = open<ZREquationSolverController>();
    press(*page, {1, KeyPoint, 5});
    EXPECT_EQ(page->editor()->GetRawInputString(), "1,5");
    // The editor shows a decimal comma here, but the text handed to the solver always has a point,
    // so "1,5" becomes "1.5".
    EXPECT_EQ(page->input().equation(), "1.5");
    press(*page, {KeyDelete, KeyDelete, KeyDelete, KeyPoint});
    // Three deletes empty the field; a point with no digit before it gets a zero.
    EXPECT_EQ(page->editor()->GetRawInputString(), "0,");
    press(*page, {KeySpace});
    // A space ends the number, so a trailing "0," is filled up to "0,0" before the space is added.
    EXPECT_EQ(page->editor()->GetRawInputString(), "0,0 ");
    press(*page, {KeyNegative, KeyPoint});
    // The sign is accepted at the start of a number, and the point after it again gets its zero:
    // "-0,".
    EXPECT_EQ(page->editor()->GetRawInputString(), "0,0 -0,");
    press(*page, {KeyClear, 1, 2, 3, 4, 5, 6});
    // Six digits stay in one piece, with no grouping marks put between them.
    EXPECT_EQ(page->editor()->GetRawInputString(), "123456");
    press(*page, {KeyClear, 1, KeyNegative, 2});
    // A sign in the middle of a number is dropped: 1, minus, 2 gives "12".
    EXPECT_EQ(page->editor()->GetRawInputString(), "12");
}

TEST_F(CalculatorPageTest, SolverPolynomialPicturesAndGraph) {
    auto page = open<ZREquationSolverController>(ui::ScreenHeight::Phone480, 2);
    // The coefficients run from the highest power down, parted by spaces: 2x² - 3x + 1, with the
    // roots 1 and 0.5.
    press(*page, {2, KeySpace, KeyNegative, 3, KeySpace, 1, KeyEquals});
    EXPECT_GT(page->equationView()->m_bmHeight(), 60);  // three lines
    snapshot("solver_quadratic_480.png");
    // The graph page exists only for a solved polynomial, so it is checked before its button is
    // tapped.
    ASSERT_NE(page->graphHost(), nullptr);
    ASSERT_TRUE(host->tap(page->graphButton()));
    run(0.5);
    auto hostView = page->graphHost()->view();
    EXPECT_EQ(hostView->superview(), &window());
    CGraphic& g = page->graphHost()->graphView()->graph();
    ASSERT_EQ(g.FunctionCount(), 1);
    EXPECT_EQ(g.Function(0).red, 255);
    EXPECT_EQ(g.Function(0).green, 5);
    // The plot ends above the panel's button bar, not 50 points under it.
    EXPECT_LE(g.m_nRectY + g.m_nHeight, page->graphHost()->graphView()->bounds().height() - 50);
    snapshot("solver_graph_480.png");
    host->tap(ui::Point(160, 60));  // beside the plot
    run(0.5);
    EXPECT_EQ(hostView->superview(), nullptr);
    // The same view has to come back on the second opening, as hostView was fetched only once.
    ASSERT_TRUE(host->tap(page->graphButton()));
    run(0.5);
    EXPECT_EQ(hostView->superview(), &window());
    host->pressKey(ui::Key::Escape);
    run(0.5);
    EXPECT_EQ(hostView->superview(), nullptr);

    // Missing powers are typed as zeros. This is x⁴ - 5x² + 4, whose roots are 1, -1, 2 and -2.
    press(*page, {KeyClear, 1, KeySpace, 0, KeySpace, KeyNegative, 5, KeySpace, 0, KeySpace, 4, KeyEquals});
    EXPECT_NE(page->input().equation().find("1 0 -5 0 4"), std::string::npos);
    snapshot("solver_quartic_480.png");
}

TEST_F(CalculatorPageTest, SolverSystemRowsResultsAndAlert) {
    RecordingAlerts recording;
    auto page = open<ZREquationSolverController>(ui::ScreenHeight::Phone568, 2);
    press(*page, {KeySelectEquation});
    // The key switches from the single polynomial (type 0) to the system of equations (type 1),
    // which is typed into a table of rows.
    ASSERT_EQ(page->input().equationType(), 1);
    EXPECT_FALSE(page->table()->isHidden());
    // Each row holds three coefficients and then the right side, here 2x + y - z = 8. The solution
    // 2, 3, -1 fits: 4 + 3 + 1 = 8.
    press(*page, {2, KeySpace, 1, KeySpace, KeyNegative, 1, KeySpace, 8});
    page->onAddExpression();
    // The final minus, 1, 1 types the one number -11, as no space parts the digits.
    press(*page, {KeyNegative, 3, KeySpace, KeyNegative, 1, KeySpace, 2, KeySpace, KeyNegative, 1, 1});
    page->onAddExpression();
    press(*page, {KeyNegative, 2, KeySpace, 1, KeySpace, 2, KeySpace, KeyNegative, 3});
    EXPECT_EQ(page->rowPictures().size(), 3u);
    press(*page, {KeyEquals});
    ASSERT_TRUE(page->input().showsResults());
    EXPECT_EQ(page->input().results(),
              (std::vector<std::string>{"X_1=2=2", "X_2=3=3", "X_3=-1=-1"}));
    // The results form a second section below the rows.
    EXPECT_EQ(page->table()->numberOfSections(), 2);
    EXPECT_EQ(page->table()->numberOfRowsInSection(1), 2);  // two results share a line
    snapshot("solver_system_568.png");
    // The paper is drawn for the tall screen: ruled to its top, not stretched.
    auto paper = std::dynamic_pointer_cast<ui::ImageView>(page->view());
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->image().size().height, 568);

    // A fourth row: the row count no longer matches, an alert says so.
    page->onAddExpression();
    press(*page, {1, KeySpace, 1, KeySpace, 1, KeySpace, 1});
    press(*page, {KeyEquals});
    // Exactly one alert is visible, so solving the valid system before it has left none behind.
    ASSERT_EQ(recording.alerts->visible().size(), 1u);
    EXPECT_EQ(recording.alerts->visible()[0].title, "Warning");

    // Deleting every row leaves one empty row.
    while (page->input().rows().size() > 1) page->onDelete(*page->addButton());
    EXPECT_GE(page->input().rows().size(), 1u);
}

TEST_F(CalculatorPageTest, SolverTypeSurvivesARestart) {
    auto page = open<ZREquationSolverController>();
    press(*page, {KeySelectEquation});
    page->saveData();
    // The info file has a fixed size of 8 bytes and is the only thing saved here that the next
    // page can learn its type from.
    EXPECT_EQ(std::filesystem::file_size(ZREquationSolverController::infoPath()), 8u);
    page->view()->removeFromSuperview();
    page.reset();
    auto again = open<ZREquationSolverController>();
    EXPECT_EQ(again->input().equationType(), 1);
    EXPECT_EQ(again->input().focusedRow(), 0);
    // In system mode the container of the polynomial's picture is hidden, and a restored page must
    // do this without the key being pressed.
    EXPECT_TRUE(again->equationView()->superview()->isHidden());
}

}  // namespace
