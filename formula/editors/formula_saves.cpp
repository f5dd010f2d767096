/*
 * Turns what the editors collected into changes of the book files. A new or moved formula goes
 * through the whole user book read as a tree: it is refused if a namesake is there, else inserted,
 * written, and the open book reloaded. An edit in place and a category's rename check the siblings
 * and then go through UpdateNodeInBook, leaving the new record in m_SelectedItemInfo. The outcome
 * comes back as a SaveResult, whose refusal carries the text for the user. The library's entry for
 * a record is also looked up here, to name what a save would drop.
 */
#include "editors/formula_saves.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "editors/formula_names.h"
#include "foundation/file_system.h"
#include "shell/language_manager.h"
#include "library/formula_engine.h"
#include "library/item_to_record.h"
#include "library/module_state.h"
#include "library/shown_names.h"
#include "library/sibling_names.h"
#include "library/string_helpers.h"
#include "store/book_commit.h"
#include "store/book_file.h"
#include "store/book_rewriters.h"
#include "store/book_sources.h"
#include "store/byte_cursor.h"
#include "store/node_lists.h"
#include "tex/plain_text.h"
#include "tree/formula_tree.h"

namespace {

std::string_view savedNameOf(const _fornode& r) { return FieldText(r.m_szNodeName, kNodeNameSize); }
std::string_view savedTraceOf(const _fornode& r) { return FieldText(r.m_szTrace, kTraceSize); }
std::string bookOf(const FORMULA_NODE_INFO& info) { return std::string(FieldText(info.m_szBook, kBookNameSize)); }

// A book read whole for a change: a missing book is an empty one; an
// unreadable or damaged one is never the base of a write.
bool readBookForChange(const std::string& book, CTreeDataFormula& tree, ReadStatus* status = nullptr) {
    const ReadReport report = ReadBookTree(book, tree);
    tree.m_strBookName = book;
    // A read can report success and still leave the tree marked damaged; the caller then gets
    // Damaged, so that the refusal names the real cause.
    if (status) *status = tree.m_bDamaged && report.ok() ? ReadStatus::Damaged : report.status;
    // Missing counts as success, which lets the first formula be saved before the user's book
    // exists.
    return (report.ok() && !tree.m_bDamaged) || report.status == ReadStatus::Missing;
}

// A refused change says why: the book that is damaged or cannot be read,
// and that nothing was changed; any other failure keeps its own words.
SaveResult refusedFor(const std::string& book, const char* otherwise, std::optional<ReadStatus> known = std::nullopt) {
    ReadStatus status = known.value_or(ReadStatus::Ok);
    // A caller that has just read the book passes the status on. After a failed write there is
    // none, so the book is read again to see whether the book itself is the cause.
    if (!known) {
        CTreeDataFormula tree;
        readBookForChange(book, tree, &status);
    }
    // An empty message means the book has no problem to report, and the caller's own words are
    // used.
    const std::string message = BookProblemMessage(book, status);
    return SaveResult::refused(message.empty() ? std::string(otherwise) : message);
}

// The open book shows the file again after a commit that wrote it.
void reloadOpenBook(const std::string& book) {
    FormulaModuleState& state = formulaModuleState();
    // Nothing is reloaded when no book is open or another one is.
    if (state.m_pOpenBookTree && AsciiCaseEqual(state.m_strCurrentBook, book)) OpenCurrentBook();
}

// The stored name of another item beside the one at `trace` named `self`
// (of type `selfType`) whose name reads like `name` given to an item of
// `type` (the siblings' one rule: a formula meets formulas of every type);
// the item itself is only the record of exactly its own path and type, so a
// namesake that differs from it only in letter case counts.
std::optional<std::string> siblingNamed(const std::string& book, const std::string& trace, std::uint32_t type,
                                        const std::string& name, std::string_view self, std::uint32_t selfType,
                                        bool& readable) {
    std::vector<_fornode> list;
    readable = ReadBookNodes(book, list, false).ok();
    if (!readable) {
        ClearNodeList(list);
        return std::nullopt;
    }
    // The traces run parallel to the list, so traces[i] is the place of list[i].
    const std::vector<std::string> traces = DeriveTraces(list);
    std::optional<std::string> taken;
    bool selfPassed = false;
    for (std::size_t i = 0; i < list.size() && !taken; ++i) {
        if (!SiblingKindsMeet(list[i].m_uiNodeType, type) || traces[i] != trace) continue;
        const std::string_view sibling = savedNameOf(list[i]);
        // One record at most is passed over as the item itself. A second one with the same name
        // and type at the same trace is compared like any other sibling. When "Speed" becomes
        // "speed", its own record is skipped, but a sibling already called "speed" is still met.
        if (!selfPassed && sibling == self && list[i].m_uiNodeType == selfType) {
            selfPassed = true;
            continue;
        }
        // The name is copied out, because `sibling` points into the list that is cleared below.
        if (SiblingNamesClash(book, trace, type == kFormulaNodeCategory, sibling, name)) taken = std::string(sibling);
    }
    ClearNodeList(list);
    return taken;
}

// Builds a record for saveNewFormula2 and MoveUserFormula, which set its ids and free it with
// freeNode. `parts` must have passed CheckNameParts: the last part is taken without a test, and
// the texts go into fields of fixed size. The level is the number of parts, so "Mechanics/Speed"
// gets 2.
_fornode newFormulaNode(const WizardRecords& records, const std::vector<std::string>& parts) {
    _fornode node{};
    node.m_nLevelNode = static_cast<std::int32_t>(parts.size());
    CopyTextToField(node.m_szNodeName, kNodeNameSize, parts.back());
    CopyTextToField(node.m_szTrace, kTraceSize, TraceOfParts(parts));
    node.m_uiNodeType = static_cast<std::uint32_t>(records.m_pFormInfo1.m_nType);
    node.pFormulasDes = new _tag_formula_des();
    node.pFormulasDet = new _tag_formula_detail();
    FillFormulaRecords(records, parts.back(), *node.pFormulasDes, *node.pFormulasDet);
    return node;
}

// Both users of newFormulaNode call this after InsertNodeAtPath as well, whether it succeeded or
// not: the node's records stay theirs to delete.
void freeNode(_fornode& node) {
    DeleteFormulaDes(&node.pFormulasDes);
    DeleteFormulaDetail(&node.pFormulasDet);
}

// The fields of a formula record no page of the editor shows are kept as
// they were: each parameter's preset value (a check box's "0" too) while the
// parameter keeps its alias, and the length of the formula list, which may
// be shorter than the parameter count: an edit adds no empty entries.
void keepUnshownFields(const _tag_formula_detail* was, _tag_formula_detail& det) {
    if (!was) return;
    // Parameters are compared slot by slot. If a and b change places, the aliases differ in both
    // slots and neither preset value is carried over.
    const std::uint32_t shared = std::min({was->m_nParamCount, det.m_nParamCount, kMaxFormulaParameters});
    for (std::uint32_t i = 0; i < shared; ++i)
        if (AsciiCaseEqual(was->m_arrParameters[i].m_strAlias, det.m_arrParameters[i].m_strAlias))
            det.m_arrParameters[i].m_strValue = was->m_arrParameters[i].m_strValue;
    // FillFormulaRecords writes one entry per parameter. If the old list had one entry, {"a*b",
    // "", ""} shrinks back to one, while {"a*b", "", "a/b"} keeps all three, since a filled entry
    // at the end stops the loop.
    while (det.m_vecFormulas.size() > was->m_vecFormulas.size() && det.m_vecFormulas.back().empty())
        det.m_vecFormulas.pop_back();
}

// The text of `key` in the chosen language with its "%s" replaced by `filler`.
std::string inLanguage(const char* key, const char* english, const std::string& filler) {
    std::string text = LanguageManager::shared().getText(key, "Formula", english);
    // The filler is put in by search and not as a printf argument, and just the first "%s" is
    // replaced. A translation without one comes back as it is, without the filler.
    if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, filler);
    return text;
}

}  // namespace

