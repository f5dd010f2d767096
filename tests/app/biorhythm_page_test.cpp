// The biorhythm page inside the application, end to end: two profiles added,
// one chosen, the chart dragged, a date picked, the report opened and a day
// tapped; after a restart the profiles and the chosen person are still there.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>

#include <cstdint>
#include <cstdlib>

#include "app/main_view_controller.h"
#include "app_test_support.h"
#include "biorhythm/bio_add_edit_profile_view_controller.h"
#include "biorhythm/bio_chart.h"
#include "biorhythm/bio_details_view_controller.h"
#include "biorhythm/bio_profile_view_controller.h"
#include "biorhythm/bio_report_view_controller.h"
#include "biorhythm/bio_ui.h"
#include "biorhythm/biorhythm_controller.h"
#include "foundation/calendar.h"
#include "foundation/time_zone.h"
#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "drawn_checks.h"
#include "screen_checks.h"
#include "services/web_view.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/date_picker.h"
#include "ui/drawn_text_log.h"
#include "ui/label.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"
#include "ui/text_field.h"

namespace {

class BiorhythmPageTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        useRecordingControllers = false;
        writeOrder({{13, true}});
    }
    // The clock moves as on screen: a frame drawn every 50 ms.
    void run(double seconds) {
        host->window().renderFrame();
        for (double left = seconds; left > 1e-9; left -= 0.05) {
            host->advance(std::min(0.05, left));
            host->window().renderFrame();
        }
    }
    ZRBiorhythmController& bio() { return *pager().biorhythmController(); }
    // The page shown and its first frames drawn.
    void showBioPage() {
        showModule(13);
        run(0.6);
    }
    // Launched on 2024-05-10 10:00 UTC, the page shown.
    void launchOnBioPage() {
        launch();
        host->clock()->setWallTime(1715335200.0);
        showBioPage();
    }
    // The profiles list, as the page's profile button opens it.
    UIBioProfileViewController& openProfiles() {
        host->tap(bio().profileButton());
        run(0.5);
        return *bio().profileController();
    }
    // The profiles list with Ann (born 1925-06-15) and Bob (1990-03-01) added.
    UIBioProfileViewController& profilesOfAnnAndBob() {
        openProfiles();
        addProfile("Ann", utc(1925, 6, 15));
        addProfile("Bob", utc(1990, 3, 1));
        return *bio().profileController();
    }
    // The profile editor of a new profile, as the list's add button opens it.
    UIBioProfileViewController& openNewProfileEditor() {
        UIBioProfileViewController& profiles = openProfiles();
        host->tap(profiles.addButton());
        run(0.6);
        return profiles;
    }
    void addProfile(const std::string& name, foundation::Date birthday) {
        auto& page = *bio().profileController();
        host->tap(page.addButton());
        host->finishAnimations();
        host->tap(page.editor()->nameField());
        host->typeText(name);
        page.editor()->datePicker()->setDate(birthday);
        page.editor()->onClickDone();
        host->finishAnimations();
        run(0.1);
    }
    static foundation::Date utc(int y, int m, int d) {
        foundation::DateComponents c;
        c.year = y;
        c.month = m;
        c.day = d;
        c.hour = 12;
        return *foundation::Calendar(foundation::TimeZone::gmt()).dateFromComponents(c);
    }
    foundation::ScopedSystemTimeZone zone{foundation::TimeZone::gmt()};
};

