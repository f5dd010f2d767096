// The four step pages on their own, in the headless window: what they read
// back, how Return and pasted line breaks behave, what the count page posts,
// the image list of step 2 and the parameter page's fields.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "editors/form_pages.h"
#include "keyboard/latex/latex_views.h"
#include "editors_test_support.h"
#include "foundation/run_loop.h"
#include "library/module_state.h"
#include "ui/alert_view.h"
#include "ui/window.h"

namespace {

// Puts one page at a time straight into the headless window, with no editor around it. The tests
// therefore play the editor's part themselves: they hand over the type pointer, call the page's
// delegate methods and post the notifications it listens to.
class FormPages : public EditorsTest {
protected:
    template <typename T>
    std::shared_ptr<T> page() {
        // The window gets the page as a subview because focus and typed keys only reach views
        // inside a window. The caller's pointer is for reading the page back.
        auto p = std::make_shared<T>(ui::Rect(0, 20, 320, 377));
        host->window().addSubview(p);
        return p;
    }
    // Null means that no view has the focus, which is how the tests see that Return ended the
    // editing.
    ui::Responder* first() { return host->window().firstResponder(); }
    // The question in front answered by its words, wherever its buttons
    // stand (the cancel, "No", is where Escape answers).
    void answer(bool yes) {
        // ASSERT_NE and FAIL leave only this helper, not the test that called it, so the checks
        // after a failed answer still run.
        ui::AlertView* alert = ui::AlertView::visibleAlert();
        ASSERT_NE(alert, nullptr);
        for (int i = 0; i < alert->numberOfButtons(); ++i) {
            std::string title = alert->buttonTitleAtIndex(i);
            // Titles are compared in lower case, so "YES" and "Yes" both match. The cast to
            // unsigned char is needed because tolower is undefined for negative values.
            for (char& c : title) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (title == (yes ? "yes" : "no")) {
                alert->pressButtonAtIndex(i);
                settle();
                return;
            }
        }
        FAIL() << "no " << (yes ? "Yes" : "No") << " button";
    }
};

// ---- Step 1 ----

TEST_F(FormPages, Step1TrimsItsTextsAndMapsTheTypes) {
    auto p = page<Form1>();
    std::int32_t type = 1;
    // The page keeps this pointer to the type rather than a copy, so the test can watch what the
    // page writes through it.
    p->setM_ref_nFormulaType(&type);
    FORM1_INFO info;
    p->getFormInfo(info);
    EXPECT_EQ(info.m_strName, "");
    EXPECT_EQ(info.m_nType, 1);
    // Spaces and tabs go from both ends only; the two spaces inside "Ohm's  law" stay.
    p->setFormInfo(FORM1_INFO{" \t Ohm's  law \t", "\tV = I R ", 0});
    p->getFormInfo(info);
    EXPECT_EQ(info.m_strName, "Ohm's  law");
    EXPECT_EQ(info.m_strDescription, "V = I R");
    EXPECT_EQ(info.m_nType, 0);
    // Segments don't follow the type numbers: type 0 sits at segment 1 and type 3 at segment 2.
    EXPECT_EQ(p->m_pSegCtrl()->selectedSegmentIndex(), 1);
    // A cheat sheet shows as itself; a category leaves the choice alone.
    p->setFormInfo(FORM1_INFO{"", "", 3});
    EXPECT_EQ(p->m_pSegCtrl()->selectedSegmentIndex(), 2);
    p->setFormInfo(FORM1_INFO{"", "", 2});
    EXPECT_EQ(p->m_pSegCtrl()->selectedSegmentIndex(), 2);
    // Type 2 has no segment of its own, so the page still reads back 3 from the segment left
    // selected by the step before.
    p->getFormInfo(info);
    EXPECT_EQ(info.m_nType, 3);
    EXPECT_EQ(type, 1);  // showing writes nothing through the pointer
    p->m_pSegCtrl()->setSelectedSegmentIndex(1);
    // The handler is called by hand after the segment is set from code. It is the step that writes
    // through the pointer, turning segment 1 into type 0.
    p->segmentCtrlChanged();
    EXPECT_EQ(type, 0);
}

TEST_F(FormPages, Step1ReturnMovesOnAndNeverInsertsALineBreak) {
    auto p = page<Form1>();
    typeInto(*p->m_pEditFormulaName(), "Speed");
    // Nothing moves while the name is typed.
    EXPECT_EQ(p->m_pEditFormulaName()->frame().size.height, 34);
    EXPECT_EQ(p->viewWithTag(Form1::kTypeLabelTag)->frame().y(), 228);
    pressReturn();
    EXPECT_EQ(p->m_pEditFormulaName()->text(), "Speed");
    EXPECT_EQ(first(), p->m_pEditDescription());
    // Height and label position are checked again after Return, because a line break slipping into
    // the name could make the field grow and push the type label down.
    EXPECT_EQ(p->m_pEditFormulaName()->frame().size.height, 34);
    EXPECT_EQ(p->viewWithTag(Form1::kTypeLabelTag)->frame().y(), 228);
    host->typeText("rate");
    pressReturn();
    EXPECT_EQ(p->m_pEditDescription()->text(), "rate");
    EXPECT_EQ(first(), nullptr);
    // A pasted text with a line break is refused whole.
    EXPECT_FALSE(p->shouldChangeTextInRange(*p->m_pEditDescription(), {4, 0}, " of\nmotion"));
}

// ---- Step 3 ----

TEST_F(FormPages, Step3PostsTheCountsItAccepts) {
    auto p = page<Form3>();
    std::int32_t type = 1;
    p->setM_ref_nFormulaType(&type);
    std::vector<std::pair<std::string, std::int64_t>> posted;
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Each mode posts under its own name, so both are observed into one list and tagged. The
    // default of -1 makes a post without a count differ from every accepted count.
    auto a = center.addObserver(this, kNotifyUpdatePages,
                                [&](const foundation::Notification& n) { posted.emplace_back("create", n.userInfo.getInt(kPageCountKey, -1)); });
    auto b = center.addObserver(this, kNotifyUpdatePagesEdit,
                                [&](const foundation::Notification& n) { posted.emplace_back("edit", n.userInfo.getInt(kPageCountKey, -1)); });
    // The limit of 26 is tried from both sides with 26 and 27. Leading zeros are dropped, so "007"
    // posts 7, and an empty field counts as 0. The twenty-digit text is larger than a 64-bit
    // integer can hold and must end in the alert, not wrap round to some accepted number.
    const struct {
        const char* text;
        int type;
        WizardViewMode mode;
        std::int64_t count;  // -1: an alert and nothing posted
    } cases[] = {
        {"26", 1, WizardViewMode::Create, 26}, {"27", 1, WizardViewMode::Create, -1},
        {"007", 1, WizardViewMode::Create, 7}, {"", 1, WizardViewMode::Create, 0},
        // A theory's or a cheat sheet's count is posted as shown too: the
        // pages follow it, and Done says when such an item may not have it.
        {"99999999999999999999", 1, WizardViewMode::Create, -1}, {"5", 0, WizardViewMode::Create, 5},
        {"5", 3, WizardViewMode::Edit, 5},     {"3", 1, WizardViewMode::Edit, 3},
    };
    for (const auto& c : cases) {
        posted.clear();
        // The page sees each case's type through the pointer set above, so one page serves all the
        // cases.
        type = c.type;
        p->setM_nViewMode(c.mode);
        p->m_pEditNumberParameter()->setText(c.text);
        p->onDone();
        ui::AlertView* alert = ui::AlertView::visibleAlert();
        if (c.count < 0) {
            EXPECT_TRUE(posted.empty()) << c.text;
            ASSERT_NE(alert, nullptr) << c.text;
            EXPECT_EQ(alert->message(), "Out of range of parameters.\nAccept numbers 0..26 only.");
            // The alert has to go before the next case, which may expect that none is showing.
            alert->dismissWithClickedButtonIndex(0, false);
            continue;
        }
        EXPECT_EQ(alert, nullptr) << c.text;
        ASSERT_EQ(posted.size(), 1u) << c.text;
        EXPECT_EQ(posted[0].first, c.mode == WizardViewMode::Create ? "create" : "edit") << c.text;
        EXPECT_EQ(posted[0].second, c.count) << c.text;
    }
}

TEST_F(FormPages, Step3TakesDigitsTypedOrPasted) {
    auto p = page<Form3>();
    ui::TextField& field = *p->m_pEditNumberParameter();
    for (const char* refused : {"a", "-", " ", "1 2", "2a"}) EXPECT_FALSE(p->shouldChangeCharactersInRange(field, {0, 0}, refused)) << refused;
    EXPECT_TRUE(p->shouldChangeCharactersInRange(field, {0, 0}, "7"));
    EXPECT_TRUE(p->shouldChangeCharactersInRange(field, {0, 0}, "27")) << "a paste of digits goes in as typed";
    // An empty replacement is a deletion, so it must pass although it contains no digit.
    EXPECT_TRUE(p->shouldChangeCharactersInRange(field, {0, 1}, ""));
    p->setFormInfo(FORM3_INFO{-4});
    EXPECT_EQ(field.text(), "-4");
    // Reading back applies no range: 40 is returned as it stands. The limit of 26 belongs to
    // onDone, which is where the test above meets the alert.
    field.setText("40");
    FORM3_INFO info;
    p->getFormInfo(info);
    EXPECT_EQ(info.m_nParamCount, 40);
}

// ---- Step 2 ----

TEST_F(FormPages, Step2AddsImagesThroughThePickerOfItsMode) {
    auto p = page<Form2>();
    int opened = 0;
    auto o = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kNotifyOpenImagePicker, [&](const foundation::Notification&) { ++opened; });
    // The add row asks for the picker 0.3 s after the tap.
    ui::TableView* list = p->m_pTableView();
    // A tap is played in three parts: the row is selected, the delegate is told, and the selection
    // notification is posted by hand.
    list->selectRowAtIndexPath(ui::IndexPath::forRow(0, 0), false, ui::TableViewScrollPosition::None);
    p->didSelectRowAtIndexPath(*list, ui::IndexPath::forRow(0, 0));
    foundation::NotificationCenter::defaultCenter().post(ui::UITableViewSelectionDidChangeNotification, list);
    // The two advances stop at 0.29 s and 0.31 s, one on each side of the 0.3 s delay, so a picker
    // opening too early fails as well as one that never opens.
    host->advance(0.29);
    EXPECT_EQ(opened, 0);
    host->advance(0.02);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(imagePicker->m_bOpenInCreateMode());
    // Only a page of the picker's mode takes the picture.
    formulaModuleState().m_strPickedImageName = "one.png";
    // The page is still in create mode, so the edit notification must leave its list empty even
    // though a picked name is waiting in the module's state.
    foundation::NotificationCenter::defaultCenter().post(kNotifyCloseImagePickerEdit);
    EXPECT_TRUE(p->m_arrIllustratedImage().empty());
    foundation::NotificationCenter::defaultCenter().post(kNotifyCloseImagePicker);
    EXPECT_EQ(p->m_arrIllustratedImage(), (std::vector<std::string>{"one.png"}));
    // The height is 41 for the add row plus 40 for each image: 81 with one, 121 with two. The
    // scroll offset grows by the same 40, from 6 to 46, once the animation has ended.
    EXPECT_EQ(list->frame().size.height, 81);
    host->finishAnimations();
    EXPECT_EQ(p->contentOffset(), ui::Point(0, 6));
    formulaModuleState().m_strPickedImageName = "two.png";
    foundation::NotificationCenter::defaultCenter().post(kNotifyCloseImagePicker);
    EXPECT_EQ(list->frame().size.height, 121);
    host->finishAnimations();
    EXPECT_EQ(p->contentOffset(), ui::Point(0, 46));
    p->setM_nViewMode(WizardViewMode::Edit);
    // The same notification that added two images is now ignored, because the page has moved to
    // edit mode.
    foundation::NotificationCenter::defaultCenter().post(kNotifyCloseImagePicker);
    EXPECT_EQ(p->m_arrIllustratedImage().size(), 2u);
}

