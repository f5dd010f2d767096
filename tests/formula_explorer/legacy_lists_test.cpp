// The legacy favourites and history after a move.
#include <gtest/gtest.h>

#include "explorer/legacy_lists.h"
#include "library/module_state.h"

namespace {

// With level left at 0 the level is the number of slashes in the trace, so "/" gives 1, "/A/"
// gives 2 and "/B/C/" gives 3. A nonzero level is stored as given; the deep trace case passes 3 so
// that the result shows whether the level was touched.
FORMULA_NODE_INFO Entry(const std::string& book, const std::string& trace, const std::string& name,
                        std::uint32_t type = kFormulaNodeCalculable, int level = 0) {
    FORMULA_NODE_INFO info{};
    CopyTextToField(info.m_szBook, kBookNameSize, book);
    CopyTextToField(info.m_NodeInfo.m_szTrace, kTraceSize, trace);
    CopyTextToField(info.m_NodeInfo.m_szNodeName, kNodeNameSize, name);
    info.m_NodeInfo.m_uiNodeType = type;
    info.m_NodeInfo.m_nLevelNode = level ? level : static_cast<int>(std::count(trace.begin(), trace.end(), '/'));
    return info;
}

// One string per entry, such as "Q:/B/C/F@3" for F under /B/C/ in Q. The level is part of it, so
// an entry whose trace was rewritten but whose level was left behind fails the comparison.
std::string Key(const FORMULA_NODE_INFO& e) {
    return std::string(e.m_szBook) + ":" + e.m_NodeInfo.m_szTrace + e.m_NodeInfo.m_szNodeName + "@" +
           std::to_string(e.m_NodeInfo.m_nLevelNode);
}

class MoveFixupsTest : public ::testing::Test {
protected:
    MoveFixupsTest() { resetFormulaModuleState(); }
    ~MoveFixupsTest() override { resetFormulaModuleState(); }
};

// Lists are compared in order, so an entry that follows the move has to keep its index, and the
// entries around it have to stay as they were.
TEST_F(MoveFixupsTest, EntriesFollowTheMovedItem) {
    struct Case {
        const char* label;
        std::vector<FORMULA_NODE_INFO> favourites, history;
        FORMULA_NODE_INFO moved;
        std::string book;
        FORMULA_NODE_INFO placed;  // the record at the destination (trace, name, level)
        std::vector<std::string> favouritesAfter, historyAfter;
    };
    const std::string longName(200, 'n');
    // Ends at exactly 4000 characters: 6 to start with and 1997 times "d/". Following the move
    // would turn the 6 characters of "/A/C/" and its like into a prefix with the 200-letter name,
    // about 200 characters more, and the case expects such an entry to keep both its old trace and
    // its level.
    std::string deepTrace = "/A/C/";
    while (deepTrace.size() < 4000) deepTrace += "d/";
    // In the category cases a trace matches only from its start and up to a closing slash: moving
    // C out of /A/ takes /A/C/ and /A/C/D/E/ along, but neither /A/CX/ nor /X/A/C/. Traces and
    // names compare by exact case, while the book "p" counts as "P".
    const std::vector<Case> cases = {
        {"empty lists", {}, {}, Entry("P", "/A/", "F"), "P", Entry("P", "/B/", "F"), {}, {}},
        {"a formula: the first match of each list",
         {Entry("P", "/A/", "F"), Entry("P", "/A/", "F")}, {Entry("Q", "/A/", "F"), Entry("p", "/a/", "f")},
         Entry("P", "/A/", "F"), "Q", Entry("Q", "/B/C/", "F"),
         {"Q:/B/C/F@3", "P:/A/F@2"}, {"Q:/A/F@2", "p:/a/f@2"}},
        {"siblings whose names differ only in letter case: only the exact one follows",
         {Entry("P", "/Qe/", "F"), Entry("P", "/qe/", "F"), Entry("P", "/A/", "f")}, {},
         Entry("P", "/qe/", "F"), "P", Entry("P", "/B/", "F"),
         {"P:/Qe/F@2", "P:/B/F@2", "P:/A/f@2"}, {}},
        {"a category beside its namesake in other case: only its own entries follow",
         {Entry("P", "/Qe/", "F"), Entry("P", "/qe/", "F"), Entry("P", "/", "Qe", kFormulaNodeCategory)}, {},
         Entry("P", "/", "qe", kFormulaNodeCategory), "P", Entry("P", "/B/", "qe", kFormulaNodeCategory),
         {"P:/Qe/F@2", "P:/B/qe/F@3", "P:/Qe@1"}, {}},
        {"a category within its book",
         {Entry("P", "/A/C/", "G"), Entry("P", "/A/C/D/E/", "H"), Entry("P", "/A/", "I"), Entry("P", "/A/CX/", "J"),
          Entry("P", "/X/A/C/", "K"), Entry("P", "/a/c/", "L"), Entry("Q", "/A/C/", "M")},
         {},
         Entry("P", "/A/", "C", kFormulaNodeCategory), "P", Entry("P", "/B/", "C", kFormulaNodeCategory),
         {"P:/B/C/G@3", "P:/B/C/D/E/H@5", "P:/A/I@2", "P:/A/CX/J@3", "P:/X/A/C/K@4", "P:/a/c/L@3", "Q:/A/C/M@3"}, {}},
        {"a category to the top of another book: levels follow the traces, its own entry follows",
         {Entry("p", "/A/C/D/", "G"), Entry("P", "/A/", "C", kFormulaNodeCategory)}, {},
         Entry("P", "/A/", "C", kFormulaNodeCategory), "Q", Entry("Q", "/", "C", kFormulaNodeCategory),
         {"Q:/C/D/G@3", "Q:/C@1"}, {}},
        {"a trace that would not fit stays",
         {Entry("P", deepTrace, "G", kFormulaNodeCalculable, 3)}, {},
         Entry("P", "/A/", "C", kFormulaNodeCategory), "P", Entry("P", "/" + longName + "/", "C", kFormulaNodeCategory),
         {"P:" + deepTrace + "G@3"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        resetFormulaModuleState();
        FormulaModuleState& state = formulaModuleState();
        state.m_vecFavorites = c.favourites;
        state.m_vecHistory = c.history;
        // The destination book goes in by itself, and only the node part of the placed record is
        // passed.
        UpdateFavHisAfterMove(c.moved, c.book, c.placed.m_NodeInfo);
        std::vector<std::string> favourites, history;
        for (const auto& e : state.m_vecFavorites) favourites.push_back(Key(e));
        for (const auto& e : state.m_vecHistory) history.push_back(Key(e));
        EXPECT_EQ(favourites, c.favouritesAfter);
        EXPECT_EQ(history, c.historyAfter);
    }
}

}  // namespace