// Walks the engine's library from the book down to the item that matches the record, and gives
// nothing when the engine, the book or a step on the way is not found. Callers then do without it:
// libraryAliases returns no aliases, and LostExtrasMessage reports no loss.
std::optional<QMFormulaDictionary> LibraryItemOfRecord(const FORMULA_NODE_INFO& info) {
    const FormulaModuleState& state = formulaModuleState();
    if (!state.m_pFormulaEngine) return std::nullopt;
    const std::string book = bookOf(info);
    std::optional<QMFormulaDictionary> current;
    for (const foundation::Value& value : state.m_pFormulaEngine->root().formulaChildArray().value_or(foundation::Array())) {
        auto item = FormulaItemFromValue(value);
        if (item && item->formulaName().value_or("") == book) current = item;
    }
    if (!current) return std::nullopt;
    std::vector<std::string> path;
    std::string trace(savedTraceOf(info.m_NodeInfo));
    SplitString(trace, "/", path);
    // A formula at the top of its book has no category steps, so the single empty piece is dropped
    // and the path is its name alone.
    if (path.size() == 1 && path[0].empty()) path.clear();
    path.emplace_back(savedNameOf(info.m_NodeInfo));
    for (std::size_t level = 0; level < path.size(); ++level) {
        const bool last = level + 1 == path.size();
        std::optional<QMFormulaDictionary> next;
        for (const foundation::Value& value : current->formulaChildArray().value_or(foundation::Array())) {
            auto item = FormulaItemFromValue(value);
            if (!item || !SameStoredName(item->formulaName().value_or(""), path[level])) continue;
            const std::uint32_t type = FormulaNodeTypeForType(item->formulaType());
            // The steps on the way must be categories, and the last must have the record's own
            // type. For "/Optics/" and "Lens", a formula called Optics is passed over at the first
            // level and a category called Lens at the second.
            if (last ? type == info.m_NodeInfo.m_uiNodeType : type == kFormulaNodeCategory) {
                next = item;
                break;
            }
        }
        if (!next) return std::nullopt;
        current = next;
    }
    return current;
}

