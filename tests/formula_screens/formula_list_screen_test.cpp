// The list screen's life: construction, the edit notification, the editors
// it holds and lets go, and its last-session file.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/file_system.h"
#include "formula_list_fixture.h"
#include "library/module_state.h"
#include "screens/formula_images.h"
#include "editors/formula_editors.h"
#include "store/book_file.h"
#include "store/byte_cursor.h"
#include "store/session_file.h"

namespace {

// Replaces the list's own refresh with a counter, so a test can see how often the edit
// notification was delivered without any rows being rebuilt.
class CountingList : public FormulaViewController {
public:
    void updateFormulaListAfterEdit() override { ++edits; }
    int edits = 0;
};

// Compares the whole struct byte by byte with a zeroed node whose level is -1 and whose type has
// every bit set. Characters left behind a terminator therefore count as a difference: a name
// buffer that held "old" and had only its first character cleared would not pass.
bool isNoNode(const _fornode& node) {
    _fornode expected{};
    expected.m_nLevelNode = -1;
    expected.m_uiNodeType = 0xFFFFFFFFu;
    return std::memcmp(&node, &expected, sizeof node) == 0;
}

// A failed ASSERT returns from this helper alone, so the calling test runs on after the failure is
// recorded.
void writeBytes(const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(foundation::writeFileAtomically(LastSessionFilePath(), bytes));
}

// Builds a last-session file by hand: the book as a counted text, a 32-bit flag, and only for flag
// 1 the numbers in `tail` (type first, then level), the name and the trace. Each text costs 4
// bytes for its count plus its characters, so "Optics" with flag 0 gives 4 + 6 + 4 = 14 bytes.
std::vector<std::uint8_t> sessionBytes(const std::string& book, std::int32_t flag, std::vector<std::int32_t> tail = {},
                                       const std::string& name = "", const std::string& trace = "") {
    BookWriter out;
    out.text(book);
    out.i32(flag);
    // With any other flag the file ends here, and the tail, name and trace arguments are ignored.
    if (flag == 1) {
        for (std::int32_t v : tail) out.i32(v);
        out.text(name);
        out.text(trace);
    }
    return out.take();
}

}  // namespace

using FormulaListScreen = FormulaListTest;

// ---------------------------------------------------------------- construction

TEST_F(FormulaListScreen, ConstructionSetsNoMovePendingAndLoadsTheIconsInOrder) {
    // Starts from a value other than -1, so that the -1 checked below can only come from the
    // constructor.
    formulaModuleState().m_nPendingMove = 0;
    FormulaViewController screen;
    EXPECT_EQ(formulaModuleState().m_nPendingMove, -1);
    ASSERT_EQ(screen.m_arrImages.size(), 4u);
    // The position in this array is the index the image must have in m_arrImages; note that cs.png
    // stands before fx2.png.
    const char* names[] = {"fImages/fx0.png", "fImages/fx1.png", "fImages/cs.png", "fImages/fx2.png"};
    for (int i = 0; i < 4; ++i) {
        const ui::Image expected = FormulaResourceImage(names[i]);
        // Guards the size comparison: if the resource could not be loaded, two empty images would
        // agree in size and prove nothing.
        ASSERT_FALSE(expected.isNull()) << names[i];
        EXPECT_EQ(screen.m_arrImages[i].pixelWidth(), expected.pixelWidth()) << names[i];
        EXPECT_EQ(screen.m_arrImages[i].pixelHeight(), expected.pixelHeight()) << names[i];
    }
    EXPECT_EQ(screen.m_pEditFormulaController, nullptr);
    EXPECT_EQ(screen.m_pEditDirFormulasController, nullptr);
    EXPECT_TRUE(screen.m_vecShowingFormulaIds.empty());
    EXPECT_TRUE(screen.arrSearchResult.empty());
    EXPECT_EQ(screen.navItem, nullptr);
}

TEST_F(FormulaListScreen, TheEditNotificationReachesTheScreenFromAnySenderUntilItGoes) {
    auto screen = std::make_unique<CountingList>();
    // Only the address of this variable matters; it serves as a sender the screen knows nothing
    // about.
    int other = 0;
    auto& centre = foundation::NotificationCenter::defaultCenter();
    centre.post(FormulaViewController::kEditNotification, nullptr);
    centre.post(FormulaViewController::kEditNotification, &other);
    // One post had no sender and one had a foreign sender. Both must arrive, so the screen has to
    // register without filtering by sender.
    EXPECT_EQ(screen->edits, 2);
    // The default centre outlives the screen, so destruction must end the registration; otherwise
    // the next post would call into a deleted object.
    screen.reset();
    centre.post(FormulaViewController::kEditNotification, nullptr);  // reaches nothing, crashes nothing
}

