// The context help (its pages, which page loads when, the tutorial switch),
// the drop-down widgets and the image picker's files.
#include <gtest/gtest.h>

#include "ui/alert_view.h"

#include <filesystem>
#include <regex>

#include "editors/context_help.h"
#include "editors/form_pages.h"
#include "editors/input_widgets.h"
#include "editors_test_support.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/run_loop.h"
#include "formula_screens_test_support.h"
#include "library/module_state.h"
#include "services/web_view.h"
#include "tex/tex.h"
#include "ui/navigation_controller.h"

namespace {

namespace fs = std::filesystem;
using HelpAndWidgets = EditorsTest;

// Pulls each example out of the shipped help pages, English and German, and typesets it, so a typo
// in a page's TeX fails here with the page and the example named.
TEST_F(HelpAndWidgets, EveryHelpPageExistsAndItsTeXTypesets) {
    int examples = 0;
    for (const std::string page : {"Step1_Help.htm", "Step2_Help.htm", "Step3_Help.htm", "Step4_Help.htm",
                                   "source_mimetextutorial.htm", "de/Step1_Help.htm", "de/Step2_Help.htm",
                                   "de/Step3_Help.htm", "de/Step4_Help.htm", "de/source_mimetextutorial.htm"}) {
        const std::string text = FileBytes(foundation::resourcePath() + "/Help/" + page);
        ASSERT_FALSE(text.empty()) << page;
        EXPECT_NE(text.find("quickhelp.css"), std::string::npos) << page;
        // Matches only code elements whose text holds no "<", so an example with nested markup
        // would be skipped without a failure. Static, so the pattern is compiled once for all
        // pages.
        static const std::regex code("<code>([^<]*)</code>");
        for (std::sregex_iterator it(text.begin(), text.end(), code), end; it != end; ++it) {
            const std::string tex = (*it)[1];
            int width = 0, height = 0;
            TexRaster* raster = nullptr;
            // The raster is handed over through the last argument and is the caller's to free; it
            // starts as null so that a failed call leaves nothing to release.
            EXPECT_EQ(RasterizeLatex(tex.c_str(), nullptr, &width, &height, &raster), kTexOk) << page << ": " << tex;
            if (raster) FreeRaster(raster);
            ++examples;
        }
    }
    // Guards the loop itself: if the pattern stopped matching the pages, no example would be
    // checked and the test would otherwise still pass.
    EXPECT_GT(examples, 20);
    // Steps count from 0 while the page files count from 1, so 2 gives Step3_Help.htm. 4 lies past
    // the four step pages and gives the tutorial.
    EXPECT_EQ(ContextHelpPage(4), "Help/source_mimetextutorial.htm");
    formulaModuleState().m_nWizardStep = 2;
    EXPECT_EQ(ContextHelpPage(2), "Help/Step3_Help.htm");
}

TEST_F(HelpAndWidgets, TheStepPageLoadsLateOnStepOneAndAtOnceOnStepThree) {
    // Step 0 must wait before loading and step 2 must not; both must show their own page in the
    // end.
    for (int step : {0, 2}) {
        formulaModuleState().m_nWizardStep = step;
        auto help = std::make_shared<ContextHelpViewController>();
        auto nav = std::make_shared<ui::NavigationController>(help);
        host->window().addSubview(nav->view());
        // The navigation view is put straight into the window, so the test drives the appearance
        // calls itself, in the order begin, then end.
        nav->beginAppearanceTransition(true, false);
        nav->endAppearanceTransition();
        // 0.01 seconds is short enough to fall before the delayed load of step 0. The further 0.5
        // seconds below carry the clock past it.
        host->advance(0.01);
        const std::string page = "Step" + std::to_string(step + 1) + "_Help.htm";
        services::WebView* web = help->helpView()->_webView();
        if (step == 0) EXPECT_EQ(web->url(), "") << "nothing before the delay";
        else EXPECT_NE(web->url().find(page), std::string::npos) << web->url();
        host->advance(0.5);
        EXPECT_NE(web->url().find(page), std::string::npos) << web->url();
        // The tutorial stays chosen from one display to the next.
        help->segmentedControl()->setSelectedSegmentIndex(1);
        // The test calls the action itself after setting the index, as a user's tap on the segment
        // would.
        help->segmentAction();
        EXPECT_NE(web->url().find("source_mimetextutorial.htm"), std::string::npos);
        // A second appearance of the same controller must not bring the step page back over the
        // chosen tutorial.
        help->viewDidAppear(false);
        EXPECT_NE(web->url().find("source_mimetextutorial.htm"), std::string::npos);
        nav->view()->removeFromSuperview();
    }
}

TEST_F(HelpAndWidgets, PickerHeightsFollowItemsAndItemHeight) {
    UIxPickerView none(ui::Rect(0, 0, 200, 0), std::nullopt);
    // The height of 0 passed in is replaced by a computed one: with no items, 20 points remain.
    EXPECT_EQ(none.frame().size.height, 20);
    UIxPickerView seven(ui::Rect(0, 0, 200, 0), std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"});
    // Seven items give a table of 150 points plus the same 20 around it, 170 in all.
    EXPECT_EQ(seven.frame().size.height, 170);
    EXPECT_EQ(seven.tableItems()->frame().size.height, 150);
    UIxPickerView three(ui::Rect(0, 0, 200, 0), std::vector<std::string>{"a", "b", "c"});
    // Changing the item height must resize the picker at once: 3 rows * 40 = 120, plus 20 gives
    // 140.
    three.setItemHeight(40);
    EXPECT_EQ(three.frame().size.height, 140);
    EXPECT_EQ(three.tableItems()->rowHeight(), 40);
}

TEST_F(HelpAndWidgets, APickArrivesOnTheNextTurnAndTheArrowFieldFiresAtTouchDown) {
    auto picker = std::make_shared<UIxPickerView>(ui::Rect(0, 0, 200, 0), std::vector<std::string>{"a", "b", "c"});
    int picked = -1;
    // The callback writes to a local by reference, so the pick has to be delivered before the test
    // returns.
    picker->addTarget([&](int row) { picked = row; });
    picker->didSelectRowAtIndexPath(*picker->tableItems(), ui::IndexPath::forRow(2, 0));
    // Selecting a row only queues the callback. The value is still -1 here, and it becomes 2 once
    // the host has advanced.
    EXPECT_EQ(picked, -1);
    host->advance(0.001);
    EXPECT_EQ(picked, 2);

    auto field = std::make_shared<UIxxTextField>(ui::Rect(20, 100, 200, 30));
    host->window().addSubview(field);
    int touches = 0;
    field->addTarget([&] { ++touches; });
    field->setText("Copper");
    // The point (60, 115) lies inside the field, which spans x 20 to 220 and y 100 to 130.
    host->touchDown(ui::Point(60, 115));
    EXPECT_EQ(touches, 1);
    host->touchUp(ui::Point(60, 115));
    // The release must not fire again, or one tap would run the target twice.
    EXPECT_EQ(touches, 1);
    // The touch acts like a button press: it must not start editing in the field.
    EXPECT_EQ(host->window().firstResponder(), nullptr);
    // Text set on the field is shown by its arrow view, and the field's own text stays empty. Code
    // that wants the shown value has to read the arrow view.
    EXPECT_EQ(field->arrowView()->text(), std::optional<std::string>("Copper"));
    EXPECT_EQ(field->text(), "");
}

TEST_F(HelpAndWidgets, TheCheckmarkCellPlacesItsBoxAtTheRightEdge) {
    UITableViewCellWithCheckmark cell("cell");
    cell.setFrame(ui::Rect(0, 0, 200, 40));
    // The cell is in no window, so the test asks for the layout directly after giving it a size.
    cell.layoutSubviews();
    const ui::Rect box = cell._checkView()->frame();
    EXPECT_EQ(box.size, ui::Size(13, 12));
    // Measured on the cell's own bounds.
    EXPECT_EQ(box.x() + box.width(), 200 - 5);
    // The box is centred: (40 - 12) / 2 = 14 points above and below it.
    EXPECT_EQ(box.y(), (40 - 12) / 2);
    EXPECT_EQ(cell.labelText()->frame().x(), 10);
}

TEST_F(HelpAndWidgets, ThePickerListsNewestFirstAndCopiesUnderAFreeName) {
    const fs::path pictures = home.path() / "Pictures";
    // Points the picker at a folder inside the test's own home instead of the user's pictures.
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    for (int i = 0; i < 3; ++i) {
        const fs::path file = pictures / ("p" + std::to_string(i) + ".png");
        formula_screens_test::WritePicture(file, 8, 8);
        // Sets the ages explicitly, as files written in quick succession could share a time: p0 is
        // 10 hours old, p1 9 and p2 8, so p2 is the newest.
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(10 - i));
    }
    // A file that is no picture must be left out, so the list below still holds three entries.
    foundation::writeFileAtomically(pictures / "notes.txt", std::string("x"));
    const auto listed = ZRImagePicker::CandidateImages();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(fs::path(listed[0]).filename(), "p2.png");
    EXPECT_EQ(ZRImagePicker::CopyIntoDocuments(listed[0]), std::optional<std::string>("p2.png"));
    // The same source is copied again while its name is taken. Numbering starts at 2, and the
    // first copy is kept.
    EXPECT_EQ(ZRImagePicker::CopyIntoDocuments(listed[0]), std::optional<std::string>("p2-2.png"));
    EXPECT_EQ(ZRImagePicker::CopyIntoDocuments(listed[0]), std::optional<std::string>("p2-3.png"));
    // A long name is shortened so that its copy (and the copy's temporary)
    // can be written; a taken one keeps its number and extension.
    const fs::path longName = pictures / (std::string(250, 'n') + ".png");
    fs::copy_file(pictures / "p0.png", longName);
    const auto first = ZRImagePicker::CopyIntoDocuments(longName.string());
    ASSERT_TRUE(first);
    // The source name has 250 + 4 = 254 characters. Its copy has 247: 243 letters and ".png".
    EXPECT_EQ(first->size(), 247u);
    EXPECT_EQ(first->substr(first->size() - 4), ".png");
    const auto stored = ZRImagePicker::CopyIntoDocuments(longName.string());
    ASSERT_TRUE(stored);
    // The number counts towards the same limit, so the stem gives way: 241 letters, "-2" and
    // ".png" are again 247.
    EXPECT_EQ(stored->size(), 247u);
    EXPECT_EQ(stored->substr(stored->size() - 6), "-2.png");
    EXPECT_EQ(stored->substr(stored->size() - 4), ".png");

    // A pick posts by the mode; "Cancel" posts nothing.
    auto page = std::make_shared<Form2>(ui::Rect(0, 0, 320, 377));
    host->window().addSubview(page);
    int closes = 0;
    auto watch = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kNotifyCloseImagePickerEdit, [&](const foundation::Notification&) { ++closes; });
    // With create mode off, the pick must post the edit notification, the one counted above.
    imagePicker->setM_bOpenInCreateMode(false);
    imagePicker->open(*page);
    ASSERT_TRUE(imagePicker->isOpen());
    // The row after the last picture is "Cancel", so its index equals the number of candidates.
    imagePicker->pick(static_cast<int>(imagePicker->candidates().size()));  // "Cancel"
    EXPECT_EQ(closes, 0);
    imagePicker->open(*page);
    imagePicker->pick(0);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(imagePicker->isOpen());
    // The environment belongs to the whole process, so the override is removed before other tests
    // run.
    unsetenv("XDG_PICTURES_DIR");
}

// With no picture in either folder, the picker says where pictures come
// from instead of a list holding only "Cancel".
TEST_F(HelpAndWidgets, WithNoPicturesThePickerSaysWhereToPutThem) {
    // The folder is not created here. The space in its name shows that the message gives the path
    // as it is.
    const fs::path pictures = home.path() / "Empty pictures";
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    auto page = std::make_shared<Form2>(ui::Rect(0, 0, 320, 377));
    host->window().addSubview(page);
    imagePicker->open(*page);
    // The alert takes the place of the list, so the picker must not count itself as open.
    EXPECT_FALSE(imagePicker->isOpen());
    ui::AlertView* alert = ui::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(),
              "Put PNG or JPEG pictures in " + pictures.string() + " to add them to a formula.");
    alert->pressButtonAtIndex(0);
    unsetenv("XDG_PICTURES_DIR");
}

}  // namespace