// Rewrites both records from the form but does not touch their m_nID, which the callers look
// after. Preset values come out empty; keepUnshownFields puts the old ones back afterwards.
void FillFormulaRecords(const WizardRecords& records, const std::string& name, _tag_formula_des& des,
                        _tag_formula_detail& det) {
    des.m_strName = name;
    des.m_strDescription = records.m_pFormInfo1.m_strDescription;
    des.m_strMime = records.m_pFormInfo2.m_strMime;
    des.m_vecImages = records.m_pFormInfo2.m_vecImages;
    // The count is the smallest of what the form claims, the parameter pages collected and the
    // slots a record has. A negative count is raised to 0 first, as the cast would turn it into a
    // huge number.
    const std::size_t count = std::min<std::size_t>(
        {static_cast<std::size_t>(std::max(records.m_pFormInfo3.m_nParamCount, 0)), records.m_arrFormInfo4.size(),
         static_cast<std::size_t>(kMaxFormulaParameters)});
    det.m_nParamCount = static_cast<std::uint32_t>(count);
    det.m_vecFormulas.clear();
    // Every slot is emptied, not just those in use: when a formula goes from five parameters to
    // three, the last two must not stay behind in the record.
    for (std::size_t i = 0; i < kMaxFormulaParameters; ++i) det.m_arrParameters[i] = _tag_formula_parameter{};
    for (std::size_t i = 0; i < count; ++i) {
        const FORM4_INFO& p = records.m_arrFormInfo4[i];
        _tag_formula_parameter& slot = det.m_arrParameters[i];
        slot.m_strName = p.m_strName;
        slot.m_strDescription = p.m_strDescription;
        slot.m_strAlias = p.m_strAlias;
        slot.m_strUnit = p.m_strUnit;
        slot.m_strValue.clear();
        // A parameter that is not calculable adds an empty entry, so that entry i of the list
        // belongs to parameter i.
        det.m_vecFormulas.push_back(p.m_bCalculable ? p.m_strFormula : std::string());
    }
}

// Visits the nodes below the root with a list of its own instead of recursion, so a long row of
// siblings does not deepen the call stack. The ids of both records count, since they may differ.
// Greatest ids of 3 and 7 give 8; an empty tree gives 1.
std::uint32_t NextFormulaId(const CTreeDataFormula& tree) {
    std::uint32_t greatest = 0;
    std::vector<const CTreeNode*> pending;
    if (tree.m_pRoot && tree.m_pRoot->m_pChild) pending.push_back(tree.m_pRoot->m_pChild);
    while (!pending.empty()) {
        const CTreeNode* node = pending.back();
        pending.pop_back();
        if (node->pFormulasDes) greatest = std::max(greatest, node->pFormulasDes->m_nID);
        if (node->pFormulasDet) greatest = std::max(greatest, node->pFormulasDet->m_nID);
        if (node->m_pNext) pending.push_back(node->m_pNext);
        if (node->m_pChild) pending.push_back(node->m_pChild);
    }
    return greatest + 1;
}