TEST_F(FormulaListScreen, TeardownLetsGoOfTheEditorsItHolds) {
    // Weak pointers watch the editors without keeping them alive, so they expire exactly when the
    // last shared owner lets go.
    std::weak_ptr<EditFormulaViewController> formula;
    std::weak_ptr<EditDirFormulaViewController> category;
    {
        // The inner block ends the screen's life before the checks. The temporaries from
        // make_shared are gone by then, which leaves the screen as the only owner.
        FormulaViewController screen;
        screen.m_pEditFormulaController = std::make_shared<EditFormulaViewController>();
        screen.m_pEditDirFormulasController = std::make_shared<EditDirFormulaViewController>();
        formula = screen.m_pEditFormulaController;
        category = screen.m_pEditDirFormulasController;
    }
    EXPECT_TRUE(formula.expired());
    EXPECT_TRUE(category.expired());
}

// In the table both editors survive only while the formula editor is the controller shown. Showing
// the list or the category editor drops whatever is held, even when the category editor itself is
// the one on display.
TEST_F(FormulaListScreen, TheNavigationCallbackReleasesTheEditorsAsTheTableSays) {
    struct Case {
        const char* what;
        bool formulaHeld, categoryHeld;
        int shown;  // 0 the formula editor, 1 the list, 2 the category editor
        bool formulaAfter, categoryAfter;
    };
    const Case cases[] = {
        {"the formula editor shown", true, true, 0, true, true},
        {"the list shown again", true, true, 1, false, false},
        {"the category editor right after it opens", false, true, 2, false, false},
        {"nothing held", false, false, 1, false, false},
    };
    // Each case gets a new screen, so editors held in one row of the table cannot carry over into
    // the next.
    for (const Case& c : cases) {
        FormulaViewController screen;
        // Both editors are created for every case and owned here as well. The callback can then
        // release its own reference to the very controller that was passed as shown, and the
        // object stays valid for the second call.
        auto formulaEditor = std::make_shared<EditFormulaViewController>();
        auto categoryEditor = std::make_shared<EditDirFormulaViewController>();
        if (c.formulaHeld) screen.m_pEditFormulaController = formulaEditor;
        if (c.categoryHeld) screen.m_pEditDirFormulasController = categoryEditor;
        ui::NavigationController nav;
        // The casts give the branches one common type; pointers to three different controller
        // classes could not meet in a conditional expression otherwise.
        ui::ViewController* shown = c.shown == 0 ? static_cast<ui::ViewController*>(formulaEditor.get())
                                    : c.shown == 1 ? static_cast<ui::ViewController*>(&screen)
                                                   : static_cast<ui::ViewController*>(categoryEditor.get());
        screen.didShowViewController(nav, *shown, false);
        EXPECT_EQ(screen.m_pEditFormulaController != nullptr, c.formulaAfter) << c.what;
        EXPECT_EQ(screen.m_pEditDirFormulasController != nullptr, c.categoryAfter) << c.what;
        screen.didShowViewController(nav, *shown, false);  // a second call changes nothing more
        EXPECT_EQ(screen.m_pEditFormulaController != nullptr, c.formulaAfter) << c.what;
    }
}

TEST_F(FormulaListScreen, TheOperationsKeptForTheirSendersChangeNothing) {
    FormulaViewController screen;
    // Set after the screen is built, because the constructor puts -1 here. The 7 must still be
    // there at the end.
    formulaModuleState().m_nPendingMove = 7;
    std::vector<std::int32_t> ids{1, 2};
    screen.didDeselectedRow();
    screen.tableViewRowClicked();
    screen.switchToCalculate();
    screen.getChildNode(&ids, "1.", "file");
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(formulaModuleState().m_nPendingMove, 7);
    EXPECT_EQ(screen.m_nSelectedRow, 0);
    EXPECT_FALSE(screen.m_bAccessoryAction);
}

TEST_F(FormulaListScreen, TheBooksAreTheSevenBuiltInOnesAndTheUsersWhenItHasItsFile) {
    FormulaViewController screen;
    // The 42 shows that getBooks replaces the contents of the vector: it must be gone from the
    // result, not stand in front of the books.
    std::vector<std::int32_t> ids{42};
    screen.getBooks(&ids);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{-1, -2, -3, -4, -5, -6, -7}));
    // An empty file is enough. Its presence alone adds the user's book, with id -8 behind the
    // built-in -1 to -7.
    ASSERT_TRUE(foundation::writeFileAtomically(Documents("User Define_formula.dat"), std::vector<std::uint8_t>{}));
    screen.getBooks(&ids);
    EXPECT_EQ(ids.back(), -8);
    // Eight and not fifteen: the second call must not append to the seven ids of the first.
    EXPECT_EQ(ids.size(), 8u);
}