TEST_F(FormPages, Step2DeletesAnImageOnlyOnYes) {
    auto p = page<Form2>();
    p->setFormInfo(FORM2_INFO{"x", {"a.png", "b.png", "c.png"}});
    // Three images and the add row make four rows.
    EXPECT_EQ(p->m_pTableView()->numberOfRowsInSection(0), 4);
    // The saved pictures show below "Tap here", and the page scrolls to the
    // last of them.
    EXPECT_EQ(p->m_pTableView()->frame().size.height, 41 + 3 * 40);
    EXPECT_GE(p->contentSize().height, p->m_pTableView()->frame().maxY());
    // The index counts images and not table rows, so 1 means "b.png". The call only raises the
    // question; the list changes when Yes is pressed.
    p->onDelete(1);
    answer(false);
    EXPECT_EQ(p->m_arrIllustratedImage().size(), 3u);
    p->onDelete(1);
    answer(true);
    EXPECT_EQ(p->m_arrIllustratedImage(), (std::vector<std::string>{"a.png", "c.png"}));
    EXPECT_EQ(p->m_pTableView()->frame().size.height, 41 + 2 * 40);
    // An index past the end still asks, and Yes then removes nothing from the two images left.
    p->onDelete(7);
    answer(true);
    EXPECT_EQ(p->m_arrIllustratedImage().size(), 2u);
}

