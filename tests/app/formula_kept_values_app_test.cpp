// The formula calculate page keeps what the user typed into a formula's
// parameters: after a kill or a quit, the formula reached again by the
// list's search shows each field as typed, a number still being typed
// included, and the next digit goes on with that number. Another formula
// opens as it always did, and a page opened and left unchanged writes
// nothing. Expectations are the keys typed, read back by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/main_view_controller.h"
#include "app_test_support.h"
#include "foundation/background_saves.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "keyboard/editor/my_led_view_lite.h"
#include "keyboard/key_codes.h"
#include "screens/formula_controller.h"
#include "screens/parameter_data_list.h"
#include "screens/ui_image_control.h"
#include "ui/button.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"

namespace {

class FormulaKeptValuesAppTest : public FormulaCalculateAppTest {
protected:
    void SetUp() override {
        FormulaCalculateAppTest::SetUp();
        foundation::createDirectories(foundation::appDataPath());
    }
    std::vector<std::string> shownRows(int count) {
        std::vector<std::string> out;
        for (int row = 0; row < count; ++row) out.push_back(shown(row));
        return out;
    }
    // The fields as the screen shows them: a number typed up to its point
    // shows its point, which the calculation reads as the number it ends.
    std::vector<std::string> typedRows(int count) {
        std::vector<std::string> out;
        for (int row = 0; row < count; ++row) out.push_back(page().rowViews(row).m_pLEDView->accessibilityValue());
        return out;
    }
    // Typed on the desktop keyboard, one key event a character.
    void type(const std::string& text) {
        for (char c : text) {
            host->typeText(std::string(1, c));
            host->advance(0.02);
        }
    }
    // Ohm's law (v = i*r, i = v/r, r = v/i: rows 0, 1, 2) found by the
    // list's search, v chosen by its radio button, i and r typed and "="
    // pressed: v = 0.5 * 12 = 6, shown with the page's five decimals.
    void solveOhmsLawForV() {
        openFormulaFoundBy("Ohm");
        ASSERT_EQ(page().curNode()->formulaName(), "Ohm's law");
        host->snapshot();
        ASSERT_TRUE(host->tap(page().rowViews(0).m_pCheckboxView.get()));
        host->advance(0.3);
        ASSERT_EQ(page().boxTypes().at(0), kBoxChosen);
        tapField(1);
        type("0.5");
        tapField(2);
        type("12");
        tapKeyCode(page().keyboard(), KeyCode::KeyEquals, 0.3);
        ASSERT_EQ(shownRows(3), (std::vector<std::string>{"6.00000", "0.5", "12"}));
    }
    // Every file of the home with its bytes.
    std::vector<std::pair<std::string, std::string>> homeFiles() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path())) {
            if (!entry.is_regular_file()) continue;
            out.emplace_back(std::filesystem::relative(entry.path(), home.path()).string(),
                             foundation::readFileText(entry.path().string()).value_or(""));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

// The voltage divider's rows: input voltage, output voltage, the upper
// and the lower resistor (the unknown).
constexpr const char* kDividerName = "Voltage divider";

// How the program ends: killed, else quit.
class FormulaKeptValuesByEnd : public FormulaKeptValuesAppTest, public ::testing::WithParamInterface<bool> {};

// Three fields typed key by key, the last one left on its point; the
// program ends 0.02 s after the last key. Started again, the formula found
// again shows the three as typed, and a 5 goes on the number being typed.
TEST_P(FormulaKeptValuesByEnd, TypedFieldsComeBackAndTheNextDigitGoesOnTheNumber) {
    launch();
    openFormulaFoundBy(kDividerName);
    ASSERT_EQ(page().curNode()->formulaName(), kDividerName);
    tapField(0);
    host->pressKey(ui::Key::Backspace);
    type("12");
    tapField(2);
    type("4.7");
    tapField(1);
    type("3.");
    if (GetParam())
        killApp();
    else
        quitApp();

    launch();
    openFormulaFoundBy(kDividerName);
    ASSERT_EQ(page().curNode()->formulaName(), kDividerName);
    EXPECT_EQ(typedRows(4), (std::vector<std::string>{"12", "3.", "4.7", ""}));
    EXPECT_EQ(shownRows(4), (std::vector<std::string>{"12", "3", "4.7", ""}));
    type("5");
    EXPECT_EQ(shownRows(4), (std::vector<std::string>{"12", "3.5", "4.7", ""}));
    quitApp();
}

INSTANTIATE_TEST_SUITE_P(Ends, FormulaKeptValuesByEnd, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Kill" : "Quit"; });

// Typed into one formula, another opened (a field picked, nothing typed)
// and left: it opens empty, no file of the home changes, and the first
// formula still shows its values after a kill; typed back to empty, it
// opens empty after the next kill and its file is gone.
TEST_F(FormulaKeptValuesAppTest, AnotherFormulaIsUnaffectedAndAnUnchangedPageWritesNothing) {
    launch();
    openFormulaFoundBy(kDividerName);
    tapField(1);
    type("2.5");
    killApp();

    launch();
    const auto before = homeFiles();
    openFormulaFoundBy("Ohm");
    const int ohmRows = page().tableView()->numberOfRowsInSection(0);
    ASSERT_GT(ohmRows, 1);
    EXPECT_EQ(shownRows(ohmRows), std::vector<std::string>(static_cast<std::size_t>(ohmRows), ""));
    tapField(1);
    host->pressKey(ui::Key::Escape);
    host->advance(0.5);
    foundation::finishBackgroundSaves();
    const auto after = homeFiles();
    // The list's own session and the last tab may be written; nothing else.
    std::vector<std::string> changed;
    for (const auto& file : after)
        if (std::find(before.begin(), before.end(), file) == before.end()) changed.push_back(file.first);
    for (const std::string& name : changed)
        EXPECT_EQ(name.find("formulaCalculatePage"), std::string::npos) << name << " written by an unchanged page";
    auto isKeptPage = [](const auto& file) { return file.first.find("formulaCalculatePage") != std::string::npos; };
    EXPECT_TRUE(std::any_of(after.begin(), after.end(), isKeptPage)) << "the first formula's values went";
    killApp();

    launch();
    openFormulaFoundBy(kDividerName);
    EXPECT_EQ(shownRows(4), (std::vector<std::string>{"", "2.5", "", ""}));
    tapField(1);
    for (int i = 0; i < 3; ++i) host->pressKey(ui::Key::Backspace);
    host->advance(0.1);
    EXPECT_EQ(shown(1), "");
    killApp();

    launch();
    openFormulaFoundBy(kDividerName);
    EXPECT_EQ(shownRows(4), (std::vector<std::string>{"", "", "", ""}));
    const std::filesystem::path file = std::filesystem::path(foundation::appDataPath()) / "formulaCalculatePage.plist";
    EXPECT_FALSE(std::filesystem::exists(file)) << "values typed away again were left in the file";
    quitApp();
}

// Ohm's law solved for v (0.5 * 12 = 6). After a kill the page shows it all again, the
// radio on v; a digit then starts a new calculation as it did before.
TEST_F(FormulaKeptValuesAppTest, TheChosenUnknownAndItsResultComeBackAfterAKill) {
    launch();
    solveOhmsLawForV();
    if (HasFatalFailure()) return;
    killApp();

    launch();
    openFormulaFoundBy("Ohm");
    EXPECT_EQ(page().boxTypes(), (std::vector<int>{kBoxChosen, kBoxNotChosen, kBoxNotChosen}));
    EXPECT_EQ(shownRows(3), (std::vector<std::string>{"6.00000", "0.5", "12"}));
    type("3");
    EXPECT_EQ(shownRows(3), (std::vector<std::string>{"", "0.5", "123"}));
    quitApp();
}

// A value pasted by the field's own menu (a long press, then Paste) is a
// change like a typed one: the result worked out before it goes, as a key
// would clear it, and a kill right after the paste keeps the pasted value.
TEST_F(FormulaKeptValuesAppTest, AValuePastedByTheFieldsMenuStartsANewCalculationAndOutlivesAKill) {
    launch();
    solveOhmsLawForV();
    if (HasFatalFailure()) return;

    pasteByFieldMenu(*page().rowViews(2).m_pLEDView, "4");
    EXPECT_EQ(shownRows(3), (std::vector<std::string>{"", "0.5", "124"}));
    killApp();

    launch();
    openFormulaFoundBy("Ohm");
    EXPECT_EQ(shownRows(3), (std::vector<std::string>{"", "0.5", "124"}));
    quitApp();
}

// A form chosen from the forms list and a value typed in it: after a quit
// the formula opens on that form, its name on the form button, the value
// in its field.
TEST_F(FormulaKeptValuesAppTest, AFormChosenAndTypedInComesBackOnThatForm) {
    launch();
    openFormulaFoundBy("Equations of uniform acceleration");
    host->snapshot();
    ASSERT_TRUE(host->tap(page().formButton()));
    host->advance(0.5);
    ASSERT_NE(page().formulaFormList(), nullptr);
    ui::TableView& forms = *page().formulaFormList()->tableView();
    ASSERT_TRUE(host->tap(forms.cellForRowAtIndexPath(ui::IndexPath::forRow(2, 0))));
    host->advance(0.5);
    host->finishAnimations();
    ASSERT_EQ(page().curForm(), 2u);
    tapField(1);
    type("7");
    quitApp();

    launch();
    openFormulaFoundBy("Equations of uniform acceleration");
    EXPECT_EQ(page().curForm(), 2u);
    EXPECT_EQ(page().formButton()->titleForState(ui::kControlStateNormal), "Speed after a distance");
    EXPECT_EQ(shown(1), "7");
    quitApp();
}

// The divider as the library holds it: its UUID, its parameters' names and
// the box types its page opens with.
struct KeptDivider {
    std::string uuid;
    std::vector<std::string> names;
    std::vector<int> boxes;
};

// The divider's kept page as the page writes it, row 1 holding a 7 (the key
// 7 typed into its field); `change`, when given, spoils one of its values.
foundation::Dictionary keptDividerPage(const KeptDivider& divider,
                                       const std::function<void(foundation::Dictionary&, foundation::Array&)>& change) {
    foundation::Array rows;
    for (std::size_t i = 0; i < divider.names.size(); ++i) {
        foundation::Array field;
        if (i == 1) field.append("7");
        rows.append(foundation::Dictionary{{"name", divider.names[i]}, {"box", divider.boxes.at(i)}, {"check", 0},
                                           {"choice", 0}, {"field", field}, {"caret", i == 1 ? 1 : 0}});
    }
    foundation::Dictionary page{{"uuid", divider.uuid}, {"form", 0}, {"rows", rows}, {"selected", 1}};
    if (change) change(page, rows);
    return page;
}

std::string keptXml(const foundation::Value& value) {
    const auto bytes = foundation::serializePropertyList(value, foundation::PlistFormat::Xml);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// One value of the divider's kept page spoilt: a key of the page, or a row.
using KeptPageSpoiler = std::function<void(foundation::Dictionary&, foundation::Array&)>;

KeptPageSpoiler rowSet(std::size_t row, const char* key, foundation::Value value) {
    return [=](foundation::Dictionary&, foundation::Array& rows) {
        foundation::Dictionary shared = *rows.at(row).asDictionary();  // a handle: the row itself changes
        shared.set(key, value);
    };
}

KeptPageSpoiler pageSet(const char* key, foundation::Value value) {
    return [=](foundation::Dictionary& page, foundation::Array&) { page.set(key, value); };
}

struct SpoiltKeptPage {
    const char* what;
    KeptPageSpoiler spoil;
};

// A kept file that is damaged, of another kind, of another formula, or no
// longer fits the formula is passed over: the formula opens afresh, and the
// program goes on. The file as the page writes it shows its 7.
TEST_F(FormulaKeptValuesAppTest, ADamagedOrForeignKeptFileOpensTheFormulaAfresh) {
    launch();
    openFormulaFoundBy(kDividerName);
    KeptDivider divider;
    divider.uuid = page().curNode()->formulaUUID().value_or("");
    ASSERT_FALSE(divider.uuid.empty());
    for (const foundation::Value& p : page().curNode()->formulaParameterArrayForForm(0).value_or(foundation::Array()))
        divider.names.push_back(p.asDictionary() ? p.asDictionary()->getString("Name") : "");
    ASSERT_EQ(divider.names.size(), 4u);
    divider.boxes = page().boxTypes();
    ASSERT_EQ(divider.boxes.size(), 4u);
    // A field picked and nothing typed: the page as it opened keeps nothing.
    tapField(2);
    quitApp();
    const std::filesystem::path file = std::filesystem::path(foundation::appDataPath()) / "formulaCalculatePage.plist";
    EXPECT_FALSE(std::filesystem::exists(file)) << "a page left as it opened was written";

    const std::string written = keptXml(keptDividerPage(divider, nullptr));
    struct KeptPageFile {
        std::string what;
        std::string bytes;
        std::string row1;  // what row 1 then shows
    };
    std::vector<KeptPageFile> files = {
        {"as written", written, "7"},
        {"empty", "", ""},
        {"random bytes", std::string("\x00\xff\x13garbage\x80", 11), ""},
        {"cut short", written.substr(0, 200), ""},
        {"a list", keptXml(foundation::Array{1, 2}), ""},
    };
    const std::vector<SpoiltKeptPage> spoilt = {
        {"another formula", pageSet("uuid", "00000000-0000-0000-0000-000000000000")},
        {"another form", pageSet("form", 3)},
        {"a negative form", pageSet("form", -1)},
        {"the form as text", pageSet("form", "0")},
        {"the chosen field past the rows", pageSet("selected", 4)},
        {"a row missing", [](auto&, auto& rows) { rows.removeAt(3); }},
        {"a row too many", [](auto&, auto& rows) { rows.append(rows.at(0)); }},
        {"a row of text", [](auto&, auto& rows) { rows.set(2, "row"); }},
        {"a row renamed", rowSet(0, "name", "Q")},
        {"a box type unknown", rowSet(0, "box", 9)},
        {"two unknowns",
         [](auto& page, auto& rows) {
             for (std::size_t r = 0; r < 4; ++r) rowSet(r, "box", 1)(page, rows);
         }},
        {"an object of a number", rowSet(1, "field", foundation::Array{7})},
        {"an empty object", rowSet(1, "field", foundation::Array{""})},
        {"an object too long for the field", rowSet(1, "field", foundation::Array{std::string(300, '7')})},
        {"the caret past the end", rowSet(1, "caret", 5)},
        {"a yes/no of 2", rowSet(0, "check", 2)},
        {"a list choice out of the list", rowSet(0, "choice", 3)},
    };
    for (const SpoiltKeptPage& s : spoilt) files.push_back({s.what, keptXml(keptDividerPage(divider, s.spoil)), ""});

    for (const KeptPageFile& f : files) {
        SCOPED_TRACE(f.what);
        ASSERT_TRUE(foundation::writeFileAtomically(file, f.bytes));
        launch();
        openFormulaFoundBy(kDividerName);
        ASSERT_EQ(page().curNode()->formulaName(), kDividerName);
        EXPECT_EQ(shownRows(4), (std::vector<std::string>{"", f.row1, "", ""}));
        quitApp();
        std::error_code ignored;
        std::filesystem::remove(file.string() + ".damaged", ignored);
    }
}

}  // namespace
