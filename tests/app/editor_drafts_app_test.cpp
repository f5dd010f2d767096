// The date tools' and the biorhythm's editors as a user meets them after a
// kill: a new event, timer or profile whose name was typed and whose wheel
// was turned comes back when its editor opens again, and says so; one that
// was saved or discarded leaves nothing to offer; an edited profile's draft
// comes back on that profile only. Starts on Friday 2024-05-10 10:00 UTC;
// the dates a wheel turns to are worked by hand (a month on: Monday
// 2024-06-10).
//
// The formula books' item editors alike: a category's name, a formula's
// name or description typed, or its type tapped, comes back in that item's
// editor after a kill and a quit, and in no other item's.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/main_view_controller.h"
#include "app_test_support.h"
#include "biorhythm/bio_add_edit_profile_view_controller.h"
#include "biorhythm/bio_profile_view_controller.h"
#include "biorhythm/biorhythm_controller.h"
#include "datecalc/counter_page.h"
#include "datecalc/date_calculator_controller.h"
#include "datecalc/event_editor.h"
#include "datecalc/event_list_view.h"
#include "datecalc/more_page.h"
#include "datecalc/timer_editor.h"
#include "datecalc/timer_page.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/time_zone.h"
#include "formula_books_fixture.h"
#include "shell/module_catalogue.h"
#include "ui/alert_view.h"
#include "ui/date_picker.h"
#include "ui/label.h"
#include "ui/picker_view.h"
#include "ui/text_field.h"
#include "ui/text_view.h"

namespace {

constexpr double kFriday10May2024 = 1715335200.0;  // 10:00 UTC

// The recorded alerts that say a draft came back, each then dismissed.
int DraftNoticesDismissed(RecordingAlertPresenter& alerts) {
    int notices = 0;
    while (!alerts.visible().empty() && alerts.visible().front().title == "Draft Restored") {
        EXPECT_EQ(alerts.visible().front().message,
                  "What you typed here before the program ended was kept and is back in this form.");
        alerts.press(0);
        ++notices;
    }
    return notices;
}

class EditorDraftsAppTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        useRecordingControllers = false;
        wallStart = kFriday10May2024;
        writeOrder({{kModuleDateTime, true}, {kModuleBiorhythm, true}});
        foundation::createDirectories(foundation::appDataPath());
    }
    // The clock moves as on screen: a frame drawn every 50 ms.
    void run(double seconds) {
        for (double left = seconds; left > 1e-9; left -= 0.05) {
            host->advance(std::min(0.05, left));
            host->window().renderFrame();
        }
    }
    // The date module's page on its counters tab, as a start shows it.
    ZRDateCalculatorController& datePage() {
        showModule(kModuleDateTime);
        run(0.6);
        return *pager().dateCalculatorController();
    }
    // A wheel turned one row on by the mouse's wheel, and left to rest.
    void turnOneRow(ui::PickerView& wheels, int component) {
        ui::View* wheel = wheels.wheelView(component);
        ASSERT_NE(wheel, nullptr);
        EXPECT_TRUE(host->wheel(wheel->convertPoint(wheel->bounds().center(), nullptr), 1));
        run(1.2);
    }
    // The shown date wheels of `form` (the event's date panel, the birthday).
    ui::DatePicker* shownDatePicker(ui::ViewController& form) {
        return static_cast<ui::DatePicker*>(
            findShownView(*form.view(), [](ui::View& v) { return dynamic_cast<ui::DatePicker*>(&v) != nullptr; }));
    }
    void typeByKeys(const std::string& text) {
        for (char c : text) runScriptLines({std::string("type ") + c});
    }
    int draftNoticesDismissed() { return DraftNoticesDismissed(*alerts); }
};

// One editor of a new item: how the user opens it, its name field, the
// wheel the user turns, what the form then shows of it, and how the user
// saves it.
struct NewItemEditor {
    const char* name;
    std::function<ui::ViewController*()> open;
    std::function<ui::TextField*(ui::ViewController&)> nameField;
    std::function<void(ui::ViewController&)> turnWheel;
    std::function<std::string(ui::ViewController&)> turnedTo;
    std::string expected;
    const char* save;
};

