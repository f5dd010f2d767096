// The constants list: its readers on small fixture files (markers, limits,
// long lines, broken lines, long paths), the shipped files, the delivered
// values, and the list in its popover opened by the keyboard's constants
// key, three levels deep and reopened where it was left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/zorvex_core.h"
#include "foundation/file_system.h"
#include "golden.h"
#include "host/headless_host.h"
#include "keyboard/key_codes.h"
#include "keyboard/keyboard_info.h"
#include "keyboard/lists/constant_list_controller.h"
#include "keyboard/lists/constant_reader.h"
#include "keyboard/zr_keyboard.h"
#include "keyboard_test_support.h"
#include "shell/settings_store.h"

namespace {

// Holds a temporary folder in which each test writes its own small data and group files, so these
// reader tests don't depend on the shipped ones.
class ConstantReaderTest : public ::testing::Test {
protected:
    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before the path is handed out. Writing the same name again replaces the earlier text.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = folder.path().string() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    // Both files have fixed names, so a second call overwrites what an earlier reader points at;
    // use one reader at a time. The default group text is well formed, for tests that care about
    // the data file alone.
    CConstant reader(const std::string& data, const std::string& groups = "#Begin A 0\n#End\n") {
        CConstant r;
        r.SetPaths(write("const.dat", data), write("groupconst.dat", groups));
        return r;
    }
    foundation::TemporaryFolder folder{"zorvex-constants"};
};

// Folds a list into one string, with a plus after groups that have sub-groups, so a single
// comparison checks names, order, count and flag together.
std::string names(const std::vector<ConstantGroupEntry>& groups) {
    std::string s;
    for (const auto& g : groups) s += "[" + g.name + (g.hasSubGroups ? "+" : "") + "]";
    return s;
}

std::string names(const std::vector<ConstantPair>& pairs) {
    std::string s;
    for (const auto& p : pairs) s += "[" + p.name + "=" + p.value + "]";
    return s;
}

TEST_F(ConstantReaderTest, MarkerLinesOpenAndCloseSectionsWhateverTheirCase) {
    // A space after the hash, any letter case and longer words such as BEGINNING or Ending still
    // count as markers, while the comment and the stray data line are passed over. Underscores in
    // names come out as spaces.
    auto r = reader("", "# begin Mass_Units 0\n#end\n#BEGINNING Speed of light\n#Ending\n"
                        "# a comment\n\tstray data line\n#Begin Physical_Constants 1\n#End\n");
    std::vector<ConstantGroupEntry> groups;
    EXPECT_TRUE(r.ReadRootGroups(groups));
    // "Speed of light" names the section Speed; "of" stands where the number
    // is expected and reads as 0.
    EXPECT_EQ(names(groups), "[Mass Units][Speed][Physical Constants+]");
}

TEST_F(ConstantReaderTest, SubGroupsComeFromEverySectionOfTheName) {
    // Physical appears twice and its direct children are joined in file order: Universal and
    // Atomic from the first section, Adopted Values from the second. Deep lies one level lower and
    // Skipped belongs to Other, so neither is listed.
    auto r = reader(
        "#Begin Physical 1\n #Begin Universal 0\n  c 299792458\n #End\n #Begin Atomic 1\n  #Begin Deep 0\n  #End\n #End\n#End\n"
        "#Begin Other 1\n #Begin Skipped 0\n #End\n#End\n"
        "#Begin Physical 1\n #Begin Adopted_Values 0\n #End\n#End\n");
    std::vector<ConstantGroupEntry> groups;
    EXPECT_TRUE(r.ReadSubGroups("Physical", groups));
    EXPECT_EQ(names(groups), "[Universal][Atomic+][Adopted Values]");
    // Atomic is itself nested inside Physical, so a section is found by name at any depth. The
    // vector still holds the previous three entries, and the expected single entry shows that a
    // read replaces them.
    EXPECT_TRUE(r.ReadSubGroups("Atomic", groups));
    EXPECT_EQ(names(groups), "[Deep]");
}

TEST_F(ConstantReaderTest, ConstantsOfTheFirstSectionNestedOnesIncluded) {
    // The line before the section and the second Universal section are left out, but Inner's
    // constant is included and reading resumes with last after Inner closes. The value is the
    // second word of a line, so "rest ignored" is dropped, and an underscore inside a value
    // becomes a space.
    auto r = reader("outside 1\n#Begin Universal 0\nPlanck_constant 6.626e-34_J·s\n#Begin Inner 0\nh_bar 1.05e-34 rest ignored\n"
                    "#End\nlast 2\n#End\n#Begin Universal 0\nlater 3\n#End\n");
    std::vector<ConstantPair> pairs;
    EXPECT_TRUE(r.ReadConstants("Universal", pairs));
    EXPECT_EQ(names(pairs), "[Planck constant=6.626e-34 J·s][h bar=1.05e-34][last=2]");
    // An unknown name is not an error: the call succeeds and empties the three pairs left from the
    // read above.
    EXPECT_TRUE(r.ReadConstants("Missing", pairs));
    EXPECT_TRUE(pairs.empty());
}

TEST_F(ConstantReaderTest, ABrokenLineEndsTheLevelAndKeepsWhatWasRead) {
    struct Case {
        const char* what;
        const char* data;
        const char* groups;
        int kind;  // 0 root groups, 1 sub-groups of G, 2 constants of G
        // Counted from 1 in the file that the chosen kind reads. For the third-kind case, "#Begin
        // G 0" is 1 and "a 1" is 2, so the lone "b" is 3.
        int line;
        // Entries before the broken line survive, and nothing after it is read: "c 3" is well
        // formed but doesn't appear.
        const char* read;
    } cases[] = {
        {"group without its number", "", "#Begin A 0\n#End\n#Begin B\n#End\n", 0, 3, "[A]"},
        {"opening line without a name", "", "#Begin A 0\n#End\n#Begin\n", 0, 3, "[A]"},
        {"sub-group without its number", "#Begin G 1\n#Begin S 0\n#End\n#Begin T\n#End\n#End\n", "", 1, 4, "[S]"},
        {"constant without its value", "#Begin G 0\na 1\nb\nc 3\n#End\n", "", 2, 3, "[a=1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = reader(c.data, c.groups);
        std::string read;
        bool ok;
        if (c.kind == 0) {
            std::vector<ConstantGroupEntry> g;
            ok = r.ReadRootGroups(g);
            read = names(g);
        } else if (c.kind == 1) {
            std::vector<ConstantGroupEntry> g;
            ok = r.ReadSubGroups("G", g);
            read = names(g);
        } else {
            std::vector<ConstantPair> p;
            ok = r.ReadConstants("G", p);
            read = names(p);
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(r.errorLine(), c.line);
        EXPECT_EQ(read, c.read);
    }
}

TEST_F(ConstantReaderTest, AMissingFileGivesAnEmptyLevel) {
    CConstant r;
    // Neither path exists. The expected error line of -1 tells a file that could not be opened
    // from one with a broken line, where the number is positive.
    r.SetPaths(folder.path().string() + "/none.dat", folder.path().string() + "/none.dat");
    // Starts with an old entry to show that the output is cleared even when the read fails.
    std::vector<ConstantGroupEntry> groups{{"stale", false}};
    EXPECT_FALSE(r.ReadRootGroups(groups));
    EXPECT_EQ(r.errorLine(), -1);
    EXPECT_TRUE(groups.empty());
}

TEST_F(ConstantReaderTest, LevelsStopAtTheirLimits) {
    std::string groups, data = "#Begin G 1\n";
    // 160 groups exceed the limit of 150 and, further down, 120 constants exceed 100. Reading past
    // a limit still returns true and keeps the first entries; since numbering starts at 0, the
    // last ones kept are g149 and c99.
    for (int i = 0; i < 160; ++i) groups += "#Begin g" + std::to_string(i) + " 0\n#End\n";
    for (int i = 0; i < 160; ++i) data += "#Begin s" + std::to_string(i) + " 0\n#End\n";
    data += "#End\n#Begin C 0\n";
    for (int i = 0; i < 120; ++i) data += "c" + std::to_string(i) + " " + std::to_string(i) + "\n";
    data += "#End\n";
    auto r = reader(data, groups);
    std::vector<ConstantGroupEntry> g;
    std::vector<ConstantPair> p;
    EXPECT_TRUE(r.ReadRootGroups(g));
    EXPECT_EQ(g.size(), kMaxConstantGroups);
    EXPECT_EQ(g.back().name, "g149");
    EXPECT_TRUE(r.ReadSubGroups("G", g));
    EXPECT_EQ(g.size(), kMaxConstantGroups);
    EXPECT_TRUE(r.ReadConstants("C", p));
    EXPECT_EQ(p.size(), kMaxConstantsPerGroup);
    EXPECT_EQ(p.back().name, "c99");
}

TEST_F(ConstantReaderTest, ALongLineIsOneLine) {
    // Read in 255-byte pieces, the tail of this comment would open a section.
    const std::string comment = "# " + std::string(260, 'x') + " #Begin Bogus 0";
    // The underscore is swapped for a space one for one, so the 304 bytes written must come back
    // as 304, though with different text.
    const std::string value = "1.5_" + std::string(300, 'u');
    auto r = reader("#Begin G 0\nlong " + value + "\n#End\n", "#Begin A 0\n" + comment + "\n#End\n");
    std::vector<ConstantGroupEntry> g;
    EXPECT_TRUE(r.ReadRootGroups(g));
    EXPECT_EQ(names(g), "[A]");
    std::vector<ConstantPair> p;
    EXPECT_TRUE(r.ReadConstants("G", p));
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].value.size(), value.size());
}

TEST_F(ConstantReaderTest, PathsLongerThan255BytesAreRead) {
    std::filesystem::path deep = folder.path();
    // Six names of 50 characters with their separators add 306 bytes, which passes 255 whatever
    // the temporary folder's own length, while each single name stays short enough for common file
    // systems.
    for (int i = 0; i < 6; ++i) deep /= std::string(50, char('a' + i));
    std::filesystem::create_directories(deep);
    std::ofstream((deep / "groupconst.dat").string()) << "#Begin Far 0\n#End\n";
    ASSERT_GT(deep.string().size(), 255u);
    CConstant r;
    r.SetPaths((deep / "const.dat").string(), (deep / "groupconst.dat").string());
    std::vector<ConstantGroupEntry> g;
    EXPECT_TRUE(r.ReadRootGroups(g));
    EXPECT_EQ(names(g), "[Far]");
}

TEST_F(ConstantReaderTest, TrimAndSplitHelpers) {
    std::string s = " \t a_b  rest \r\n";
    std::string word;
    // The word is cut from the front of the string, and trailing blanks and line ends go too, but
    // the blanks between the word and the rest stay.
    EXPECT_TRUE(CConstant::SplitFirstWord(word, s));
    EXPECT_EQ(word, "a_b");
    EXPECT_EQ(s, "  rest");
    s = "   ";
    // A string of blanks holds no word, which the false result reports.
    EXPECT_FALSE(CConstant::SplitFirstWord(word, s));
    std::string t = "a:b:c";
    // The result is the length of the string, 5, not the 2 characters replaced.
    EXPECT_EQ(CConstant::ReplaceChar(t, ':', ' '), 5u);
    EXPECT_EQ(t, "a b c");
}

// ---------------------------------------------------------------- shipped files

class ShippedConstantsTest : public KeyboardTest {};

TEST_F(ShippedConstantsTest, LoadWholeWithinTheLimitsAndEveryValueEvaluates) {
    CConstant r;
    r.SetPaths(ResourcePath + "/data/const.dat", ResourcePath + "/data/groupconst.dat");
    std::vector<ConstantGroupEntry> roots;
    ASSERT_TRUE(r.ReadRootGroups(roots));
    EXPECT_EQ(names(roots), "[Physical Constants+][Mathematical Constants][Area Formula][Volume Formula]");
    auto engine = std::make_unique<ZorvexCore>();
    int groups = 0, constants = 0;
    // A std::function, because the lambda calls itself for sub-groups. A failed ASSERT inside it
    // returns from that one visit, and the walk goes on with the next group.
    std::function<void(const ConstantGroupEntry&)> visit = [&](const ConstantGroupEntry& g) {
        ++groups;
        if (g.hasSubGroups) {
            std::vector<ConstantGroupEntry> subs;
            ASSERT_TRUE(r.ReadSubGroups(g.name, subs)) << g.name << " line " << r.errorLine();
            EXPECT_FALSE(subs.empty());
            for (const auto& s : subs) visit(s);
            return;
        }
        std::vector<ConstantPair> pairs;
        ASSERT_TRUE(r.ReadConstants(g.name, pairs)) << g.name << " line " << r.errorLine();
        // Strictly below the limit, because a group cut off at the limit would also read as
        // successful with exactly that many entries.
        EXPECT_LT(pairs.size(), kMaxConstantsPerGroup);
        constants += static_cast<int>(pairs.size());
        ConstantListController list(2);
        // The controller loads the same group by its own route, so its row count is checked
        // against the reader's.
        list.loadConstDataOfGroup(g.name);
        ASSERT_EQ(list.rows().size(), pairs.size());
        for (const auto& row : list.rows()) {
            const std::string value = list.deliveredValue(row);
            EXPECT_FALSE(value.empty()) << row.name;
            // Formulas contain free letters such as the r in pi*r^2, so they are checked for text
            // but not evaluated.
            if (g.name == "Area Formula" || g.name == "Volume Formula") continue;
            // One engine serves every row, so an error left by one value must not be blamed on the
            // next.
            engine->ClearError();
            REG reg = engine->Calculate(value.c_str(), 0, 10);
            EXPECT_EQ(engine->GetError(), 0) << row.name << " = " << value;
            // The register returned by Calculate belongs to the caller and is released after each
            // value.
            ZorvexCore::FreeRegister(&reg);
        }
    };
    for (const auto& g : roots) visit(g);
    // Parent groups count as well as their sub-groups. The ranges leave room for small edits to
    // the data while catching a large loss or duplication.
    EXPECT_GE(groups, 8);
    EXPECT_LE(groups, 12);
    EXPECT_GE(constants, 150);
    EXPECT_LE(constants, 250);
    // Lines stay within 255 bytes, as older readers of the format expect.
    for (const char* file : {"/data/const.dat", "/data/groupconst.dat"}) {
        std::ifstream in(ResourcePath + file);
        for (std::string line; std::getline(in, line);) EXPECT_LE(line.size(), 255u) << line;
    }
}

TEST_F(ShippedConstantsTest, DeliveredValues) {
    struct Case {
        const char* title;
        const char* value;
        const char* delivered;
    } cases[] = {
        {"Universal", "6.62607015e-34 J Hz^-1", "6.62607015E-34"},
        {"Universal", " 6.02e+23 mol^-1 ", "6.02E23"},
        {"Mathematical Constants", "3.1415926535897932385", "3.1415926535897932385"},
        {"Area Formula", "pi*r^2", "pi*r^2"},
        {"volume formula", "4/3*pi*r^3", "4/3*pi*r^3"},
        {"Universal", "", ""},
    };
    for (const auto& c : cases) {
        ConstantListController list(2);
        list.setTitle(c.title);
        // The title decides the treatment. Under Universal, " 6.02e+23 mol^-1 " loses its outer
        // blanks, its unit and the plus sign, and its e becomes E, giving 6.02E23. Under a formula
        // title, in any letter case, the text passes unchanged.
        EXPECT_EQ(list.deliveredValue({"x", "2", c.value}), c.delivered) << c.title << " " << c.value;
    }
}

// ---------------------------------------------------------------- in the popover

class Receiver : public ZRKeyboardDelegate, public ConstantListDelegate {
public:
    std::vector<std::string> values;
    // The keyboard is given this object as its own delegate, yet chosen values arrive through the
    // list's interface, which the object also implements.
    void constantListController(ConstantListController&, const std::string& value) override { values.push_back(value); }
};

class ConstantListScreenTest : public KeyboardTest {
protected:
    // Builds a 320 by 568 screen with the keyboard inside a root view that starts 20 below the
    // top. The keyboard gets its delegate, keys and layout before it joins the window.
    void SetUp() override {
        KeyboardTest::SetUp();
        host::HeadlessOptions options;
        options.height = ui::ScreenHeight::Phone568;
        options.scale = 1;
        host = std::make_unique<host::HeadlessHost>(options);
        foundation::setScreenMetrics({2, 320, 568});
        root = std::make_shared<ui::View>(ui::Rect(0, 20, 320, 548));
        keyboard = std::make_shared<ZRKeyboard>(ui::Rect(0, 192, 320, 350));
        keyboard->setDelegate(&receiver);
        keyboard->setKeys(&KeyboardTable[1]);
        keyboard->clearCachedImages();
        keyboard->layoutUI();
        root->addSubview(keyboard);
        host->window().addSubview(root);
    }
    // The views are released before the host. This also lets go of the keyboard before the
    // receiver it points to, which as a later member would otherwise be destroyed first. The
    // screen metrics are global, so they are put back for other tests.
    void TearDown() override {
        keyboard.reset();
        root.reset();
        host.reset();
        foundation::setScreenMetrics({});
        KeyboardTest::TearDown();
    }
    // Valid once the constants key has been pressed, since the list controller is null-checked by
    // a test only after that. The cast is unchecked and relies on every controller on the stack
    // being a constants list.
    ConstantListController* top() {
        auto& nav = keyboard->constantListController()->navController();
        return static_cast<ConstantListController*>(nav.topViewController());
    }
    int rowNamed(ConstantListController* list, const std::string& name) {
        for (size_t i = 0; i < list->rows().size(); ++i)
            if (list->rows()[i].name == name) return static_cast<int>(i);
        ADD_FAILURE() << "no row " << name;
        return -1;
    }
    // Looks up the top list afresh each time, because choosing a group pushes a new one. Advancing
    // the host's clock lets the transition finish before the next lookup or snapshot.
    void choose(const std::string& name) {
        ConstantListController* list = top();
        list->selectRow(rowNamed(list, name));
        host->advance(0.6);
    }
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<ui::View> root;
    std::shared_ptr<ZRKeyboard> keyboard;
    Receiver receiver;
};

TEST_F(ConstantListScreenTest, PlanckThreeLevelsDeepAndTheListReopensThere) {
    keyboard->pressCode(KeyCode::KeyConstants);
    drainMainLoop();
    host->advance(0.5);
    ASSERT_NE(keyboard->constantListController(), nullptr);
    // Kept for the whole test, so the later checks show the same popover closing and then becoming
    // visible again.
    auto popover = keyboard->constantListController()->popoverController();
    EXPECT_TRUE(popover->isPopoverVisible());
    EXPECT_EQ(popover->popoverArrowDirection(), ui::kPopoverArrowDirectionLeft);
    EXPECT_EQ(top()->title(), "Constants");
    choose("Physical Constants");
    EXPECT_EQ(top()->title(), "Physical Constants");
    choose("Universal");
    EXPECT_EQ(top()->title(), "Universal");
    testing_support::expectMatchesGolden(host->snapshot(), "constants_level3_Default_568");
    // This row is a constant rather than a group, so choosing it delivers the value and closes the
    // popover instead of pushing another level.
    choose("Planck constant");
    ASSERT_EQ(receiver.values.size(), 1u);
    EXPECT_EQ(receiver.values[0], "6.62607015E-34");
    host->advance(0.5);
    EXPECT_FALSE(popover->isPopoverVisible());
    // The keyboard never hands the constants key on as a press.
    keyboard->pressCode(KeyCode::KeyConstants);
    drainMainLoop();
    host->advance(0.5);
    EXPECT_TRUE(popover->isPopoverVisible());
    EXPECT_EQ(top()->title(), "Universal");
    // The stack still holds Constants, Physical Constants and Universal, so the way back up
    // survives closing as well.
    EXPECT_EQ(keyboard->constantListController()->navController().viewControllers().size(), 3u);
}

TEST_F(ConstantListScreenTest, FormulaGroupsDeliverTheirTextAsItStands) {
    keyboard->pressCode(KeyCode::KeyConstants);
    host->advance(0.5);
    choose("Area Formula");
    choose("Circle (radius r)");
    ASSERT_EQ(receiver.values.size(), 1u);
    EXPECT_EQ(receiver.values[0], "pi*r^2");
}

class PlainOwner : public ZRKeyboardDelegate {
public:
    std::vector<std::string> values;
    // Implements the keyboard's own callback and no list interface, which makes it the fallback
    // route for a chosen value.
    void didSelectConstantValue(ZRKeyboard*, const std::string& value) override { values.push_back(value); }
};

TEST_F(ConstantListScreenTest, AnOwnerWithoutAListSideHearsTheValueFromTheKeyboard) {
    PlainOwner owner;
    keyboard->setDelegate(&owner);
    keyboard->pressCode(KeyCode::KeyConstants);
    host->advance(0.5);
    choose("Mathematical Constants");
    choose("pi");
    // pi to 105 significant digits (mpmath).
    EXPECT_EQ(owner.values, std::vector<std::string>{"3.14159265358979323846264338327950288419716939937510582097494459230781640628620899862803482534211706798215"});
    // The owner is local to this test while the keyboard lives until TearDown, so the pointer is
    // cleared before the owner goes out of scope.
    keyboard->setDelegate(nullptr);
}

TEST_F(ConstantListScreenTest, WithoutADelegateConstantRowsAreInert) {
    // Without a delegate the popover still opens and groups can still be entered; choosing pi
    // delivers nothing and leaves the popover open.
    keyboard->setDelegate(nullptr);
    keyboard->pressCode(KeyCode::KeyConstants);
    host->advance(0.5);
    choose("Mathematical Constants");
    choose("pi");
    EXPECT_TRUE(keyboard->constantListController()->popoverController()->isPopoverVisible());
    EXPECT_TRUE(receiver.values.empty());
}

}  // namespace