TEST_F(BiorhythmPageTest, WorksEndToEndAndKeepsItsProfilesOverARestart) {
    launchOnBioPage();
    ASSERT_NE(pager().biorhythmController(), nullptr);
    auto& details = *bio().detailsController();
    EXPECT_EQ(details.nameLabel()->text(), "No name");

    auto& profiles = profilesOfAnnAndBob();
    // Choose Ann (row 1): back on the details page with her chart.
    profiles.tableView()->layoutIfNeeded();
    host->tap(profiles.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
    run(0.6);
    EXPECT_EQ(bio().modeViewBio(), ZRBiorhythmController::kModeDetails);
    EXPECT_EQ(details.nameLabel()->text(), "Ann");

    // A drag on the chart moves the day and leaves the page where it is.
    UIMyBioChart& chart = *details.m_pvBioChartView();
    const int before = chart.getDays();
    const ui::Rect onScreen = chart.convertRect(chart.bounds(), nullptr);
    const double y = onScreen.y() + onScreen.height() / 2;
    host->drag({onScreen.x() + 100, y}, {onScreen.x() + 160, y}, 0.3, 12);
    run(0.6);
    EXPECT_GT(chart.getDays(), before);
    EXPECT_EQ(pager().biorhythmController(), &bio());

    // Go to a date.
    host->tap(details.gotoDateButton());
    host->finishAnimations();
    bio().gotoDateController()->datePicker()->setDate(utc(2030, 1, 2));
    bio().gotoDateController()->onClickDone();
    host->finishAnimations();
    run(0.5);
    EXPECT_EQ(details.m_pLblDateToView()->text(), "Jan 2, 2030");

    // The report, and a day tapped in it.
    host->tap(bio().reportButton());
    run(0.5);
    auto& report = *bio().reportController();
    ASSERT_FALSE(report.entries().empty());
    report.tableView()->layoutIfNeeded();
    const std::string day = report.getStringFromDate(report.rowDate(0));
    host->tap(report.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    run(0.6);
    EXPECT_EQ(bio().modeViewBio(), ZRBiorhythmController::kModeDetails);
    EXPECT_EQ(details.m_pLblDateToView()->text(), day);

    // A restart keeps the profiles and the chosen person.
    relaunch();
    showBioPage();
    EXPECT_EQ(bio().detailsController()->nameLabel()->text(), "Ann");
    host->tap(bio().profileButton());
    run(0.6);
    EXPECT_EQ(bio().profileController()->profileList().count(), 2);
    EXPECT_EQ(bio().profileController()->selectedProfile(), 1);
}

// Mended: closing the window while a new profile's name was being typed
// ended in a call to the editor after it was gone (the name field, still
// editing, told its delegate it stopped as the window was torn down). The
// sanitizer build stops there; a start after it shows the page as before.
TEST_F(BiorhythmPageTest, ClosingTheWindowWhileANameIsTypedEndsCleanly) {
    launchOnBioPage();
    UIBioProfileViewController& profiles = openNewProfileEditor();
    ASSERT_NE(profiles.editor(), nullptr);
    host->tap(profiles.editor()->nameField());
    for (char c : std::string("Ann")) {
        host->typeText(std::string(1, c));
        host->advance(0.02);
    }
    EXPECT_EQ(profiles.editor()->nameField()->text(), "Ann");
    quitApp();  // the window closed with the field editing
    launch();
    host->clock()->setWallTime(1715335200.0);
    showBioPage();
    EXPECT_EQ(bio().detailsController()->nameLabel()->text(), "No name");
}

// Mended: the profile editor's Cancel and Escape threw a typed name away
// without a word.
TEST_F(BiorhythmPageTest, LeavingTheProfileEditorWithATypedNameAsksFirst) {
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Cancel");
        launchOnBioPage();
        UIBioProfileViewController& profiles = openNewProfileEditor();
        ASSERT_NE(profiles.editor(), nullptr);
        UIBioAdEditProfileViewController& editor = *profiles.editor();
        host->tap(editor.nameField());
        expectTypedNameAsksBeforeItGoes(byEscape, *editor.nameField(), "Ann", editor);
        quitApp();
    }
}

// The mouse wheel on the page: it scrolls the details text under the chart
// 40 points a notch, and turns the birthday picker of the profile editor a
// row a notch (1 March 1990, a month on and two days on: 3 April 1990).
TEST_F(BiorhythmPageTest, TheMouseWheelScrollsTheDetailsTextAndTurnsTheBirthdayWheels) {
    launchOnBioPage();
    services::WebView& text = *bio().detailsController()->infoWebview();
    ASSERT_GT(text.contentSize().height, text.bounds().height() + 80);
    const ui::Point middle = text.convertPoint(text.bounds().center(), nullptr);
    EXPECT_TRUE(host->wheel(middle, 2));
    run(0.5);
    EXPECT_DOUBLE_EQ(text.contentOffset().y, 80);

    auto& page = openProfiles();
    host->tap(page.addButton());
    host->finishAnimations();
    ui::DatePicker& birthday = *page.editor()->datePicker();
    birthday.setDate(utc(1990, 3, 1));
    run(0.1);
    auto wheelCentre = [&](int component) {
        ui::View* wheel = birthday.pickerView().wheelView(component);
        return wheel->convertPoint(wheel->bounds().center(), nullptr);
    };
    EXPECT_TRUE(host->wheel(wheelCentre(0), 1));  // month
    run(1);
    EXPECT_TRUE(host->wheel(wheelCentre(1), 2));  // day
    run(1);
    EXPECT_EQ(birthday.date(), utc(1990, 4, 3));
}

// The profiles list's reorder grips move their rows on the page as it lies
// in the pager: the pages held a grip's touch back and took it for their own
// drag, so the rows never moved. A drag of the top row's grip below the
// second puts it second, and the order is kept over a restart.
TEST_F(BiorhythmPageTest, AProfileGripDragMovesItsRowInsideThePages) {
    launchOnBioPage();
    auto& profiles = profilesOfAnnAndBob();
    host->tap(profiles.editButton());
    run(0.5);
    profiles.tableView()->layoutIfNeeded();
    auto rowLabel = [&](int r) {
        auto* cell = dynamic_cast<UIProfileTableViewCell*>(
            profiles.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0)));
        return cell ? cell->nameLabel()->text() : std::string("(none)");
    };
    const std::string first = rowLabel(0), second = rowLabel(1);
    ASSERT_NE(first, second);
    ui::TableViewCell* top = profiles.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(top && top->reorderControl());
    const ui::Rect grip = top->reorderControl()->convertRect(top->reorderControl()->bounds(), nullptr);
    const ui::Rect below = profiles.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0))->convertRect(
        profiles.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0))->bounds(), nullptr);
    const ui::Point from{grip.x() + grip.width() / 2, grip.y() + grip.height() / 2};
    host->drag(from, {from.x, below.y() + below.height() * 0.8}, 1.0, 20);
    run(0.6);
    profiles.tableView()->layoutIfNeeded();
    EXPECT_EQ(rowLabel(0), second);
    EXPECT_EQ(rowLabel(1), first);
    EXPECT_EQ(pager().biorhythmController(), &bio());  // the pages stayed

    relaunch();
    showBioPage();
    host->tap(bio().profileButton());
    run(0.6);
    bio().profileController()->tableView()->layoutIfNeeded();
    auto* now = dynamic_cast<UIProfileTableViewCell*>(
        bio().profileController()->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->nameLabel()->text(), second);
}