class EditorDraftsTable : public EditorDraftsAppTest {
protected:
    // Add Event, from the counter turned over to its list.
    ui::ViewController* openAddEvent() {
        UICounterViewCtrl& counters = *datePage().counterPage();
        EXPECT_TRUE(host->tap(counters.container()));
        run(1.2);
        if (!tapLabelled("Add")) return nullptr;
        run(0.6);
        return counters.listView() ? counters.listView()->editor() : nullptr;
    }
    // Add Timer, from the More tab's timers.
    ui::ViewController* openAddTimer() {
        ZRDateCalculatorController& date = datePage();
        if (!tapLabelled("More")) return nullptr;
        run(0.6);
        UIDateCalMoreViewController& more = *date.m_pMoreDateCalcViewCtrl;
        tapTableRow(*more.tableView(), 0);
        run(0.6);
        if (!tapLabelled("Add")) return nullptr;
        run(0.6);
        return more.m_pTimerViewCtrl ? more.m_pTimerViewCtrl->editor() : nullptr;
    }
    // Add Profile, from the biorhythm's profiles.
    ui::ViewController* openAddProfile() {
        showModule(kModuleBiorhythm);
        run(0.6);
        ZRBiorhythmController& bio = *pager().biorhythmController();
        host->tap(bio.profileButton());
        run(0.6);
        host->tap(bio.profileController()->addButton());
        run(0.6);
        return bio.profileController()->editor();
    }

    std::vector<NewItemEditor> editors() {
        return {
            {"event",
             [this] { return openAddEvent(); },
             [](ui::ViewController& f) { return static_cast<UIAddEditCounterViewController&>(f).nameField(); },
             [this](ui::ViewController& f) {
                 // The Date row takes today; its month wheel turned on a month.
                 ASSERT_TRUE(host->tap(static_cast<UIAddEditCounterViewController&>(f).dateLabel()));
                 run(0.6);
                 ui::DatePicker* wheels = shownDatePicker(f);
                 ASSERT_NE(wheels, nullptr) << dumpText();
                 turnOneRow(wheels->pickerView(), 0);
             },
             [](ui::ViewController& f) {
                 const std::string shown = static_cast<UIAddEditCounterViewController&>(f).dateLabel()->text();
                 return shown.substr(0, shown.find(','));
             },
             "Monday", "Done"},
            {"timer",
             [this] { return openAddTimer(); },
             [](ui::ViewController& f) { return static_cast<UIAddEditCountClockViewController&>(f).nameField(); },
             [this](ui::ViewController& f) {
                 turnOneRow(*static_cast<UIAddEditCountClockViewController&>(f).pickerView(), 1);  // minutes
             },
             [](ui::ViewController& f) { return static_cast<UIAddEditCountClockViewController&>(f).timeLabel()->text(); },
             "00:01:00", "Save"},
            {"profile",
             [this] { return openAddProfile(); },
             [](ui::ViewController& f) { return static_cast<UIBioAdEditProfileViewController&>(f).nameField(); },
             [this](ui::ViewController& f) {
                 turnOneRow(static_cast<UIBioAdEditProfileViewController&>(f).datePicker()->pickerView(), 0);  // month
             },
             [](ui::ViewController& f) {
                 // The rows at the wheels' middle: month, day, year.
                 ui::PickerView& wheels = static_cast<UIBioAdEditProfileViewController&>(f).datePicker()->pickerView();
                 return std::to_string(wheels.selectedRowInComponent(0)) + " " +
                        std::to_string(wheels.selectedRowInComponent(1)) + " " +
                        std::to_string(wheels.selectedRowInComponent(2));
             },
             // June, the 10th, 2024: rows from January, the 1st and 1600.
             "5 9 424", "Done"},
        };
    }

    // The editor of a new item opened by taps, its name typed key by key
    // and a wheel turned; the form as the user left it.
    ui::ViewController* typedAndTurned(const NewItemEditor& e) {
        ui::ViewController* form = e.open();
        EXPECT_NE(form, nullptr) << dumpText();
        if (!form) return nullptr;
        EXPECT_TRUE(host->tap(e.nameField(*form)));
        typeByKeys("Dentist");
        runScriptLines({"key Return"});  // the field left, its keyboard put away
        e.turnWheel(*form);
        EXPECT_EQ(e.nameField(*form)->text(), "Dentist");
        EXPECT_EQ(e.turnedTo(*form), e.expected);
        return form;
    }