TEST_F(FormPages, Step2PreviewsWhatItCanTypesetAndTrims) {
    auto p = page<Form2>();
    FORM2_INFO info;
    p->getFormInfo(info);
    EXPECT_EQ(info.m_strMime, "");
    // With no text the preview falls back to the example, but the example is never read back as
    // the user's own text.
    EXPECT_EQ(p->previewText(), Form2::kExampleTex);
    typeInto(*p->m_pTxtView(), "  v = \\frac{d}{t} ");
    // The preview shows the text exactly as typed. Trimming happens only when the form is read,
    // and the field itself keeps its spaces.
    EXPECT_EQ(p->previewText(), "  v = \\frac{d}{t} ");
    EXPECT_GT(p->m_pMimeView()->m_bmWidth(), 0);
    p->getFormInfo(info);
    EXPECT_EQ(info.m_strMime, "v = \\frac{d}{t}");
    pressReturn();
    EXPECT_EQ(first(), nullptr);
    // Return ended the editing without adding a line break to the text.
    EXPECT_EQ(p->m_pTxtView()->text(), "  v = \\frac{d}{t} ");
    // A text the renderer's buffer cannot hold shows no preview.
    p->setFormInfo(FORM2_INFO{std::string(9000, 'x'), {}});
    EXPECT_EQ(p->previewText(), "");
}