int getUserDefineFormulaCount() {
    const foundation::FileContents contents =
        foundation::readFileContents(BookFilePathFor(kUserDefineBook, "indexfor.dat"));
    // An unread file, or one too short for the four bytes used below, counts as 0.
    if (contents.status != foundation::FileReadStatus::Read || contents.bytes.size() < 4) return 0;
    const std::uint8_t* bytes = contents.bytes.data();
    // The lowest byte comes first: 44, 1, 0, 0 gives 44 + 256 = 300. The top byte is made unsigned
    // before its shift, which could otherwise overflow an int.
    return static_cast<int>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<unsigned>(bytes[3]) << 24));
}

SaveResult saveNewFormula2(const WizardRecords& records) {
    const std::vector<std::string> parts = FormulaNameParts(records.m_pFormInfo1.m_strName);
    // Has to come before newFormulaNode, which relies on parts that are not empty and fit their
    // fields.
    if (const std::string problem = CheckNameParts(parts); !problem.empty()) return SaveResult::refused(problem);
    CTreeDataFormula tree;
    ReadStatus status = ReadStatus::Ok;
    if (!readBookForChange(kUserDefineBook, tree, &status))
        return refusedFor(kUserDefineBook, kMsgSaveFormulaFailed, status);
    _fornode node = newFormulaNode(records, parts);
    // Taken from the tree before the new node joins it, and given to both of the node's records.
    const std::uint32_t id = NextFormulaId(tree);
    node.pFormulasDes->m_nID = id;
    node.pFormulasDet->m_nID = id;
    if (const CTreeNode* taken = tree.FindNamesakeInCategory(node, parts)) {
        // The refusal names the sibling the new name meets, as the list shows it.
        const std::string sentence =
            NameTakenBySentence(kUserDefineBook, TraceOfParts(parts), false, taken->m_strNodeName);
        freeNode(node);
        return SaveResult::refused(sentence);
    }
    // The insertion changes just the tree in memory. The book's file is written by SaveBookTree,
    // which does not run when the insertion fails.
    const bool inserted = tree.InsertNodeAtPath(node, parts) != nullptr;
    freeNode(node);
    if (!inserted || !SaveBookTree(tree, kUserDefineBook)) return refusedFor(kUserDefineBook, kMsgSaveFormulaFailed);
    reloadOpenBook(kUserDefineBook);
    return SaveResult::saved();
}

void ClearEditedItemInfo() {
    FORMULA_NODE_INFO& info = formulaModuleState().m_SelectedItemInfo;
    // m_SelectedItemInfo owns its records, so they are deleted before the assignment below
    // overwrites the pointers to them.
    DeleteFormulaDes(&info.m_NodeInfo.pFormulasDes);
    DeleteFormulaDetail(&info.m_NodeInfo.pFormulasDet);
    info = FORMULA_NODE_INFO{};
}

// `editing` must not be m_SelectedItemInfo itself: ClearEditedItemInfo deletes that item's records
// while `was` is still being read. The formula editor passes its own copy. The checks come before
// the clearing, so a refused name leaves the selected item as it was.
SaveResult SaveEditedFormula(const FORMULA_NODE_INFO& editing, const WizardRecords& records, const std::string& name) {
    const std::string book = bookOf(editing);
    const _fornode& was = editing.m_NodeInfo;
    if (const std::string problem = CheckPlainName(name); !problem.empty()) return SaveResult::refused(problem);
    // Only the name kept byte for byte needs no check: a change of letter
    // case alone may meet a sibling spelled so.
    if (name != savedNameOf(was)) {
        bool readable = true;
        const std::string trace(savedTraceOf(was));
        // The name is tested with the type chosen in the form, but the item's own record is
        // recognised by the type it was stored with, as an edit may change the type.
        const auto taken = siblingNamed(book, trace, static_cast<std::uint32_t>(records.m_pFormInfo1.m_nType), name,
                                        savedNameOf(was), was.m_uiNodeType, readable);
        if (!readable) return refusedFor(book, kMsgSaveFormulaFailed);
        if (taken) return SaveResult::refused(NameTakenBySentence(book, trace, false, *taken));
    }
    ClearEditedItemInfo();
    FORMULA_NODE_INFO& edited = formulaModuleState().m_SelectedItemInfo;
    CopyTextToField(edited.m_szBook, kBookNameSize, book);
    CopyNodeRecord(&edited.m_NodeInfo, was);
    // A missing part reads as an empty record, so the save always gives both.
    if (!edited.m_NodeInfo.pFormulasDes) edited.m_NodeInfo.pFormulasDes = new _tag_formula_des();
    if (!edited.m_NodeInfo.pFormulasDet) edited.m_NodeInfo.pFormulasDet = new _tag_formula_detail();
    // The copy brought over the old type, name and contents; from here on the form's values
    // replace them. The level and the trace stay, because an edit in place does not move the item.
    edited.m_NodeInfo.m_uiNodeType = static_cast<std::uint32_t>(records.m_pFormInfo1.m_nType);
    CopyTextToField(edited.m_NodeInfo.m_szNodeName, kNodeNameSize, name);
    // An edit keeps the ids the formula has; no new one is taken from NextFormulaId.
    const std::uint32_t desId = edited.m_NodeInfo.pFormulasDes->m_nID;
    const std::uint32_t detId = edited.m_NodeInfo.pFormulasDet->m_nID;
    FillFormulaRecords(records, name, *edited.m_NodeInfo.pFormulasDes, *edited.m_NodeInfo.pFormulasDet);
    // Must follow FillFormulaRecords, which empties the preset values. It reads them from `was`,
    // since the copy in `edited` has just been overwritten.
    keepUnshownFields(was.pFormulasDet, *edited.m_NodeInfo.pFormulasDet);
    edited.m_NodeInfo.pFormulasDes->m_nID = desId;
    edited.m_NodeInfo.pFormulasDet->m_nID = detId;
    if (!UpdateNodeInBook(editing, edited)) {
        // The selected item is left empty rather than holding a version that was not stored.
        ClearEditedItemInfo();
        return refusedFor(book, kMsgSaveFormulaFailed);
    }
    return SaveResult::saved();
}