    // The new item's form typed and turned, a kill, the form opened again:
    // it shows both and says so; left by Cancel and Discard, nothing comes back.
    void typedBeforeAKillComesBack(const NewItemEditor& e) {
        startOverInAnEmptyHome();
        launch();
        ASSERT_NE(typedAndTurned(e), nullptr);
        host->advance(2);
        killApp();

        launch();
        ui::ViewController* form = e.open();
        ASSERT_NE(form, nullptr) << dumpText();
        EXPECT_EQ(e.nameField(*form)->text(), "Dentist");
        EXPECT_EQ(e.turnedTo(*form), e.expected);
        EXPECT_EQ(draftNoticesDismissed(), 1) << "nothing said where the form's values came from";

        // The name is the user's typing: Cancel asks, Discard lets it go.
        ASSERT_TRUE(tapLabelled("Cancel")) << dumpText();
        run(0.6);
        ASSERT_NE(ui::AlertView::visibleAlert(), nullptr) << "the kept name went without a question";
        ASSERT_TRUE(tapLabelled("Discard")) << dumpText();
        run(0.6);
        killApp();

        launch();
        form = e.open();
        ASSERT_NE(form, nullptr) << dumpText();
        EXPECT_EQ(e.nameField(*form)->text(), "");
        EXPECT_EQ(draftNoticesDismissed(), 0);
        quitApp();
    }

    // The new item saved: its editor opens empty after a kill.
    void savedIsNotOffered(const NewItemEditor& e) {
        startOverInAnEmptyHome();
        launch();
        ASSERT_NE(typedAndTurned(e), nullptr);
        ASSERT_TRUE(tapLabelled(e.save)) << dumpText();
        run(0.6);
        EXPECT_TRUE(alerts->visible().empty()) << alerts->visible().front().message;
        killApp();

        launch();
        ui::ViewController* form = e.open();
        ASSERT_NE(form, nullptr) << dumpText();
        EXPECT_EQ(e.nameField(*form)->text(), "");
        EXPECT_EQ(draftNoticesDismissed(), 0);
        quitApp();
    }

    foundation::ScopedSystemTimeZone zone{foundation::TimeZone::gmt()};
};

// Mended: a kill lost the name typed and the wheel turned in a new event's,
// timer's or profile's editor.
TEST_F(EditorDraftsTable, ANewItemTypedBeforeAKillComesBackWhenItsEditorOpensAgain) {
    for (const NewItemEditor& e : editors()) {
        SCOPED_TRACE(e.name);
        typedBeforeAKillComesBack(e);
    }
}

// A new item saved leaves no draft behind.
TEST_F(EditorDraftsTable, ANewItemSavedIsNotOfferedAgain) {
    for (const NewItemEditor& e : editors()) {
        SCOPED_TRACE(e.name);
        savedIsNotOffered(e);
    }
}

// An edited profile's name typed before a kill comes back in that
// profile's editor, and in no new profile's.
TEST_F(EditorDraftsTable, AnEditedProfileComesBackInItsOwnEditorOnly) {
    launch();
    UIBioAdEditProfileViewController* form = static_cast<UIBioAdEditProfileViewController*>(openAddProfile());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(host->tap(form->nameField()));
    typeByKeys("Ann");
    ASSERT_TRUE(tapLabelled("Done")) << dumpText();
    run(0.6);
    UIBioProfileViewController& profiles = *pager().biorhythmController()->profileController();
    ASSERT_EQ(profiles.profileList().count(), 1);

    // Edit, as the list's Edit and a tap on the row's name open it.
    auto openAnnsEditor = [&] {
        ASSERT_TRUE(tapLabelled("Edit")) << dumpText();
        run(0.6);
        ASSERT_TRUE(tapLabelled("Ann")) << dumpText();
        run(0.6);
    };
    openAnnsEditor();
    form = profiles.editor();
    ASSERT_TRUE(form && form->m_bModeEdit()) << dumpText();
    ASSERT_EQ(form->nameField()->text(), "Ann");
    ASSERT_TRUE(host->tap(form->nameField()));
    typeByKeys("ie");
    host->advance(2);
    killApp();

    launch();
    form = static_cast<UIBioAdEditProfileViewController*>(openAddProfile());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->nameField()->text(), "") << "Ann's edit came into a new profile";
    EXPECT_EQ(draftNoticesDismissed(), 0);
    ASSERT_TRUE(tapLabelled("Cancel")) << dumpText();
    run(0.6);
    openAnnsEditor();
    form = pager().biorhythmController()->profileController()->editor();
    ASSERT_TRUE(form && form->m_bModeEdit());
    EXPECT_EQ(form->nameField()->text(), "Annie");
    EXPECT_EQ(draftNoticesDismissed(), 1);
    quitApp();
}

