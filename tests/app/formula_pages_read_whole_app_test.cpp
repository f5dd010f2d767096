// The formula pages read whole, English and German, on the 480 and 568
// point screens: the detail page's box heading is the language's word; the
// new formula's steps show their example, their page dots and a long name
// whole at rest; the picture list hides the page under it; the calculate
// page's rows come back into sight once the keyboard is put away. What the
// screen shows is read from the drawn frame, the labels' drawn lines and
// the dump; the expected words are the language tables' own, written here
// by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app_test_support.h"
#include "drawn_checks.h"
#include "editors/form_pages.h"
#include "editors/input_widgets.h"
#include "editors/new_formula_view_controller.h"
#include "foundation/file_system.h"
#include "keyboard/key_codes.h"
#include "keyboard/latex/latex_views.h"
#include "screens/detail_view.h"
#include "screens/formula_controller.h"
#include "screens/formula_view_controller.h"
#include "ui/label.h"
#include "ui/page_control.h"
#include "ui/scroll_view.h"
#include "ui/table_view.h"
#include "ui/text_view.h"

namespace {

using PagesVariant = std::tuple<const char*, ui::ScreenHeight>;

class FormulaPagesReadWholeAppTest : public FormulaListAppTest, public ::testing::WithParamInterface<PagesVariant> {
protected:
    void SetUp() override {
        FormulaListAppTest::SetUp();
        screen = std::get<1>(GetParam());
        chooseLanguageBeforeLaunch(std::get<0>(GetParam()));
    }
    bool german() const { return std::string(std::get<0>(GetParam())) == "German"; }
    bool tall() const { return std::get<1>(GetParam()) == ui::ScreenHeight::Phone568; }
    // The words of the chosen language.
    std::string say(const char* english, const char* germanText) const { return german() ? germanText : english; }
    void start() {
        launch();
        showPage();
    }
    static ui::Rect inWindow(const ui::View& view) { return view.convertRect(view.bounds(), nullptr); }
    // Types `text` into the focused box, one key event a character.
    void typeByKeys(const std::string& text) {
        for (char c : text) host->typeText(std::string(1, c));
    }
    // The wizard at step 4 with `count` parameters typed on step 3.
    NewFormulaViewController* wizardWithParameters(const std::string& count) {
        NewFormulaViewController* wizard = openNewFormulaWizard();
        if (!wizard) return nullptr;
        showWizardPage(*wizard, 2);
        EXPECT_TRUE(host->tap(wizard->m_pForm3()->m_pEditNumberParameter()));
        typeByKeys(count);
        host->pressKey(ui::Key::Return);
        calm();
        showWizardPage(*wizard, 3);
        host->snapshot();  // laid out as the frame the user sees
        return wizard;
    }
};

std::string pagesVariantName(const ::testing::TestParamInfo<PagesVariant>& info) {
    return std::string(std::get<0>(info.param)) + (std::get<1>(info.param) == ui::ScreenHeight::Phone480 ? "480" : "568");
}

}  // namespace

// Fault: a German detail page headed its formula box "Formula:" under
// "Beschreibung:": the heading was written into the box's TeX in English.
TEST_P(FormulaPagesReadWholeAppTest, TheDetailPagesBoxHeadingReadsInTheChosenLanguage) {
    start();
    ZRFormulaController& formula = openFormulaFoundBy("Heron");
    calm();
    ASSERT_TRUE(tapLabelled("Details")) << dumpText();
    calm();
    ASSERT_NE(formula.detailView(), nullptr);
    std::string box;
    std::function<void(ui::View&)> walk = [&](ui::View& v) {
        if (auto* tex = dynamic_cast<MIMEView*>(&v); tex && tex->accessibilityValue().find("\\fbox") != std::string::npos)
            box = tex->accessibilityValue();
        for (const auto& sub : v.subviews()) walk(*sub);
    };
    walk(*formula.detailView());
    ASSERT_FALSE(box.empty()) << dumpText();
    EXPECT_EQ(box.rfind("\\text{" + say("Formula:", "Formel:"), 0), 0u) << box;
    if (german()) {
        EXPECT_EQ(box.find("Formula:"), std::string::npos) << box;
    }
}

