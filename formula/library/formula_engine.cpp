/*
 * Keeps a position in a tree of formula items and runs searches, path lookups, sorting and other
 * edits on such trees. Entering a category and going back move curNode_ and the end of trace_
 * together. Searches, path lookups and tree-wide edits go through walkBelow, which hands its
 * visitor the path above each item; a search copies that path into the hit, and a lookup returns
 * it. The edits work on items taken out of dictionaries and arrays, and so rely on those sharing
 * their storage with the tree.
 */
#include "library/formula_engine.h"

#include <algorithm>
#include <vector>

#include "foundation/property_list.h"
#include "library/shown_names.h"
#include "library/string_helpers.h"

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;

// Gives nothing for a value that is not a dictionary, which lets callers pass over such a child or
// trace entry.
std::optional<QMFormulaDictionary> FormulaItemFromValue(const Value& value) {
    if (const Dictionary* d = value.asDictionary()) return QMFormulaDictionary(*d);
    return std::nullopt;
}

namespace {

// An item without a type text is no category here, since an empty optional never equals a string;
// FormulaNodeTypeForType does take it for one.
bool isCategory(const QMFormulaDictionary& item) { return item.formulaType() == std::string(kFormulaTypeList); }

// Builds a new array entry by entry, so later appends and removals on the source path do not show
// in the copy.
Array copyOfPath(const Array& path) {
    Array copy;
    for (const Value& v : path) copy.append(v);
    return copy;
}

// Walks the subtree of `start` depth first, parents before children, calling
// visit(item, pathAboveItem) for each item but `start`. A loop with an
// explicit stack, so depth is bounded by memory only.
template <typename Visit>
void walkBelow(const QMFormulaDictionary& start, Array path, Visit visit) {
    struct Frame {
        Array children;
        std::size_t next;
    };
    std::vector<Frame> stack;
    // The start goes on the path here, so callers pass only what lies above it: with [root] and
    // start A, the children of A are visited with [root, A].
    path.append(start.dictionary());
    if (auto children = start.formulaChildArray()) stack.push_back({*children, 0});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next >= frame.children.size()) {
            stack.pop_back();
            path.removeAt(path.size() - 1);
            continue;
        }
        // The index is raised before the push_back below, which can move the frames and leave the
        // `frame` reference dangling.
        auto item = FormulaItemFromValue(frame.children.at(frame.next++));
        if (!item) continue;
        if (!visit(*item, path)) return;
        // Children are read only after the visit, so a visitor may reorder them first;
        // sortAllChildOfItem depends on this.
        if (auto children = item->formulaChildArray()) {
            path.append(item->dictionary());
            stack.push_back({*children, 0});
        }
    }
}

// A missing name compares as an empty string and so sorts before every non-empty one.
int compareNamesIgnoringCase(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    std::string x = ToLowerString(a.value_or("")), y = ToLowerString(b.value_or(""));
    return x.compare(y);
}

}  // namespace

// curNode_ is built from root_ and not from the parameter, which has been moved from by then; this
// needs root_ declared before curNode_ in the class.
FormulaEngine::FormulaEngine(QMFormulaDictionary root) : root_(std::move(root)), curNode_(root_) {
    trace_.append(root_.dictionary());
}

std::unique_ptr<FormulaEngine> FormulaEngine::initWithContentOfFile(const std::filesystem::path& path,
                                                                    bool isEncrypted) {
    std::optional<QMFormulaDictionary> root;
    if (isEncrypted) {
        root = QMFormulaDictionary::initFormulaWithContentsOfFile(path);
    } else if (auto dict = foundation::readDictionary(path)) {
        root = QMFormulaDictionary(*dict);
    }
    return std::make_unique<FormulaEngine>(root.value_or(QMFormulaDictionary()));
}

std::optional<QMFormulaDictionary> FormulaEngine::browseItemAtIndex(std::uint32_t row) {
    auto children = curNode_.formulaChildArray();
    if (!children || row >= children->size()) return std::nullopt;
    auto child = FormulaItemFromValue(children->at(row));
    if (!child) return std::nullopt;
    // Only a category moves the position; another child is returned with curNode_ and trace_ as
    // they were.
    if (isCategory(*child)) {
        curNode_ = *child;
        trace_.append(child->dictionary());
    }
    return child;
}

QMFormulaDictionary FormulaEngine::browseItem(QMFormulaDictionary item, const std::optional<Array>& trace) {
    // The trace of a search hit fits here: it ends at the item's category, and the item is added
    // below if it is a category itself.
    if (trace) {
        trace_.clear();
        for (const Value& v : *trace) trace_.append(v);
    }
    if (isCategory(item)) {
        curNode_ = item;
        trace_.append(item.dictionary());
    }
    return item;
}

std::optional<QMFormulaDictionary> FormulaEngine::goBack() {
    // Entry 0, the root, has to stay. From [root, A, B] the call returns B, leaves [root, A] and
    // makes A current.
    if (trace_.size() < 2) return std::nullopt;
    auto removed = FormulaItemFromValue(trace_.at(trace_.size() - 1));
    trace_.removeAt(trace_.size() - 1);
    if (auto last = FormulaItemFromValue(trace_.at(trace_.size() - 1))) curNode_ = *last;
    return removed;
}