// One editor of an item of the formula books: where the item's row is (the
// rows tapped down to its list), another item of that list, and what the
// user changes: the name or the description typed over, or the type tapped
// by its word. `changed` is what the editor then shows of it, as typed.
struct ItemEditorRow {
    enum class Change { Name, Description, Type };
    const char* journey;
    std::vector<std::string> path;
    std::string item;
    std::string sibling;
    Change change;
    std::string changed;
    bool leaveByEscape;
    // Done refuses the change (a calculable formula needs a parameter).
    bool doneRefused = false;
};

class FormulaEditorDraftsTable : public FormulaBooksAppTest {
protected:
    static std::vector<ItemEditorRow> rows() {
        using C = ItemEditorRow::Change;
        return {
            {"category", {"Astrophysic"}, "Cosmology", "Stars", C::Name, "qusg", false},
            {"formula", {"Astrophysic", "Cosmology"}, "Hubble's law", "Friedmann equation", C::Name, "qusg", true},
            {"formula with a list of values", {"Electric Engineering", "DC circuits"}, "Resistance of a wire",
             "Ohm's law", C::Description, "cxpu qjffm", false},
            {"theory", {"Astrophysic", "Cosmology"}, "Friedmann equation", "Hubble's law", C::Type, "Cheat sheet", true},
            {"cheat sheet", {"Astrophysic", "Cosmology"}, "Astronomical units", "Hubble's law", C::Type, "Calculable",
             false, true},
        };
    }