// ---- every legend reads whole, on every skin and screen --------------------

// The biorhythm legends in every skin, measured on the rendered screen: each
// cycle's "Name: percent" reads against what lies behind it by at least
// 4.5:1, the need of text under 18 points (WCAG 2, 1.4.3). The intellectual
// legend's purple read at about 1.9:1 on the chart, the physical pink at 3.7:1.
class BiorhythmLegendContrastTest : public BiorhythmPageTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        BiorhythmPageTest::SetUp();
        scale = 2;
        chooseSkinBeforeLaunch(GetParam());
    }
};

// Where the label's text is drawn, in window points.
ui::Rect drawnTextArea(const ui::Label& label) { return label.convertRect(label.displayLayout().textRect, nullptr); }

TEST_P(BiorhythmLegendContrastTest, EveryCycleLegendReadsOnTheChartAndInTheProfileRows) {
    constexpr double kNeeded = 4.5;
    launchOnBioPage();
    const UIBioDetailsViewController& details = *bio().detailsController();
    gfx::Image frame = host->snapshot();
    for (int cycle = 0; cycle < 4; ++cycle) {
        const ui::Label& legend = *details.percentageLabel(cycle);
        EXPECT_GE(tour::InkContrast(frame, drawnTextArea(legend)), kNeeded)
            << GetParam() << " skin, chart legend \"" << legend.text() << "\"";
    }
    writeSnapshotFile(std::string("bio-legends-") + GetParam() + ".png");

    auto& profiles = openProfiles();
    addProfile("Ann", utc(1925, 6, 15));
    profiles.tableView()->layoutIfNeeded();
    auto* row = dynamic_cast<UIProfileTableViewCell*>(
        profiles.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_NE(row, nullptr);
    run(0.1);
    frame = host->snapshot();
    for (int cycle = 0; cycle < 4; ++cycle) {
        const ui::Label& legend = *row->percentageLabel(cycle);
        EXPECT_GE(tour::InkContrast(frame, drawnTextArea(legend)), kNeeded)
            << GetParam() << " skin, profile row \"" << legend.text() << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, BiorhythmLegendContrastTest, ::testing::Values("Default", "Black", "Leather", "Wood"),
                         [](const auto& info) { return std::string(info.param); });

class BiorhythmScreensTest : public BiorhythmPageTest, public ::testing::WithParamInterface<ui::ScreenHeight> {
protected:
    void SetUp() override {
        BiorhythmPageTest::SetUp();
        screen = GetParam();
    }
    std::string screenName() const { return GetParam() == ui::ScreenHeight::Phone568 ? "568" : "480"; }
};

// The profile rows show their four legends whole, inside the screen, in
// reading order and clear of the delete control and the reorder grip, in
// the list and while it is edited ("Intellectual: 24.7%" ran off the right
// edge and under the grips). A legend may shrink, but not below 11 points.
TEST_P(BiorhythmScreensTest, TheProfileRowsShowEveryLegendWholeBesideTheGrips) {
    launchOnBioPage();
    auto& profiles = profilesOfAnnAndBob();
    const ui::Rect window = host->window().bounds();
    for (const bool editing : {false, true}) {
        if (editing) {
            host->tap(profiles.editButton());
            run(0.5);
        }
        profiles.tableView()->layoutIfNeeded();
        for (int r = 0; r < 2; ++r) {
            auto* row = dynamic_cast<UIProfileTableViewCell*>(
                profiles.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0)));
            ASSERT_NE(row, nullptr);
            row->layoutIfNeeded();
            std::vector<ui::Rect> taken;
            for (ui::View* control : {row->editingControl(), row->reorderControl()})
                if (control && !control->isHidden()) taken.push_back(control->convertRect(control->bounds(), nullptr));
            EXPECT_EQ(taken.size(), editing ? 2u : 0u);
            for (int cycle = 0; cycle < 4; ++cycle) {
                const ui::Label& legend = *row->percentageLabel(cycle);
                const std::string what = screenName() + (editing ? ", editing, " : ", ") + "row " +
                                         std::to_string(r) + " \"" + legend.text() + "\"";
                const ui::Label::DisplayLayout shown = legend.displayLayout();
                const double width = gfx::measureText(gfx::defaultTextMetrics(), legend.text(), shown.font,
                                                      ui::Size(1e6, 1e6), ui::LineBreakMode::Clip)
                                         .width;
                EXPECT_LE(width, legend.bounds().width()) << what;
                EXPECT_GE(shown.font.size, 11) << what;
                const ui::Rect area = legend.convertRect(legend.bounds(), nullptr);
                EXPECT_GE(area.x(), 0) << what;
                EXPECT_LE(area.maxX(), window.width()) << what;
                for (const ui::Rect& other : taken) EXPECT_FALSE(area.intersects(other)) << what;
                taken.push_back(area);
            }
        }
        writeSnapshotFile("bio-profiles-" + screenName() + (editing ? "-editing" : "") + ".png");
    }
}