foundation::Array FormulaEngine::searchText(std::string_view text) const {
    Array result;
    Array path = copyOfPath(trace_);
    // The walk adds curNode_ to the path itself, so the last entry comes off to keep it from
    // appearing twice: [root, A] goes in as [root], and hits directly in A carry [root, A].
    if (!path.empty()) path.removeAt(path.size() - 1);
    searchInItem(curNode_, text, result, path);
    return result;
}

foundation::Array FormulaEngine::searchInRootWithText(std::string_view text) const {
    Array result;
    searchInItem(root_, text, result, Array());
    return result;
}

foundation::Array FormulaEngine::searchInItem(const QMFormulaDictionary& item, std::string_view text) const {
    Array result;
    auto path = getPathToItem(item);
    // An item that cannot be located from the root is still searched; the traces of its hits then
    // begin at the item itself.
    searchInItem(item, text, result, path ? copyOfPath(*path) : Array());
    return result;
}

void FormulaEngine::searchInItem(const QMFormulaDictionary& item, std::string_view text, Array& result,
                                 const std::optional<Array>& trace) {
    // Letter case is ignored in every script, as the rows' marks ignore it.
    const std::string needle = FoldCaseUtf8(text);
    walkBelow(item, trace ? copyOfPath(*trace) : Array(), [&](const QMFormulaDictionary& hit, const Array& path) {
        // A bundled book or category is found by the name it shows too.
        auto name = hit.formulaName();
        const auto found = [&](const std::string& text) { return FoldCaseUtf8(text).find(needle) != std::string::npos; };
        if (name && (found(*name) || found(ShownItemName(hit, path))))
            result.append(Dictionary{{"Formula", hit.dictionary()}, {"Trace", copyOfPath(path)}});
        return true;
    });
}

std::optional<Array> FormulaEngine::getPathToItem(const QMFormulaDictionary& item) const {
    return getPathToItem(item, root_, Array());
}

std::optional<Array> FormulaEngine::getPathToItem(const QMFormulaDictionary& item, const QMFormulaDictionary& from,
                                                  const std::optional<Array>& trace) {
    auto uuid = item.formulaUUID();
    // Items are told apart by UUID alone, so one without it cannot be located.
    if (!uuid) return std::nullopt;
    Array start = trace ? copyOfPath(*trace) : Array();
    if (from.formulaUUID() == uuid) return start;
    std::optional<Array> found;
    walkBelow(from, start, [&](const QMFormulaDictionary& candidate, const Array& path) {
        // Returning false ends the whole walk, so among duplicate UUIDs the first item in
        // depth-first order wins.
        if (candidate.formulaUUID() != uuid) return true;
        found = copyOfPath(path);
        return false;
    });
    return found;
}

std::optional<QMFormulaDictionary> FormulaEngine::getParentOfItem(const QMFormulaDictionary& item) const {
    auto path = getPathToItem(item);
    // An empty path means the item is the root, which has no parent.
    if (!path || path->empty()) return std::nullopt;
    return FormulaItemFromValue(path->at(path->size() - 1));
}

// Appends at the end, without sorting, looking for duplicates or giving the item a UUID.
void FormulaEngine::insertItem(const QMFormulaDictionary& item, QMFormulaDictionary category) {
    auto children = category.formulaChildArray();
    if (!children) {
        category.setFormulaChildArray(Array{Value(item.dictionary())});
        return;
    }
    children->append(item.dictionary());
}

void FormulaEngine::sortChildOfItem(const QMFormulaDictionary& item) {
    auto children = item.formulaChildArray();
    if (!children) return;
    // Stable, so children of the same kind and name keep their order. Formula "b", category "C",
    // formula "A" become C, A, b.
    std::stable_sort(children->begin(), children->end(), [](const Value& a, const Value& b) {
        auto x = FormulaItemFromValue(a), y = FormulaItemFromValue(b);
        if (!x || !y) return false;
        bool xc = isCategory(*x), yc = isCategory(*y);
        if (xc != yc) return xc;
        return compareNamesIgnoringCase(x->formulaName(), y->formulaName()) < 0;
    });
}

void FormulaEngine::sortAllChildOfItem(const QMFormulaDictionary& item) {
    sortChildOfItem(item);
    walkBelow(item, Array(), [](const QMFormulaDictionary& child, const Array&) {
        sortChildOfItem(child);
        return true;
    });
}

void FormulaEngine::generateUUIDForAllItem(const QMFormulaDictionary& item) {
    auto give = [](QMFormulaDictionary node) {
        if (!node.formulaUUID()) node.setFormulaUUID(CreateUUIDString());
    };
    // The walk leaves out its starting item, so that one is handled here.
    give(item);
    walkBelow(item, Array(), [&](const QMFormulaDictionary& child, const Array&) {
        give(child);
        return true;
    });
}