    // The editor the list shows, whichever kind.
    ui::ViewController* shownEditor() {
        ui::NavigationController* page = list().editorPage();
        return page && !page->viewControllers().empty() ? page->viewControllers().front().get() : nullptr;
    }
    // The editor of the row of that name, from its item sheet's Edit.
    ui::ViewController* openEditorOn(const std::string& name) {
        tapIcon(name);
        if (HasFatalFailure() || !tapLabel("Edit")) return nullptr;
        host->snapshot();  // laid out as the frame the user sees
        return shownEditor();
    }
    // What the editor shows of the row's change: the box's text, or the
    // word of the type chosen.
    static std::string shown(const ItemEditorRow& r, ui::ViewController& editor) {
        if (auto* category = dynamic_cast<EditDirFormulaViewController*>(&editor))
            return category->m_pEditFormulaName()->text();
        auto* formula = dynamic_cast<EditFormulaViewController*>(&editor);
        if (!formula) return "(no editor)";
        switch (r.change) {
        case ItemEditorRow::Change::Name: return formula->m_pForm1()->m_pEditFormulaName()->text();
        case ItemEditorRow::Change::Description: return formula->m_pForm1()->m_pEditDescription()->text();
        case ItemEditorRow::Change::Type: {
            ui::SegmentedControl& type = *formula->m_pForm1()->m_pSegCtrl();
            return type.titleForSegment(type.selectedSegmentIndex());
        }
        }
        return {};
    }
    // The change made as the user makes it: the box tapped, its text
    // selected and typed over one key at a time; or the type's word tapped.
    void change(const ItemEditorRow& r, ui::ViewController& editor) {
        ui::View* box = nullptr;
        if (auto* category = dynamic_cast<EditDirFormulaViewController*>(&editor)) box = category->m_pEditFormulaName();
        auto* formula = dynamic_cast<EditFormulaViewController*>(&editor);
        if (formula && r.change == ItemEditorRow::Change::Name) box = formula->m_pForm1()->m_pEditFormulaName();
        if (formula && r.change == ItemEditorRow::Change::Description) box = formula->m_pForm1()->m_pEditDescription();
        if (box) {
            if (!box->isFirstResponder()) {
                ASSERT_TRUE(host->tap(box));
            }
            host->pressKey(ui::Key::SelectAll);
            typeByKeys(r.changed);
            return;
        }
        ASSERT_NE(formula, nullptr);
        ui::SegmentedControl& type = *formula->m_pForm1()->m_pSegCtrl();
        const std::vector<ui::Rect> segments = type.segmentRects();
        for (int i = 0; i < type.numberOfSegments(); ++i)
            if (type.titleForSegment(i) == r.changed) {
                const ui::Rect at = type.convertRect(segments[static_cast<std::size_t>(i)], nullptr);
                host->tap(ui::Point{at.midX(), at.midY()});
                calm();
                return;
            }
        FAIL() << "no type \"" << r.changed << "\"";
    }
    // The editor left by its back control or Escape; a question about typed
    // work is answered Discard.
    void leave(const ItemEditorRow& r, bool asks) {
        if (r.leaveByEscape) {
            ui::Responder* focused = host->window().firstResponder();
            if (dynamic_cast<ui::TextField*>(focused) || dynamic_cast<ui::TextView*>(focused)) {
                host->pressKey(ui::Key::Escape);  // the box left
                calm();
            }
            host->pressKey(ui::Key::Escape);
        } else {
            ASSERT_TRUE(host->tap(barBackControl()));
        }
        calm();
        if (asks) {
            ASSERT_NE(alert(), nullptr) << "the kept text went without a question";
            ASSERT_TRUE(tapLabel("Discard"));
        }
        ASSERT_EQ(list().editorPage(), nullptr) << shownLabels();
    }
    // A start on the row's list, from the books (a start may show the
    // list that was open before).
    void launchOnTheList(const ItemEditorRow& r) {
        launch();
        showPage();
        ASSERT_NO_FATAL_FAILURE(upToTheBooks());
        ASSERT_NO_FATAL_FAILURE(browse(r.path));
    }
    // The row's change made, then `end` (a kill or a quit) after a second;
    // the next start's editor of another item of the list shows that item
    // and offers nothing, the item's own shows the change and says so.
    // Left and discarded, nothing comes back.
    void changedBeforeTheEndComesBack(const ItemEditorRow& r, const std::function<void()>& end) {
        startOverInAnEmptyHome();
        ASSERT_NO_FATAL_FAILURE(launchOnTheList(r));
        ui::ViewController* editor = openEditorOn(r.item);
        ASSERT_NE(editor, nullptr) << shownLabels();
        const std::string stored = shown(r, *editor);
        ASSERT_NE(stored, r.changed);
        ASSERT_NO_FATAL_FAILURE(change(r, *editor));
        ASSERT_EQ(shown(r, *editor), r.changed);
        host->advance(1);
        end();

        ASSERT_NO_FATAL_FAILURE(launchOnTheList(r));
        editor = openEditorOn(r.sibling);
        ASSERT_NE(editor, nullptr) << shownLabels();
        EXPECT_EQ(DraftNoticesDismissed(*alerts), 0) << "another item's change came into " << r.sibling;
        ASSERT_NO_FATAL_FAILURE(leave(r, false));
        editor = openEditorOn(r.item);
        ASSERT_NE(editor, nullptr) << shownLabels();
        EXPECT_EQ(shown(r, *editor), r.changed);
        EXPECT_EQ(DraftNoticesDismissed(*alerts), 1) << "nothing said where the change came from";
        // Typed text is the user's work: leaving asks first.
        ASSERT_NO_FATAL_FAILURE(leave(r, r.change != ItemEditorRow::Change::Type));
        killApp();

        ASSERT_NO_FATAL_FAILURE(launchOnTheList(r));
        editor = openEditorOn(r.item);
        ASSERT_NE(editor, nullptr) << shownLabels();
        EXPECT_EQ(shown(r, *editor), stored);
        EXPECT_EQ(DraftNoticesDismissed(*alerts), 0);
        quitApp();
    }