// The profile editor's and the go-to-date page's background picture reach
// the screen's bottom edge: on the 568 screen they stopped short, leaving a
// bare band. The screen's lowest row shows the picture's lowest row.
TEST_P(BiorhythmScreensTest, TheEditorAndGoToDateBackgroundsFillTheScreen) {
    launchOnBioPage();
    const ui::Image picture = biorhythm::pulvaneImage("bgrPulvane.png");
    ASSERT_FALSE(picture.isNull());
    const std::uint32_t pictureBottom = picture.pixel(picture.pixelWidth() / 2, picture.pixelHeight() - 1);
    const auto near = [](std::uint32_t a, std::uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 3) return false;
        return true;
    };
    const auto screenBottom = [&](const std::string& name) {
        const gfx::Image frame = host->snapshot();
        writeSnapshotFile("bio-" + name + "-" + screenName() + ".png");
        return frame.pixel(frame.pixelWidth() / 2, frame.pixelHeight() - 1);
    };
    host->tap(bio().detailsController()->gotoDateButton());
    run(0.6);
    ASSERT_NE(bio().gotoDateController(), nullptr);
    EXPECT_PRED2(near, screenBottom("go-to-date"), pictureBottom) << screenName() << ": go to date";
    bio().gotoDateController()->onCancel();
    run(0.6);
    auto& profiles = openNewProfileEditor();
    ASSERT_NE(profiles.editor(), nullptr);
    EXPECT_PRED2(near, screenBottom("editor"), pictureBottom) << screenName() << ": profile editor";
}