// ---------------------------------------------------------------- last session

TEST_F(FormulaListScreen, WithoutAFileTheSessionGivesNoNodeAndChangesNothingElse) {
    FormulaViewController screen;
    FormulaModuleState& state = formulaModuleState();
    // The book and the open path get recognisable values, since a load that finds no file must
    // leave both alone.
    state.m_strCurrentBook = "Math";
    state.m_vecOpenPath = {".", "."};
    // Leaves a stale name in the node. The load must wipe the buffer and not merely end the string
    // early, because isNoNode compares each byte.
    std::strcpy(screen.m_Node.m_szNodeName, "old");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(screen.loadLastSession());
    // Mended: it wrote "\nSession loaded." on standard output, without a
    // newline, and the terminal's prompt ran on after it.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(isNoNode(screen.m_Node));
    EXPECT_EQ(state.m_strCurrentBook, "Math");
    EXPECT_EQ(state.m_vecOpenPath.size(), 2u);
}

TEST_F(FormulaListScreen, WithTheResetSwitchOnEveryLoadEndsAtTheBooks) {
    FormulaViewController screen;
    FormulaModuleState& state = formulaModuleState();
    // The test relies on the switch being on from the start and stops here if it is not.
    ASSERT_TRUE(state.m_bResetLastSession);
    // Three kinds of file must give the same result: one with a complete node, one with a book but
    // no node, and one with an empty book and a flag other than 0 or 1.
    const std::vector<std::vector<std::uint8_t>> files = {
        sessionBytes("Optics", 1, {1, 2}, "Lenses", "/"),
        sessionBytes("Optics", 0),
        sessionBytes("", 2),
    };
    for (const auto& bytes : files) {
        writeBytes(bytes);
        // The book and path are filled again before each load, so that every file has something to
        // clear.
        state.m_strCurrentBook = "Math";
        state.m_vecOpenPath = {"."};
        testing::internal::CaptureStdout();
        EXPECT_TRUE(screen.loadLastSession());
        // Ends the capture and drops the text. Google Test allows only one capture of standard
        // output at a time, so it must end before the next round begins one.
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(state.m_strCurrentBook, "");
        EXPECT_TRUE(state.m_vecOpenPath.empty());
        EXPECT_TRUE(isNoNode(screen.m_Node));
    }
}

TEST_F(FormulaListScreen, WithTheSwitchOffTheStoredBookAndNodeAreRestored) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string book;  // after the load; the book before is "Math"
        bool node;
    };
    // In the case names H is the flag, L the length of the book name and N the length of the node
    // name. Only H = 1 yields a node, and an empty book name leaves the current book, "Math", in
    // place.
    const Case cases[] = {
        {"H = 0 keeps the stored book", sessionBytes("Optics", 0), "Optics", false},
        {"L = 0 keeps the current book", sessionBytes("", 0), "Math", false},
        {"H = 2 gives no node", sessionBytes("Optics", 2), "Optics", false},
        {"H = -1 gives no node", sessionBytes("Optics", -1), "Optics", false},
        {"H = 1 and N = 0 restore type and level", sessionBytes("Optics", 1, {2, 3}, "", "/a/b/"), "Optics", true},
    };
    FormulaModuleState& state = formulaModuleState();
    state.m_bResetLastSession = false;
    for (const Case& c : cases) {
        FormulaViewController screen;
        writeBytes(c.bytes);
        state.m_strCurrentBook = "Math";
        testing::internal::CaptureStdout();
        EXPECT_TRUE(screen.loadLastSession()) << c.what;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(state.m_strCurrentBook, c.book) << c.what;
        if (c.node) {
            // The last case stored {2, 3}: the first number comes back as the type and the second
            // as the level, so a swapped reading order would fail here.
            EXPECT_EQ(screen.m_Node.m_uiNodeType, 2u) << c.what;
            EXPECT_EQ(screen.m_Node.m_nLevelNode, 3) << c.what;
            EXPECT_STREQ(screen.m_Node.m_szNodeName, "") << c.what;
            EXPECT_STREQ(screen.m_Node.m_szTrace, "/a/b/") << c.what;
        } else {
            EXPECT_TRUE(isNoNode(screen.m_Node)) << c.what;
        }
    }
}