// Fault: step 4's example ("Ex: All parameters in the formula is in
// alias: …") began 11 points above the page's foot, its first line cut
// through its letters, and on the 568 screen the page stopped 377 points
// down with the room above the dots left empty. Mended later: on the 480
// screen the example lay wholly below the page's foot, where the user never
// saw it. At rest the page reaches the dots, and the example shows whole on
// both screens: the full example where the page has room for it (the 568
// screen), else its short form (the 480 screen).
TEST_P(FormulaPagesReadWholeAppTest, StepFoursExampleShowsWholeAtRest) {
    start();
    NewFormulaViewController* wizard = wizardWithParameters("1");
    ASSERT_NE(wizard, nullptr);
    Form4* step = wizard->parameterPage(0);
    ASSERT_NE(step, nullptr);
    auto* example = dynamic_cast<ui::Label*>(step->viewWithTag(Form4::kExampleTag));
    ASSERT_NE(example, nullptr);
    ASSERT_EQ(example->text().rfind(say("Ex: ", "Bsp.: "), 0), 0u) << example->text();
    EXPECT_EQ(tour::LinesShort(*example), "");
    const ui::Rect page = inWindow(*step);
    const ui::Rect dots = inWindow(*wizard->m_pPageCtrl());
    EXPECT_LE(page.maxY(), dots.minY() + 0.5) << "the page runs under its dots";
    EXPECT_GE(page.maxY(), dots.minY() - 0.5) << "room left empty above the dots: " << dots.minY() - page.maxY();
    const ui::Rect text = inWindow(*example);
    const bool whole = text.minY() >= page.minY() - 0.5 && text.maxY() <= page.maxY() + 0.5;
    EXPECT_TRUE(whole) << "the example " << text.minY() << "-" << text.maxY() << " on a page ending at " << page.maxY();
    // The tall screen shows the example in full, the short one its one line.
    EXPECT_EQ(example->text().find('\n') != std::string::npos, tall()) << example->text();
    writeSnapshotFile(std::string("wizard-step4-") + (german() ? "German" : "English") + (tall() ? "-568" : "-480") + ".png");
    // Dragged to its end the page shows it whole.
    step->setContentOffset({0, std::max(0.0, step->contentSize().height - step->bounds().height())}, false);
    calm();
    const ui::Rect shown = inWindow(*step), dragged = inWindow(*example);
    EXPECT_GE(dragged.minY(), shown.minY() - 0.5);
    EXPECT_LE(dragged.maxY(), shown.maxY() + 0.5);
}