SaveResult MoveUserFormula(const FORMULA_NODE_INFO& editing, const WizardRecords& records) {
    const std::vector<std::string> parts = FormulaNameParts(records.m_pFormInfo1.m_strName);
    if (const std::string problem = CheckNameParts(parts); !problem.empty()) return SaveResult::refused(problem);
    CTreeDataFormula tree;
    ReadStatus status = ReadStatus::Ok;
    if (!readBookForChange(kUserDefineBook, tree, &status))
        return refusedFor(kUserDefineBook, kMsgSaveFormulaFailed, status);
    _fornode node = newFormulaNode(records, parts);
    // A moved formula keeps its ids and what the pages do not show.
    const _fornode& was = editing.m_NodeInfo;
    keepUnshownFields(was.pFormulasDet, *node.pFormulasDet);
    // A formula stored without a description record takes a fresh id; one without a detail record
    // then shares the id of the description.
    node.pFormulasDes->m_nID = was.pFormulasDes ? was.pFormulasDes->m_nID : NextFormulaId(tree);
    node.pFormulasDet->m_nID = was.pFormulasDet ? was.pFormulasDet->m_nID : node.pFormulasDes->m_nID;
    // Looked for while the tree is still unchanged. The formula's old record is in it too, but
    // storeCollected asks for a move just when the category path differs.
    if (const CTreeNode* taken = tree.FindNamesakeInCategory(node, parts)) {
        // The refusal names the sibling the new name meets, as the list shows it.
        const std::string sentence =
            NameTakenBySentence(kUserDefineBook, TraceOfParts(parts), false, taken->m_strNodeName);
        freeNode(node);
        return SaveResult::refused(sentence);
    }
    // The old record is found at its own place, never a namesake elsewhere.
    CTreeNode* old = tree.FindNode(was);
    // An empty trace says nothing about the place, so such a record is refused even if a node was
    // found.
    if (!old || savedTraceOf(was).empty()) {
        freeNode(node);
        return SaveResult::refused(kMsgSaveFormulaFailed);
    }
    // Removal and insertion both work on the tree in memory. If the insertion fails, the tree is
    // dropped on return and the file still has the formula at its old place.
    tree.RemoveNode(old);
    if (!tree.InsertNodeAtPath(node, parts)) {
        freeNode(node);
        return SaveResult::refused(kMsgSaveFormulaFailed);
    }
    // Names the old address and the new one for the commit below, for example "/Mechanics/" with
    // "Speed" and "/Optics/" with "Speed". Each side has its own type, because the form may have
    // changed that as well.
    const BookRelocation relocation{
        {kUserDefineBook, std::string(savedTraceOf(was)), std::string(savedNameOf(was)), was.m_uiNodeType},
        {kUserDefineBook, TraceOfParts(parts), parts.back(), node.m_uiNodeType}};
    freeNode(node);
    // A damaged book was already refused when it was read, so a mark found here was set while the
    // tree was being changed. Such a tree is not written.
    if (tree.m_bDamaged) return refusedFor(kUserDefineBook, kMsgSaveFormulaFailed, ReadStatus::Damaged);
    if (!CommitBookChanges({{kUserDefineBook, &tree}}, {relocation}).ok())
        return refusedFor(kUserDefineBook, kMsgSaveFormulaFailed);
    reloadOpenBook(kUserDefineBook);
    return SaveResult::saved();
}