// The profile editor's "Name" row: no rule of the page's top bar crosses
// it. Right of the word (inside its label) the pixels are the plain ground,
// as they are a row of controls lower; the teal rule once ran through there.
TEST_P(BiorhythmScreensTest, NoLineCrossesTheEditorsNameLabel) {
    launch();
    showModule(13);
    auto& profiles = openNewProfileEditor();
    ASSERT_NE(profiles.editor(), nullptr);
    const ui::Label* name = nullptr;
    std::function<void(const ui::View&)> find = [&](const ui::View& v) {
        if (auto* l = dynamic_cast<const ui::Label*>(&v); l && l->text() == "Name") name = l;
        for (const auto& sub : v.subviews()) find(*sub);
    };
    find(host->window());
    ASSERT_NE(name, nullptr);
    const gfx::Image frame = host->snapshot();
    const ui::Rect r = name->convertRect(name->bounds(), nullptr);
    // Teal: green and blue well above red.
    int teal = 0;
    for (int y = static_cast<int>(r.minY() * scale); y < static_cast<int>(r.maxY() * scale); ++y)
        for (int x = static_cast<int>((r.minX() + 70) * scale); x < static_cast<int>(r.maxX() * scale); ++x) {
            const std::uint32_t p = frame.pixel(x, y);
            const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
            if (green - red > 25 && blue - red > 25) ++teal;
        }
    EXPECT_EQ(teal, 0) << screenName();
}

INSTANTIATE_TEST_SUITE_P(Screens, BiorhythmScreensTest,
                         ::testing::Values(ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568),
                         [](const auto& info) {
                             return std::string(info.param == ui::ScreenHeight::Phone568 ? "568" : "480");
                         });

// The biorhythm pages in each language on both phone heights.
using BioTextsVariant = std::tuple<const char*, ui::ScreenHeight>;

class BiorhythmTextsTest : public BiorhythmPageTest, public ::testing::WithParamInterface<BioTextsVariant> {
protected:
    void SetUp() override {
        BiorhythmPageTest::SetUp();
        screen = std::get<1>(GetParam());
        chooseLanguageBeforeLaunch(std::get<0>(GetParam()));
    }
    std::string variant() const {
        return std::string(std::get<0>(GetParam())) + (screen == ui::ScreenHeight::Phone568 ? " 568" : " 480");
    }
    // What the details page shows: its four percentages and its comments.
    std::vector<std::string> detailsShown() {
        UIBioDetailsViewController& details = *bio().detailsController();
        std::vector<std::string> shown;
        for (int cycle = 0; cycle < 4; ++cycle) shown.push_back(details.percentageLabel(cycle)->text());
        shown.push_back(details.commentHtml());
        return shown;
    }
};

