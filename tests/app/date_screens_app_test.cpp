// The date tools' screens read as a user reads them, in English and German:
// the add and subtract answer in sight while the pad is up, the stopwatch's
// laps as a lap and two times, the event list and the world clock emptied
// by the user's own Edit, minus and Delete, and the city search by a name
// in either language. What counts is what the screen shows: the labels in
// sight (no view over them, nothing of them clipped away), the rows the
// lists show and the drawn pixels. Expected texts are written by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "countdown_driver.h"
#include "datecalc/add_subtract_page.h"
#include "datecalc/city_chooser.h"
#include "datecalc/date_calculator_controller.h"
#include "datecalc/picker_date_time.h"
#include "datecalc/world_clock_page.h"
#include "foundation/calendar.h"
#include "graphics/image.h"
#include "shown_views.h"
#include "typed_text.h"
#include "ui/button.h"
#include "ui/date_picker.h"
#include "ui/label.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"

namespace {

class DateScreensAppTest : public CountDownAppTest {
protected:
    void startIn(const std::string& language, ui::ScreenHeight height) {
        startOverInAnEmptyHome();
        screen = height;
        chooseLanguageBeforeLaunch(language);
        launch();
        showModule(kModuleDateTime);
        run(0.6);
    }
    // A tap on what the dump names so, and time for what it turns over
    // (the counter flips to its list in a second).
    void tap(const std::string& label) {
        ASSERT_TRUE(tapLabelled(label)) << label << "\n" << dumpText();
        run(1.2);
    }
    // Is a label showing `text` on screen whole: shown, nothing of it
    // clipped away by what holds it, out of the window or under a view
    // painted after it (the pad)?
    bool inSight(const std::string& text) {
        const std::vector<tour::ShownEntry> shown = tour::ShownViews(host->window());
        const ui::Rect window = host->window().bounds();
        for (size_t i = 0; i < shown.size(); ++i) {
            const auto* label = dynamic_cast<const ui::Label*>(shown[i].view);
            if (!label || label->text() != text) continue;
            const ui::Rect& seen = shown[i].visible;
            if (seen == shown[i].full && tour::CommonPart(seen, window) == seen &&
                !tour::HiddenBehind(shown, i, seen))
                return true;
        }
        return false;
    }
    // The shown list that is being edited, every row deleted by its minus
    // and then its Delete button, tapped where they show.
    void deleteEveryRow() {
        auto* list = dynamic_cast<ui::TableView*>(findShownView(host->window(), [](ui::View& v) {
            auto* table = dynamic_cast<ui::TableView*>(&v);
            return table && table->isEditing();
        }));
        ASSERT_NE(list, nullptr) << dumpText();
        for (int row = 0; row < 10 && list->numberOfRowsInSection(0) > 0; ++row) {
            list->layoutIfNeeded();
            ASSERT_FALSE(list->visibleCells().empty());
            ui::TableViewCell& cell = *list->visibleCells().front();
            ASSERT_TRUE(cell.editingControl() && host->tap(cell.editingControl())) << dumpText();
            run(0.6);
            ASSERT_TRUE(cell.deleteConfirmationButton() && host->tap(cell.deleteConfirmationButton())) << dumpText();
            run(0.6);
        }
        EXPECT_EQ(list->numberOfRowsInSection(0), 0);
    }
};

// Mended: on the 480-point screen the add and subtract tab's answer, and
// what it misses before a date is picked, lay under the number pad while the
// user typed, shown only after the pad's OK. With the pad up both stand in
// sight, on either screen. By hand: 1 January 2020 + 12 years is 1 January
// 2032, a Thursday; no time picked is midnight.
TEST_F(DateScreensAppTest, TheAddSubtractAnswerIsInSightWhileTheUserTypes) {
    struct Case {
        const char* language;
        ui::ScreenHeight height;
        const char* tab;
        const char* missing;
        const char* answer;
    };
    const Case cases[] = {
        {"English", ui::ScreenHeight::Phone480, "Add/Sub", "Pick a date first: tap the Date box",
         "Thursday, 01/01/2032, 12:00:00 AM"},
        {"German", ui::ScreenHeight::Phone480, "Plus/Minus", "Zuerst ein Datum wählen: auf das Datumsfeld tippen",
         "Donnerstag, 01/01/2032, 12:00:00 AM"},
        {"English", ui::ScreenHeight::Phone568, "Add/Sub", "Pick a date first: tap the Date box",
         "Thursday, 01/01/2032, 12:00:00 AM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + (c.height == ui::ScreenHeight::Phone480 ? " 480" : " 568"));
        startIn(c.language, c.height);
        tap(c.tab);
        ZRDateCalculatorController& date = *pager().dateCalculatorController();
        AddSubTrackViewCtrl& page = *date.addSubtractPage();
        const auto typeYears = [&] {
            ASSERT_TRUE(host->tap(&page.amountLabel(kAmountYears)));
            run(0.6);
            host->pressKey(ui::Key::Escape);  // the pad's clear
            TypeKeysOneByOne(*host, "12");
            run(0.6);
            ASSERT_FALSE(page.isKeyboardHidden());
        };
        typeYears();
        EXPECT_TRUE(inSight(c.missing)) << dumpText();

        // The pad put away (its OK), the date picked on the chooser's wheels.
        host->pressKey(ui::Key::Return);
        run(0.6);
        ASSERT_TRUE(host->tap(page.m_pLblDate.get()));
        run(0.6);
        ASSERT_NE(date.pickerView(), nullptr);
        foundation::DateComponents day;
        day.year = 2020, day.month = 1, day.day = 1;
        date.pickerView()->datePicker().setDate(*foundation::Calendar().dateFromComponents(day));
        date.pickerView()->datePicker().sendActionsForControlEvents(ui::kControlEventValueChanged);
        host->pressKey(ui::Key::Return);
        run(0.6);
        typeYears();
        EXPECT_TRUE(inSight(c.answer)) << dumpText();
        // Put away, the page shows its date box again beside the answer.
        host->pressKey(ui::Key::Return);
        run(0.6);
        EXPECT_TRUE(inSight(c.answer));
        EXPECT_TRUE(inSight(page.m_pLblDate->text()));
    }
}

// Mended: the German stopwatch's laps read as other numbers, "Runde
// #100:02.35" and "Runde #200:01.35", the lap's name running into its time.
// Read from the pixels of each lap row: three texts stand apart, the gap
// between two wider than a blank (8 points; a blank is under 5 at the
// row's 16 and 18 points), in either language.
TEST_F(DateScreensAppTest, EachLapReadsAsItsNumberAndTwoTimes) {
    struct Case {
        const char* language;
        const char* more;
        const char* stopwatch;
        const char* lap;
    };
    const Case cases[] = {{"German", "Mehr", "Stoppuhr", "Runde"}, {"English", "More", "Stopwatch", "Lap"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        startIn(c.language, ui::ScreenHeight::Phone480);
        tap(c.more);
        tap(c.stopwatch);
        tap("Start");
        run(2);
        tap(c.lap);
        run(1);
        tap(c.lap);
        auto* laps = dynamic_cast<ui::TableView*>(findShownView(host->window(), [](ui::View& v) {
            auto* table = dynamic_cast<ui::TableView*>(&v);
            return table && table->numberOfRowsInSection(0) == 2;
        }));
        ASSERT_NE(laps, nullptr) << dumpText();
        laps->layoutIfNeeded();
        const gfx::Image frame = host->snapshot();
        const double scale = frame.pixelWidth() / host->window().bounds().width();
        for (ui::TableViewCell* cell : laps->visibleCells()) {
            // The band of the row's texts (10 to 50 points into the row).
            const ui::Rect row = cell->convertRect(cell->bounds(), nullptr);
            const auto ink = [&](int x) {
                for (double y = row.minY() + 14; y < row.minY() + 46; y += 1 / scale) {
                    const uint32_t p = frame.pixel(x, static_cast<int>(y * scale));
                    const int light = static_cast<int>((p >> 16 & 0xff) + (p >> 8 & 0xff) + (p & 0xff)) / 3;
                    if (light > 120) return true;  // the pale text on the dark row
                }
                return false;
            };
            int texts = 0, gap = 0;
            bool inText = false;
            for (int x = 0; x < frame.pixelWidth(); ++x) {
                if (ink(x)) {
                    if (!inText && (texts == 0 || gap >= 8 * scale)) ++texts;
                    inText = true, gap = 0;
                } else {
                    inText = false, ++gap;
                }
            }
            EXPECT_EQ(texts, 3) << "row at " << row.minY() << "\n" << dumpText();
        }
    }
}

// Mended: the event list with every event deleted, and the world clock
// with every clock deleted, were bare pages (the counter's "Tap here to pick
// one from the list" opened the blank list). Each says what is missing and
// how to add one, in sight, in the language in force.
TEST_F(DateScreensAppTest, TheEventsAndTheClocksEmptiedSayHowToAddOne) {
    struct Case {
        const char* language;
        std::vector<std::string> taps;
        const char* hint;
    };
    const Case cases[] = {
        {"English", {"Events", "Current time is", "Edit"}, "No events yet: tap + to add one."},
        {"English", {"Clocks", "Edit"}, "No clocks yet: tap Add to add a city."},
        {"German", {"Ereignisse", "Aktuelle Zeit", "Bearbeiten"},
         "Noch keine Ereignisse: Tippen Sie auf +, um eines hinzuzufügen."},
        {"German", {"Weltuhr", "Bearbeiten"}, "Noch keine Uhren: Tippen Sie auf Hinzufügen, um eine Stadt hinzuzufügen."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.hint);
        startIn(c.language, ui::ScreenHeight::Phone480);
        for (const std::string& label : c.taps) tap(label);
        EXPECT_FALSE(inSight(c.hint));
        deleteEveryRow();
        EXPECT_TRUE(inSight(c.hint)) << dumpText();
    }
}

// Mended: "München" found nothing in the English city search (Munich was
// found; German found either). A city is found by its name in either
// language, whichever is in force. The German names are the cities' own
// (München, Kairo, Moskau); the rows are the table's English keys.
TEST_F(DateScreensAppTest, ACityIsFoundByItsNameInEitherLanguage) {
    struct Case {
        const char* language;
        const char* clocks;
        const char* add;
        const char* typed;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"English", "Clocks", "Add", "München", {"Germany - Munich"}},
        {"English", "Clocks", "Add", "kairo", {"Egypt - Cairo"}},
        {"English", "Clocks", "Add", "Munich", {"Germany - Munich"}},
        {"German", "Weltuhr", "Hinzufügen", "Munich", {"Deutschland - München"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.typed);
        startIn(c.language, ui::ScreenHeight::Phone480);
        tap(c.clocks);
        tap(c.add);
        UIViewCtrlTableTimeZone* chooser = pager().dateCalculatorController()->worldClockPage()->chooser();
        ASSERT_NE(chooser, nullptr) << dumpText();
        ASSERT_TRUE(host->tap(chooser->searchBar()));
        TypeKeysOneByOne(*host, c.typed);
        run(0.3);
        ui::TableView& list = *chooser->tableView();
        list.layoutIfNeeded();
        std::vector<std::string> rows;
        for (ui::TableViewCell* cell : list.visibleCells()) rows.push_back(cell->textLabel()->text());
        EXPECT_EQ(rows, c.rows);
    }
}

}  // namespace