TEST_F(FormulaListScreen, SavingWritesTheFirstShownNodeAndLoadsBackWhole) {
    FormulaModuleState& state = formulaModuleState();
    state.m_bResetLastSession = false;
    state.m_strCurrentBook = "Optics";
    FormulaViewController screen;
    testing::internal::CaptureStdout();
    // No node is shown yet, so only the book and the flag are written.
    EXPECT_TRUE(screen.saveCurrentSession());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nSession saved.");
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(LastSessionFilePath(), bytes).ok());
    // The 8 is the count before the book name plus the flag; "Optics" adds 6, which makes 14
    // bytes.
    EXPECT_EQ(bytes.size(), 8u + 6u) << "8 + L bytes without a shown node";

    _fornode first{}, second{};
    first.m_nLevelNode = 2;
    first.m_uiNodeType = kFormulaNodeCalculable;
    std::strcpy(first.m_szNodeName, "Lens power");
    std::strcpy(first.m_szTrace, "/Lenses/");
    // The second node differs from the first only in its name, 6 characters against 10, so the
    // file size alone tells which of them was written.
    second = first;
    std::strcpy(second.m_szNodeName, "Second");
    state.m_vecShownNodes = {first, second};
    testing::internal::CaptureStdout();
    EXPECT_TRUE(screen.saveCurrentSession());
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ReadWholeFile(LastSessionFilePath(), bytes).ok());
    // The fixed part is six 32-bit values: three text counts, the flag, the type and the level.
    // With "Optics" (6), "Lens power" (10) and "/Lenses/" (8) the file has 48 bytes; a second node
    // would make it longer.
    EXPECT_EQ(bytes.size(), 24u + 6u + 10u + 8u) << "only the first shown entry";
    // With the shown nodes gone and the book changed below, what the load restores has to come
    // from the file.
    state.m_vecShownNodes.clear();

    state.m_strCurrentBook = "Math";
    testing::internal::CaptureStdout();
    EXPECT_TRUE(screen.loadLastSession());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(state.m_strCurrentBook, "Optics");
    EXPECT_EQ(screen.m_Node.m_nLevelNode, 2);
    EXPECT_EQ(screen.m_Node.m_uiNodeType, static_cast<std::uint32_t>(kFormulaNodeCalculable));
    EXPECT_STREQ(screen.m_Node.m_szNodeName, "Lens power");
    EXPECT_STREQ(screen.m_Node.m_szTrace, "/Lenses/");
    // The node's id and its two description pointers have no place in the file, so they come back
    // empty and null.
    EXPECT_STREQ(screen.m_Node.m_szNodeId, "");
    EXPECT_EQ(screen.m_Node.pFormulasDes, nullptr);
    EXPECT_EQ(screen.m_Node.pFormulasDet, nullptr);
}

// A damaged file differs from a missing one: the load still returns true, even for zero bytes. A
// node is accepted only when it is complete, while a book name that was read whole is kept even if
// the rest is cut off.
TEST_F(FormulaListScreen, ADamagedFileStillLoadsAndNothingIsTakenFromPastTheDamage) {
    FormulaModuleState& state = formulaModuleState();
    for (bool reset : {true, false}) {
        state.m_bResetLastSession = reset;
        // A name count of 4,096: far beyond the data.
        std::vector<std::uint8_t> huge = sessionBytes("Optics", 1, {1, 1});
        // Two empty texts are only their 4-byte counts, so removing 8 bytes cuts the file off
        // right after the type and level. The false count that follows has no characters behind
        // it, which makes 26 bytes in total.
        huge.resize(huge.size() - 8);
        BookWriter tail;
        tail.i32(4096);
        for (std::uint8_t b : tail.take()) huge.push_back(b);
        const std::vector<std::uint8_t> whole = sessionBytes("Optics", 1, {1, 2}, "Lens power", "/Lenses/");
        std::vector<std::vector<std::uint8_t>> files{huge};
        // Cuts the 48-byte file at each length from 0 to 47. The full length is left out, because
        // that file is intact and would give a node.
        for (std::size_t cut = 0; cut < whole.size(); ++cut)
            files.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        for (const auto& bytes : files) {
            FormulaViewController screen;
            writeBytes(bytes);
            state.m_strCurrentBook = "Math";
            testing::internal::CaptureStdout();
            EXPECT_TRUE(screen.loadLastSession()) << bytes.size();
            testing::internal::GetCapturedStdout();
            EXPECT_TRUE(isNoNode(screen.m_Node)) << bytes.size();
            // The book needs 4 bytes for its count and 6 for "Optics". At 9 bytes it is incomplete
            // and "Math" stays; from 10 bytes on it is taken, although the flag may be missing.
            const bool bookWhole = bytes.size() >= 10;
            // With the reset switch on, the book ends up empty wherever the file was cut.
            EXPECT_EQ(state.m_strCurrentBook, reset ? "" : bookWhole ? "Optics" : "Math") << bytes.size();
        }
    }
}