// ---- Step 4 ----

TEST_F(FormPages, Step4SplitsNameAndDescriptionAtTheFirstSpacedDash) {
    // Only a dash with spaces round it splits, so "x-ray" stays whole and "a-" has no description.
    // The first such dash wins: "a - b - c" gives "a" and "b - c". Both halves are trimmed
    // afterwards.
    const struct {
        const char* text;
        const char* name;
        const char* description;
    } cases[] = {
        {"Speed - rate of motion", "Speed", "rate of motion"},
        {"x-ray - d", "x-ray", "d"},
        {"a - b - c", "a", "b - c"},
        {"Speed", "Speed", ""},
        {"a-", "a-", ""},
        {"  v  -  speed  ", "v", "speed"},
    };
    for (const auto& c : cases) {
        std::string name, description;
        SplitNameAndDescription(c.text, name, description);
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_EQ(description, c.description) << c.text;
    }
    auto p = page<Form4>();
    // A name with a dash of its own survives the round trip: the page joins the two texts as
    // "x-ray - d" and splits them again at the spaced dash.
    p->setFormInfo(FORM4_INFO{"x-ray", "d", "x", "m", true, "y*2"});
    EXPECT_EQ(p->m_pEditName_Description()->text(), "x-ray - d");
    FORM4_INFO info;
    p->getFormInfo(info);
    EXPECT_EQ(info.m_strName, "x-ray");
    EXPECT_EQ(info.m_strDescription, "d");
}