// As with SaveEditedFormula, `editing` must not be m_SelectedItemInfo, which is cleared before the
// record is copied. The name is trimmed here, so the tests for empty and for too long see the text
// that will be stored.
SaveResult RenameCategory(const FORMULA_NODE_INFO& editing, const std::string& typed) {
    const std::string name = TrimCopy(typed, kFormTrimSet);
    if (name.empty()) return SaveResult::refused(kMsgCategoryEmpty);
    if (name.find('/') != std::string::npos) return SaveResult::refused(kMsgCategorySlash);
    if (name.size() >= kNodeNameSize) return SaveResult::refused(kMsgCategoryTooLong);
    const _fornode& was = editing.m_NodeInfo;
    const std::string book = bookOf(editing);
    bool readable = true;
    const std::string trace(savedTraceOf(was));
    // An unchanged name is checked too; the category's own record is passed over in siblingNamed,
    // so it does not meet itself.
    const auto taken =
        siblingNamed(book, trace, kFormulaNodeCategory, name, savedNameOf(was), kFormulaNodeCategory, readable);
    if (!readable) return refusedFor(book, kMsgSaveCategoryFailed);
    if (taken) return SaveResult::refused(NameTakenBySentence(book, trace, true, *taken));
    ClearEditedItemInfo();
    FORMULA_NODE_INFO& edited = formulaModuleState().m_SelectedItemInfo;
    CopyTextToField(edited.m_szBook, kBookNameSize, book);
    CopyNodeRecord(&edited.m_NodeInfo, was);
    CopyTextToField(edited.m_NodeInfo.m_szNodeName, kNodeNameSize, name);
    if (!UpdateNodeInBook(editing, edited)) {
        ClearEditedItemInfo();
        return refusedFor(book, kMsgSaveCategoryFailed);
    }
    return SaveResult::saved();
}

std::string LostExtrasMessage(const FORMULA_NODE_INFO& editing, const WizardRecords& records) {
    const auto item = LibraryItemOfRecord(editing);
    // With no library entry there is nothing to compare with, and the save goes ahead without a
    // question.
    if (!item) return {};
    std::vector<std::string> lost;
    for (const foundation::Value& value : item->formulaParameterArray().value_or(foundation::Array())) {
        const foundation::Dictionary* d = value.asDictionary();
        if (!d) continue;
        const FormulaParameterDictionary was(*d);
        // The name is TeX ("\rho"): the sentence shows what the page shows.
        const std::string label = TexPlainText(was.parameterName().value_or(was.parameterAlias().value_or("")));
        bool kept = false;
        const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(std::max(records.m_pFormInfo3.m_nParamCount, 0)),
                                                        records.m_arrFormInfo4.size());
        for (std::size_t i = 0; i < count && !kept; ++i) {
            const FORM4_INFO& now = records.m_arrFormInfo4[i];
            // The parameter may have moved to another page. Its alias may differ in letter case,
            // but name and unit must be the same: changing the unit from "N" to "kN" makes it
            // count as replaced, and its extras as lost.
            kept = AsciiCaseEqual(now.m_strAlias, was.parameterAlias().value_or("")) &&
                   now.m_strName == was.parameterName().value_or("") && now.m_strUnit == was.parameterUnit().value_or("");
        }
        if (kept) continue;
        const std::string type = was.parameterType().value_or("");
        // A value array counts whatever the type says. A parameter adds one entry here at most,
        // and the precision below may add a second.
        if (type == kParameterTypeValueList || was.parameterValueArray())
            lost.push_back(inLanguage("kFormulaLostValueList", "the value list of %s", label));
        else if (type == kParameterTypeCheckBox)
            lost.push_back(inLanguage("kFormulaLostCheckBox", "the check box of %s", label));
        if (was.parameterPrecision()) lost.push_back(inLanguage("kFormulaLostPrecision", "the precision of %s", label));
    }
    if (lost.empty()) return {};
    std::string list;
    // Two entries come out as "the value list of a, the precision of a", which then takes the
    // place of "%s" in the sentence.
    for (std::size_t i = 0; i < lost.size(); ++i) list += (i ? ", " : "") + lost[i];
    return inLanguage("kFormulaWillBeLost", "These will be lost: %s.", list);
}