    // The row's change made and saved by the bar's Done (a save that would
    // drop what the record cannot hold asks first: Save). A change Done
    // refuses is still the user's, and still kept.
    void savedIsNotOffered(const ItemEditorRow& r) {
        startOverInAnEmptyHome();
        ASSERT_NO_FATAL_FAILURE(launchOnTheList(r));
        ui::ViewController* editor = openEditorOn(r.item);
        ASSERT_NE(editor, nullptr) << shownLabels();
        ASSERT_NO_FATAL_FAILURE(change(r, *editor));
        ASSERT_TRUE(tapLabel(dynamic_cast<EditDirFormulaViewController*>(editor) ? "Done" : " Done "))
            << shownLabels();
        if (alert() && labelled("Save")) {
            ASSERT_TRUE(tapLabel("Save"));
        }
        if (r.doneRefused) {
            ASSERT_NE(alert(), nullptr) << "Done took the change";
            ASSERT_TRUE(tapLabel("OK"));
            ASSERT_NE(list().editorPage(), nullptr);
        } else {
            ASSERT_EQ(alert(), nullptr) << alert()->message();
            ASSERT_EQ(list().editorPage(), nullptr) << shownLabels();
        }
        host->advance(1);
        killApp();

        ASSERT_NO_FATAL_FAILURE(launchOnTheList(r));
        editor = openEditorOn(r.change == ItemEditorRow::Change::Name ? r.changed : r.item);
        ASSERT_NE(editor, nullptr) << shownLabels();
        EXPECT_EQ(shown(r, *editor), r.changed);
        EXPECT_EQ(DraftNoticesDismissed(*alerts), r.doneRefused ? 1 : 0);
        quitApp();
    }

    // A draft file that does not read is passed over: the editor shows the
    // item as stored and keeps the next change as any other.
    void damagedDraftIsPassedOver(const ItemEditorRow& r) {
        startOverInAnEmptyHome();
        ASSERT_NO_FATAL_FAILURE(launchOnTheList(r));
        ui::ViewController* editor = openEditorOn(r.item);
        ASSERT_NE(editor, nullptr) << shownLabels();
        const std::string stored = shown(r, *editor);
        auto* category = dynamic_cast<EditDirFormulaViewController*>(editor);
        auto* formula = dynamic_cast<EditFormulaViewController*>(editor);
        const std::filesystem::path draft = category ? category->draftFile() : formula->draftFile();
        ASSERT_NO_FATAL_FAILURE(leave(r, false));
        killApp();
        ASSERT_TRUE(foundation::writeFileAtomically(draft, "<?xml version=\"1.0\"?><plist><dict><key>form"));

        ASSERT_NO_FATAL_FAILURE(launchOnTheList(r));
        editor = openEditorOn(r.item);
        ASSERT_NE(editor, nullptr) << shownLabels();
        EXPECT_EQ(shown(r, *editor), stored);
        EXPECT_EQ(DraftNoticesDismissed(*alerts), 0);
        ASSERT_NO_FATAL_FAILURE(change(r, *editor));
        host->advance(1);
        killApp();

        ASSERT_NO_FATAL_FAILURE(launchOnTheList(r));
        editor = openEditorOn(r.item);
        ASSERT_NE(editor, nullptr) << shownLabels();
        EXPECT_EQ(shown(r, *editor), r.changed);
        quitApp();
    }
};

// Mended: a kill lost what was typed or chosen in an item's editor.
TEST_F(FormulaEditorDraftsTable, AChangeMadeBeforeAKillComesBackInThatItemsEditorOnly) {
    for (const ItemEditorRow& r : rows()) {
        SCOPED_TRACE(r.journey);
        changedBeforeTheEndComesBack(r, [this] { killApp(); });
    }
}

// Mended: a quit lost it too.
TEST_F(FormulaEditorDraftsTable, AChangeMadeBeforeAQuitComesBackInThatItemsEditorOnly) {
    for (const ItemEditorRow& r : rows()) {
        SCOPED_TRACE(r.journey);
        changedBeforeTheEndComesBack(r, [this] { quitApp(); });
    }
}

// Saved by Done, a change leaves nothing to offer; refused, it stays kept.
TEST_F(FormulaEditorDraftsTable, AChangeSavedIsNotOfferedAgain) {
    for (const ItemEditorRow& r : rows()) {
        SCOPED_TRACE(r.journey);
        savedIsNotOffered(r);
    }
}

// A damaged draft file is passed over.
TEST_F(FormulaEditorDraftsTable, ADamagedDraftIsPassedOver) {
    for (const ItemEditorRow& r : rows()) {
        SCOPED_TRACE(r.journey);
        damagedDraftIsPassedOver(r);
    }
}

}  // namespace