TEST_F(FormPages, Step4KeepsOneLetterAsAlias) {
    const struct {
        const char* typed;
        // A call drops at most the last character, which is why "abc" keeps "ab". Filtering after
        // each key still holds the field to one letter. "é" takes two bytes in UTF-8 and must go
        // whole, leaving no stray byte behind "a".
        const char* kept;
    } cases[] = {{"a", "a"}, {"ab", "a"}, {"1", ""}, {"Q", "Q"}, {"é", ""}, {"aé", "a"}, {"abc", "ab"}};
    for (const auto& c : cases) EXPECT_EQ(FilterAliasText(c.typed), c.kept) << c.typed;
    auto p = page<Form4>();
    // The keys arrive one by one: "b" is dropped as a second letter and "7" as a digit, so "a"
    // stays.
    typeInto(*p->m_pEditAlias(), "a");
    host->typeText("b");
    host->typeText("7");
    EXPECT_EQ(p->m_pEditAlias()->text(), "a");
}

TEST_F(FormPages, Step4SwitchHidesTheFormulaAndReturnChainsTheFields) {
    auto p = page<Form4>();
    // Parameter ids count from zero and the title from one, so id 4 shows as "Parameter 5".
    p->setParameterId(4);
    EXPECT_EQ(static_cast<ui::Label*>(p->viewWithTag(Form4::kTitleTag))->text(), "Step 4 : Parameter 5");
    typeInto(*p->m_pEditName_Description(), "v - speed");
    pressReturn();
    EXPECT_EQ(first(), p->m_pEditUnit());
    host->typeText("m/s");
    // The preview follows the unit while it is being typed, before Return moves on.
    EXPECT_EQ(p->previewText(), "m/s");
    pressReturn();
    EXPECT_EQ(first(), p->m_pEditAlias());
    host->typeText("v");
    pressReturn();
    EXPECT_EQ(first(), p->m_pCalcFormulaTxtView());
    host->typeText("d/t");
    pressReturn();  // the first Return after the editing began ends nothing
    EXPECT_EQ(first(), p->m_pCalcFormulaTxtView());
    // The second Return ends the editing, and neither of the two leaves a line break in the
    // formula.
    pressReturn();
    EXPECT_EQ(first(), nullptr);
    EXPECT_EQ(p->m_pCalcFormulaTxtView()->text(), "d/t");
    FORM4_INFO info;
    p->getFormInfo(info);
    EXPECT_EQ(info.m_strName, "v");
    EXPECT_EQ(info.m_strDescription, "speed");
    EXPECT_EQ(info.m_strUnit, "m/s");
    EXPECT_EQ(info.m_strAlias, "v");
    EXPECT_TRUE(info.m_bCalculable);
    EXPECT_EQ(info.m_strFormula, "d/t");
    p->m_pSwitchCalculable()->setOn(false);
    // Setting the switch from code is followed by a direct call of its handler, which hides the
    // formula's views.
    p->toggleCalculable();
    for (int tag : {12345, 12346, 12347, 12348}) EXPECT_TRUE(p->viewWithTag(tag)->isHidden()) << tag;
    p->getFormInfo(info);
    EXPECT_FALSE(info.m_bCalculable);
    // While the switch is off the form reads an empty formula, but the hidden text view keeps its
    // text. That is why "d/t" is back at the end when the switch is turned on again.
    EXPECT_EQ(info.m_strFormula, "");
    // With the switch off Return in the alias only ends the editing.
    typeInto(*p->m_pEditAlias(), "");
    pressReturn();
    EXPECT_EQ(first(), nullptr);
    p->m_pSwitchCalculable()->setOn(true);
    p->toggleCalculable();
    EXPECT_EQ(p->m_pCalcFormulaTxtView()->text(), "d/t");
}

}  // namespace