// Fault: 26 parameters made 29 page dots 7 points apart with 9-point gaps,
// 455 points on a 320-point screen: they ran off both edges. Every dot lies
// on the screen, apart from its neighbours, and the current one is drawn.
TEST_P(FormulaPagesReadWholeAppTest, TwentySixParametersKeepEveryPageDotOnScreen) {
    start();
    NewFormulaViewController* wizard = wizardWithParameters("26");
    ASSERT_NE(wizard, nullptr);
    ui::PageControl& dots = *wizard->m_pPageCtrl();
    ASSERT_EQ(dots.numberOfPages(), 29);  // three steps and one page per parameter
    const ui::Rect window = host->window().bounds();
    double lastRight = -1e9;
    for (int page = 0; page < dots.numberOfPages(); ++page) {
        const ui::Rect dot = dots.convertRect(dots.dotRect(page), nullptr);
        EXPECT_GE(dot.minX(), window.minX()) << "dot " << page;
        EXPECT_LE(dot.maxX(), window.maxX()) << "dot " << page;
        EXPECT_GE(dot.width(), 3) << "dot " << page;
        EXPECT_GT(dot.minX(), lastRight) << "dot " << page << " runs into the one before";
        lastRight = dot.maxX();
    }
    // The current dot (step 4, the fourth page) is drawn bright: its middle
    // pixel is near white.
    const gfx::Image frame = host->snapshot();
    const ui::Rect current = dots.convertRect(dots.dotRect(3), nullptr);
    const std::uint32_t p = frame.pixel(static_cast<int>(current.midX() * scale), static_cast<int>(current.midY() * scale));
    EXPECT_GE(std::min({(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu}), 0xE0u) << std::hex << p;
}

// Fault: a name of two lines showed only its first once the box was left:
// the box went back to 34 points, its second line cut. At rest the box is as
// tall as the name's lines, and what follows moves down with it.
TEST_P(FormulaPagesReadWholeAppTest, ALongNameShowsAllItsLinesOnceTheBoxIsLeft) {
    start();
    NewFormulaViewController* wizard = openNewFormulaWizard();
    ASSERT_NE(wizard, nullptr);
    ui::TextView& name = *wizard->m_pForm1()->m_pEditFormulaName();
    ASSERT_TRUE(host->tap(&name));
    const std::string longName = "Mechanics/Rotation/Moment of inertia of a thin rod about one of its ends";
    typeByKeys(longName);
    host->pressKey(ui::Key::Escape);  // leaves the box, the text kept
    calm();
    ASSERT_FALSE(name.isFirstResponder());
    ASSERT_EQ(name.text(), longName);
    host->snapshot();
    // The caret's line is the name's last (the caret stays at its end).
    const ui::Rect last = name.caretRect();
    ASSERT_GT(last.minY(), 0) << "the name takes one line: no second line to cut";
    EXPECT_EQ(name.contentOffset().y, 0);
    EXPECT_LE(last.maxY(), name.bounds().height()) << "the last line ends at " << last.maxY() << " in a box of "
                                                    << name.bounds().height();
    // The description's heading follows under the box.
    auto* heading = dynamic_cast<ui::Label*>(wizard->m_pForm1()->viewWithTag(Form1::kDescriptionLabelTag));
    ASSERT_NE(heading, nullptr);
    EXPECT_GE(heading->frame().minY(), name.frame().maxY());
    EXPECT_GE(wizard->m_pForm1()->m_pEditDescription()->frame().minY(), heading->frame().maxY());
    // A short name goes back to one line.
    ASSERT_TRUE(host->tap(&name));
    host->pressKey(ui::Key::SelectAll);
    host->pressKey(ui::Key::Backspace);
    typeByKeys("Rod");
    host->pressKey(ui::Key::Escape);
    calm();
    EXPECT_EQ(name.bounds().height(), 34);
}

// Fault: the list of pictures to add lay at 80 % opacity over step 2, so
// "Preview" ("Vorschau") showed through its rows. The list hides the page
// under it: what shows inside it is the same with the page's words gone.
TEST_P(FormulaPagesReadWholeAppTest, ThePictureListHidesThePageUnderIt) {
    foundation::TemporaryFolder pictures("zorvex-pictures");
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) {
        FILE* f = std::fopen((std::filesystem::path(pictures.str()) / name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    setenv("XDG_PICTURES_DIR", pictures.str().c_str(), 1);
    start();
    NewFormulaViewController* wizard = openNewFormulaWizard();
    ASSERT_NE(wizard, nullptr);
    showWizardPage(*wizard, 1);
    ASSERT_TRUE(tapLabelled(say("Tap here to add a new image", "Neues Bild hinzuf\u00FCgen"))) << dumpText();
    host->advance(0.5);
    calm();
    unsetenv("XDG_PICTURES_DIR");
    auto* list = dynamic_cast<UIxPickerView*>(findShownView(host->window(), [](ui::View& v) {
        return dynamic_cast<UIxPickerView*>(&v) != nullptr;
    }));
    ASSERT_NE(list, nullptr) << dumpText();
    ui::View* preview = viewLabelled(say("Preview", "Vorschau"));
    ASSERT_NE(preview, nullptr);
    const ui::Rect area = inWindow(*list);
    ASSERT_TRUE(inWindow(*preview).intersects(area)) << "the list does not lie on the preview's heading";
    const gfx::Image with = host->snapshot();
    wizard->m_pForm2()->setHidden(true);
    const gfx::Image without = host->snapshot();
    wizard->m_pForm2()->setHidden(false);
    // Inside the rounded ends of its plate.
    int differ = 0;
    for (int y = static_cast<int>((area.minY() + 8) * scale); y < static_cast<int>((area.maxY() - 8) * scale); ++y)
        for (int x = static_cast<int>((area.minX() + 8) * scale); x < static_cast<int>((area.maxX() - 8) * scale); ++x)
            differ += with.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differ, 0) << "pixels of the page show through the list";
}

// Fault: a calculation scrolled the result's row to the top of the short
// list above the keyboard; once the keyboard was put away the list grew but
// kept its offset, the first rows above its top and empty room below.
// Heron's formula, sides 3, 4 and 5: the area is 6 (by hand: s = 6,
// sqrt(6 * 3 * 2 * 1) = 6).
TEST_P(FormulaPagesReadWholeAppTest, TheRowsComeBackIntoSightWhenTheKeyboardIsPutAway) {
    start();
    ZRFormulaController& formula = openFormulaFoundBy("Heron");
    calm();
    ui::TableView& rows = *formula.tableView();
    for (int r = 0; r < 3; ++r) {
        tapTableRow(rows, r);
        typeByKeys(std::to_string(3 + r));
    }
    host->pressKey(ui::Key::Return);
    calm();
    tapKeyCode(formula.keyboard(), KeyCode::KeyFormulaHideKeyboard, 0.5);
    calm();
    host->snapshot();
    const int count = rows.numberOfRowsInSection(0);
    // The sides, then the area the formula solves for.
    std::vector<std::string> shown;
    for (int r = 0; r < count; ++r) {
        std::string value;
        formula.rowViews(r).m_pLEDView->OutputParsedString(value);
        shown.push_back(value);
    }
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(std::stod(shown[count - 1]), 6) << shown[count - 1];
    const ui::Rect list = inWindow(rows);
    ASSERT_GE(list.height(), rows.contentSize().height) << "the rows do not all fit: nothing to check";
    for (int r = 0; r < count; ++r) {
        const ui::Rect row = rows.convertRect(rows.rectForRowAtIndexPath(ui::IndexPath::forRow(r, 0)), nullptr);
        EXPECT_GE(row.minY(), list.minY() - 0.5) << "row " << r << " above the list's top";
        EXPECT_LE(row.maxY(), list.maxY() + 0.5) << "row " << r;
    }
    EXPECT_EQ(rows.contentOffset().y, 0);
}

INSTANTIATE_TEST_SUITE_P(Variants, FormulaPagesReadWholeAppTest,
                         ::testing::Combine(::testing::Values("English", "German"),
                                            ::testing::Values(ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568)),
                         pagesVariantName);
