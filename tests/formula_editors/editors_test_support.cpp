/*
 * Builds and tears down the fixture that the editor tests share, and gives them two views of the
 * same books: the stored records and the library's tree of items. The base fixture starts first,
 * then the formula module and the image picker, and the teardown runs the other way. Typing and
 * key helpers go through the host's keyboard and then move its clock on. Record lookups fill a key
 * by hand and let the store complete it, while library lookups walk down from the engine's root by
 * name.
 */
#include "editors_test_support.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/folders.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "library/start_up.h"
#include "store/book_rewriters.h"
#include "store/book_sources.h"
#include "store/byte_cursor.h"
#include "store/node_lists.h"
#include "ui/window.h"

void EditorsTest::SetUp() {
    FormulaScreenTest::SetUp();
    InitFormulaModule();
    imagePicker = std::make_unique<ZRImagePicker>();
}

// An alert still showing is dismissed first, without animation, while the window it stands in
// exists. The picker goes before the base fixture that it was created on top of.
void EditorsTest::TearDown() {
    if (auto* alert = ui::AlertView::visibleAlert()) alert->dismissWithClickedButtonIndex(0, false);
    imagePicker.reset();
    FormulaScreenTest::TearDown();
}

// The host types into whichever view has the focus, so the view must take it first. An empty text
// therefore only moves the focus.
void EditorsTest::typeInto(ui::View& view, const std::string& text) {
    view.becomeFirstResponder();
    host->typeText(text);
    host->advance(0.05);
}

void EditorsTest::pressReturn() {
    host->pressKey(ui::Key::Return);
    host->advance(0.05);
}

void EditorsTest::snapshot(const std::string& name) {
    // Running animations are taken to their end before the frame is drawn, so the picture doesn't
    // depend on when the test asks for it.
    host->finishAnimations();
    host->window().renderFrame();
    EXPECT_TRUE(host->writeSnapshot(snapshotFolder() + "/editor-" + name + ".png"));
}

std::string EditorsTest::Documents(const std::string& name) {
    return (std::filesystem::path(foundation::applicationDocumentsPath()) / name).string();
}

std::string EditorsTest::FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> EditorsTest::BookKeys(const std::string& book) {
    std::vector<_fornode> list;
    ReadBookNodes(book, list, false);
    // Traces are derived from the whole list at once and match it by index, so both are read
    // together below, before the list is cleared.
    const std::vector<std::string> traces = DeriveTraces(list);
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < list.size(); ++i)
        keys.push_back(traces[i] + "|" + std::string(FieldText(list[i].m_szNodeName, kNodeNameSize)) + "|" +
                       std::to_string(list[i].m_uiNodeType));
    ClearNodeList(list);
    return keys;
}

FORMULA_NODE_INFO EditorsTest::ItemOf(const std::string& book, const std::string& trace, const std::string& name,
                                      std::uint32_t type) {
    FORMULA_NODE_INFO item{};
    CopyTextToField(item.m_szBook, kBookNameSize, book);
    CopyTextToField(item.m_NodeInfo.m_szNodeName, kNodeNameSize, name);
    CopyTextToField(item.m_NodeInfo.m_szTrace, kTraceSize, trace);
    item.m_NodeInfo.m_uiNodeType = type;
    std::int32_t level = 1;
    // The level equals the number of slashes: "/" gives 1 and "/A/B/" gives 3.
    for (char c : trace) level += c == '/' ? 1 : 0;
    item.m_NodeInfo.m_nLevelNode = level - 1;
    // The lookup completes the item in place. A miss is recorded as a failure but doesn't stop the
    // test, and the item is still returned.
    EXPECT_EQ(LocateBookRecord(item), LocateResult::Found) << book << trace << name;
    return item;
}

void EditorsTest::FreeItem(FORMULA_NODE_INFO& item) {
    DeleteFormulaDes(&item.m_NodeInfo.pFormulasDes);
    DeleteFormulaDetail(&item.m_NodeInfo.pFormulasDet);
}

// Each name picks the first child that carries it, so a later sibling of the same name can't be
// reached. An empty path gives the root, and a missing engine or any unmatched name gives no item.
std::optional<QMFormulaDictionary> EditorsTest::LibraryItem(const std::vector<std::string>& path) {
    const FormulaEngine* engine = formulaModuleState().m_pFormulaEngine.get();
    if (!engine) return std::nullopt;
    QMFormulaDictionary item = engine->root();
    for (const std::string& name : path) {
        bool found = false;
        for (const auto& v : item.formulaChildArray().value_or(foundation::Array()))
            if (auto child = FormulaItemFromValue(v); child && child->formulaName() == name) {
                item = *child;
                found = true;
                break;
            }
        if (!found) return std::nullopt;
    }
    return item;
}

std::string EditorsTest::LibraryUUID(const std::string& book, const std::vector<std::string>& path) {
    std::vector<std::string> names{book};
    names.insert(names.end(), path.begin(), path.end());
    const auto item = LibraryItem(names);
    return item ? item->formulaUUID().value_or("") : "";
}

WizardRecords EditorsTest::Records(const std::string& name, int type, const std::string& tex,
                                   const std::vector<std::vector<std::string>>& parameters) {
    WizardRecords r;
    r.m_pFormInfo1.m_strName = name;
    r.m_pFormInfo1.m_nType = type;
    r.m_pFormInfo2.m_strMime = tex;
    r.m_pFormInfo3.m_nParamCount = static_cast<int>(parameters.size());
    for (const auto& p : parameters) {
        // Name and alias are required, since at() throws on a shorter row. The third text is
        // optional, and leaving it out or empty makes the parameter not calculable.
        FORM4_INFO info;
        info.m_strName = p.at(0);
        info.m_strAlias = p.at(1);
        info.m_strFormula = p.size() > 2 ? p[2] : "";
        info.m_bCalculable = !info.m_strFormula.empty();
        r.m_arrFormInfo4.push_back(info);
    }
    return r;
}

WizardRecords EditorsTest::SpeedRecords(const std::string& name) {
    return Records(name, 1, "v = \\frac{d}{t}", {{"v", "v", "d/t"}, {"d", "d", "v*t"}, {"t", "t", "d/v"}});
}