// Fault: every start showed 0.7 %, 42.3 %, 24.7 % and 99.5 % and a comment
// page reading "Pulvane" for 0.4 s, until the drawn chart asked for the
// day's values. After a restart with Ann (born 1925-06-15) chosen, the first
// frame shows the percentages the page shows a second later, and comments.
TEST_P(BiorhythmTextsTest, TheDetailsPageShowsTheDaysValuesFromItsFirstFrame) {
    launchOnBioPage();
    auto& profiles = profilesOfAnnAndBob();
    profiles.tableView()->layoutIfNeeded();
    host->tap(profiles.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
    run(0.6);
    relaunch();
    host->clock()->setWallTime(1715335200.0);
    showModule(13);
    host->window().renderFrame();
    ASSERT_NE(bio().detailsController(), nullptr);
    const std::vector<std::string> first = detailsShown();
    for (const std::string& text : first) {
        EXPECT_EQ(text.find("Pulvane"), std::string::npos) << variant() << ": " << text;
        for (const char* placeholder : {": 0.7%", ": 42.3%", ": 24.7%", ": 99.5%"})
            EXPECT_EQ(text.find(placeholder), std::string::npos) << variant() << ": " << text;
    }
    EXPECT_NE(first.back().find("<table"), std::string::npos) << variant() << ": no comments";
    run(1.0);
    std::vector<std::string> later = detailsShown();
    // The advice under each cycle is picked afresh on each reload; the
    // percentages are the day's.
    EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 4),
              std::vector<std::string>(later.begin(), later.begin() + 4))
        << variant();
}

// Fault: the report's rows shrank their names each to its own width (a row
// of three names smaller than its neighbours, unevenly) and ran them to the
// screen's right edge. Every row's names take one size, show whole, and end
// a margin left of the edge.
TEST_P(BiorhythmTextsTest, TheReportsRowsShareOneSizeAndKeepAMarginAtTheRight) {
    launchOnBioPage();
    auto& profiles = profilesOfAnnAndBob();
    profiles.tableView()->layoutIfNeeded();
    host->tap(profiles.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
    run(0.6);
    host->tap(bio().reportButton());
    run(0.5);
    auto& report = *bio().reportController();
    ui::TableView& rows = *report.tableView();
    ASSERT_GT(report.entries().size(), 10u);
    rows.layoutIfNeeded();
    host->snapshot();  // laid out as drawn
    const double edge = host->window().bounds().width();
    std::set<double> sizes;
    int longRows = 0, shortRows = 0;
    for (int r = 0; r < rows.numberOfRowsInSection(0); ++r) {
        rows.scrollToRowAtIndexPath(ui::IndexPath::forRow(r, 0), ui::TableViewScrollPosition::None, false);
        rows.layoutIfNeeded();
        auto* cell = dynamic_cast<UIReportTableViewCell*>(rows.cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0)));
        ASSERT_NE(cell, nullptr);
        cell->layoutIfNeeded();
        const ui::Label& names = *cell->statusLabel();
        const ui::Label::DisplayLayout shown = names.displayLayout();
        const std::string what = variant() + ", row " + std::to_string(r) + " \"" + names.text() + "\"";
        sizes.insert(shown.font.size);
        (std::count(names.text().begin(), names.text().end(), ',') >= 2 ? longRows : shortRows) += 1;
        EXPECT_EQ(tour::LinesShort(names), "") << what;
        std::string drawn;
        for (const std::string& line : shown.block.lines) drawn += line;
        std::string letters;
        for (char c : names.text())
            if (c != ' ') letters += c;
        drawn.erase(std::remove(drawn.begin(), drawn.end(), ' '), drawn.end());
        EXPECT_EQ(drawn, letters) << what;
        const ui::Rect box = names.convertRect(names.bounds(), nullptr);
        double widest = 0;
        for (const std::string& line : shown.block.lines)
            widest = std::max(widest, gfx::defaultTextMetrics().measureLine(line, shown.font).width);
        EXPECT_LE(box.minX() + widest, edge - 8) << what << " ends " << edge - box.minX() - widest << " from the edge";
    }
    EXPECT_GT(longRows, 0) << variant() << ": no row of three or four names";
    EXPECT_GT(shortRows, 0) << variant() << ": no row of two names";
    EXPECT_EQ(sizes.size(), 1u) << variant() << ": " << sizes.size() << " sizes";
}

INSTANTIATE_TEST_SUITE_P(Variants, BiorhythmTextsTest,
                         ::testing::Combine(::testing::Values("English", "German"),
                                            ::testing::Values(ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568)),
                         [](const ::testing::TestParamInfo<BioTextsVariant>& info) {
                             return std::string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == ui::ScreenHeight::Phone568 ? "568" : "480");
                         });

// Mended: "Go to date" ran past the rounded plate of its button's picture.
// The plate's rounded ends take 5 points at each side (measured on
// btnGotodate.png, 72 x 32); the words stay between them, at 10 points or more.
TEST_F(BiorhythmPageTest, GoToDateReadsOnItsButtonsPlate) {
    launchOnBioPage();
    ui::Button& button = *bio().detailsController()->gotoDateButton();
    host->snapshot();
    ui::Label& title = *button.titleLabel();
    EXPECT_EQ(title.text(), "Go to date");
    const ui::Rect words = title.convertRect(title.displayLayout().textRect, &button);
    double widest = 0;
    for (double w : title.displayLayout().block.lineWidths) widest = std::max(widest, w);
    const double left = words.x() + (words.width() - widest) / 2;  // centred lines
    EXPECT_GE(left, 5) << "the words start on the plate's rounded end";
    EXPECT_LE(left + widest, button.bounds().width() - 5) << "the words end on the plate's rounded end";
    EXPECT_GE(title.displayLayout().font.size, 10);
}

// Mended: a date before the birth date showed the birth day's comments
// (every rhythm "Critical", "crosses its midline today") beside the values
// of the day picked ("Physical 88.6%"). The page now says the date is
// before the birth date, and each rhythm's trend is the one of the phase
// its value is in.
TEST_F(BiorhythmPageTest, ADateBeforeTheBirthDateSaysSoAndNoTrendContradictsItsValue) {
    launchOnBioPage();
    UIBioDetailsViewController& details = *bio().detailsController();
    host->tap(details.gotoDateButton());
    run(0.5);
    ASSERT_NE(bio().gotoDateController(), nullptr);
    bio().gotoDateController()->datePicker()->setDate(utc(1900, 1, 2));
    bio().gotoDateController()->onClickDone();
    run(1);
    services::WebView& web = *details.infoWebview();
    ui::DrawnTextLog log;
    std::string words;
    const double step = std::max(1.0, web.bounds().height());
    host->window().renderFrame();
    for (int screen = 0; screen * step < web.contentSize().height && screen < 20; ++screen) {
        web.setContentOffset({0, screen * step});
        host->window().renderFrame();
        for (const gfx::DrawnText& text : log.textsOf(web)) words += text.asked + " ";
    }
    EXPECT_NE(words.find("before the birth date"), std::string::npos) << words;
    // Each rhythm's block: its value, then its trend. A rhythm is critical
    // where it crosses its midline, at 50%: "Critical" beside any other
    // value contradicts the number.
    for (const char* cycle : {"Physical", "Emotional", "Intellectual", "Intuitional"}) {
        SCOPED_TRACE(cycle);
        const std::size_t at = words.find(cycle);
        ASSERT_NE(at, std::string::npos) << words;
        const double value = std::atof(words.c_str() + words.find_first_of("-0123456789", at));
        const std::size_t trend = words.find("Trend", at);
        ASSERT_NE(trend, std::string::npos);
        const std::string said = words.substr(trend, 40);
        if (std::abs(value - 50) > 1) {
            EXPECT_EQ(said.find("Critical"), std::string::npos) << value << "% beside " << said;
        }
    }
}

}  // namespace
