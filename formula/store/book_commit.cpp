#include "store/book_commit.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/notification_center.h"
#include "foundation/replace_files.h"
#include "foundation/user_file.h"
#include "library/common.h"
#include "library/formula_engine.h"
#include "library/item_to_record.h"
#include "library/module_state.h"
#include "library/string_helpers.h"
#include "store/book_file.h"
#include "store/book_sources.h"
#include "store/byte_cursor.h"
#include "tree/formula_tree.h"

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;

std::string DocumentsLibraryPath() { return foundation::applicationDocumentsPath() + "/formulas.data"; }

namespace {

bool sameKey(const BookItemKey& a, const BookItemKey& b) {
    return a.book == b.book && a.trace == b.trace && a.name == b.name && a.type == b.type;
}

// The items of a tree, each its path, type and records as the book file
// writes them, sorted: two trees that list alike hold the same items in the
// same places, whatever the order of siblings (a built-in book read from
// the bundle lists them in another order than its book file would).
std::vector<std::string> itemsOf(const CTreeDataFormula& tree) {
    std::vector<std::string> items;
    std::vector<std::pair<const CTreeNode*, std::string>> pending;
    if (tree.m_pRoot && tree.m_pRoot->m_pChild) pending.push_back({tree.m_pRoot->m_pChild, "/"});
    while (!pending.empty()) {
        auto [node, trace] = pending.back();
        pending.pop_back();
        BookWriter out;
        out.text(trace);
        out.text(node->m_strNodeName);
        out.u32(node->m_uiNodeType);
        const bool hasData = node->pFormulasDes && node->pFormulasDet;
        out.u32(hasData ? 1 : 0);
        if (hasData) {
            WriteFormulaDes(*node->pFormulasDes, out);
            WriteFormulaDetail(*node->pFormulasDet, out);
        }
        const std::vector<std::uint8_t> bytes = out.take();
        items.emplace_back(bytes.begin(), bytes.end());
        if (node->m_pNext) pending.push_back({node->m_pNext, trace});
        if (node->m_pChild) pending.push_back({node->m_pChild, trace + node->m_strNodeName + "/"});
    }
    std::sort(items.begin(), items.end());
    return items;
}

// Whether `tree` holds what the book, read from wherever it lives now,
// holds: then writing it changes nothing.
bool holdsWhatTheBookHolds(const std::string& book, const CTreeDataFormula& tree) {
    CTreeDataFormula now;
    if (!ReadBookTree(book, now).ok() || now.m_bDamaged) return false;
    return itemsOf(now) == itemsOf(tree);
}

void (*g_stagedHook)() = nullptr;

std::string commitDocumentsFile(const char* name) { return foundation::applicationDocumentsPath() + "/" + name; }

std::string keyText(const BookItemKey& key) {
    return ToLowerString(key.book) + '\n' + ToLowerString(key.trace) + '\n' + ToLowerString(key.name) + '\n' +
           std::to_string(key.type);
}

// The key as written: items whose names differ only in letter case (A and
// a in one category) are different items and keep their own identities.
std::string exactKeyText(const BookItemKey& key) {
    return ToLowerString(key.book) + '\n' + key.trace + '\n' + key.name + '\n' + std::to_string(key.type);
}

struct OldItem {
    QMFormulaDictionary item;
    std::size_t position = 0;  // in its category
    bool used = false;
};

// Every item below `category` with its key; `visit` returns false to skip
// the item's children.
void walkItems(const QMFormulaDictionary& category, const std::string& book,
               const std::function<void(const QMFormulaDictionary&, const BookItemKey&, std::size_t)>& visit) {
    struct Pending {
        QMFormulaDictionary category;
        std::string trace;
    };
    std::vector<Pending> pending{{category, "/"}};
    while (!pending.empty()) {
        Pending current = pending.back();
        pending.pop_back();
        const Array children = current.category.formulaChildArray().value_or(Array());
        for (std::size_t i = 0; i < children.size(); ++i) {
            auto item = FormulaItemFromValue(children.at(i));
            if (!item) continue;
            BookItemKey key{book, current.trace, item->formulaName().value_or(""), FormulaNodeTypeForType(item->formulaType())};
            visit(*item, key, i);
            if (key.type == kFormulaNodeCategory) pending.push_back({*item, current.trace + key.name + "/"});
        }
    }
}

std::optional<QMFormulaDictionary> bookItem(const QMFormulaDictionary& root, const std::string& book, std::size_t* index) {
    const Array children = root.formulaChildArray().value_or(Array());
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto item = FormulaItemFromValue(children.at(i));
        if (item && item->formulaName() == book) {
            if (index) *index = i;
            return item;
        }
    }
    return std::nullopt;
}

// The old key an item had, before the relocations.
BookItemKey sourceKey(const BookItemKey& key, const std::vector<BookRelocation>& relocations) {
    for (const BookRelocation& r : relocations) {
        if (AsciiCaseEqual(r.to.book, key.book) && r.to.trace == key.trace && r.to.name == key.name &&
            r.to.type == key.type)
            return r.from;
    }
    // A trace that differs only in case still names the place; a name that
    // does not is another item (x and X side by side).
    for (const BookRelocation& r : relocations) {
        if (AsciiCaseEqual(r.to.book, key.book) && AsciiCaseEqual(r.to.trace, key.trace) && r.to.name == key.name &&
            r.to.type == key.type)
            return r.from;
    }
    for (const BookRelocation& r : relocations) {
        if (r.to.type != kFormulaNodeCategory || !AsciiCaseEqual(r.to.book, key.book)) continue;
        const std::string newPath = r.to.trace + r.to.name + "/";
        if (AsciiCaseStartsWith(key.trace, newPath))
            return {r.from.book, r.from.trace + r.from.name + "/" + key.trace.substr(newPath.size()), key.name, key.type};
    }
    return key;
}

// What a book record holds of one parameter of form 0.
struct RecordParameter {
    std::string name, description, alias, unit, value, formula;
};

std::vector<RecordParameter> recordParameters(const QMFormulaDictionary& item) {
    std::vector<RecordParameter> out;
    const auto parameters = item.formulaParameterArray();
    if (!parameters) return out;
    for (const Value& value : *parameters) {
        if (out.size() >= kMaxFormulaParameters) break;
        const Dictionary* d = value.asDictionary();
        if (!d) continue;
        FormulaParameterDictionary p(*d);
        const auto type = p.parameterType();
        const bool selector = type == std::string(kParameterTypeValueList) || type == std::string(kParameterTypeCheckBox);
        out.push_back({p.parameterName().value_or(""), p.parameterDescription().value_or(""),
                       ToLowerString(p.parameterAlias().value_or("")), p.parameterUnit().value_or(""),
                       p.parameterValue().value_or(""), selector ? std::string() : p.parameterFormula().value_or("")});
    }
    return out;
}

bool sameParameter(const RecordParameter& a, const RecordParameter& b) {
    // The book file keeps aliases lower-cased, so they are compared so.
    return a.name == b.name && a.description == b.description && a.alias == b.alias && a.unit == b.unit &&
           a.value == b.value && a.formula == b.formula;
}

std::vector<std::string> imageNames(const QMFormulaDictionary& item) {
    std::vector<std::string> names;
    if (auto images = item.formulaImageArray())
        for (const Value& image : *images)
            if (const std::string* text = image.asString()) names.push_back(*text);
    return names;
}

// Whether the two items give equal book records (FormulaItemToRecord), read
// straight from the items.
bool recordsEqual(const QMFormulaDictionary& oldItem, const QMFormulaDictionary& newItem) {
    if (oldItem.formulaName().value_or("") != newItem.formulaName().value_or("") ||
        FormulaNodeTypeForType(oldItem.formulaType()) != FormulaNodeTypeForType(newItem.formulaType()) ||
        oldItem.formulaDescription().value_or("") != newItem.formulaDescription().value_or("") ||
        oldItem.formulaMime().value_or("") != newItem.formulaMime().value_or("") ||
        imageNames(oldItem) != imageNames(newItem))
        return false;
    const auto a = recordParameters(oldItem), b = recordParameters(newItem);
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameParameter);
}

// An edited item keeps everything its book record cannot hold: its UUID,
// its forms beyond the first, the keys of form 0 and of the item the record
// has no field for and, of each form-0 parameter whose alias, name and unit
// did not change, the kind, value list and precision. An edit changes what
// the user changed and nothing else: a parameter whose formula text is
// unchanged keeps its old kind and formula entry as they were.
QMFormulaDictionary mergeEdited(const QMFormulaDictionary& oldItem, const QMFormulaDictionary& edited) {
    QMFormulaDictionary merged(oldItem.dictionary().deepCopy());
    for (const char* key : {"Name", "Type", "Description"}) {
        if (const Value* v = edited.dictionary().find(key)) merged.dictionary().set(key, v->deepCopy());
        else merged.dictionary().remove(key);
    }
    auto oldForms = oldItem.formulaFormArray();
    auto newForms = edited.formulaFormArray();
    if (!newForms || newForms->size() == 0) {
        merged.dictionary().remove("Forms");
        return merged;
    }
    const Dictionary* newForm0 = newForms->at(0).asDictionary();
    const Dictionary* oldForm0 = oldForms && oldForms->size() > 0 ? oldForms->at(0).asDictionary() : nullptr;
    if (!oldForm0 || !newForm0) {
        merged.setFormulaFormArray(newForms->deepCopy());
        return merged;
    }
    Array forms = oldForms->deepCopy();
    Dictionary form = oldForm0->deepCopy();
    // Of form 0 the record holds the TeX, the parameters and the pictures.
    for (const char* key : {"Mime", "Images"}) {
        const Value* now = newForm0->find(key);
        const Value* was = oldForm0->find(key);
        if (now) form.set(key, now->deepCopy());
        else if (was && std::string(key) == "Images") {
            // No pictures in the record: an old empty list stays as it was.
            const Array* list = was->asArray();
            if (!list || list->size() != 0) form.remove(key);
        } else form.remove(key);
    }
    const Array oldParameters = oldForm0->getArray("Parameters").value_or(Array());
    Array parameters;
    for (const Value& value : newForm0->getArray("Parameters").value_or(Array())) {
        const Dictionary* d = value.asDictionary();
        if (!d) {
            parameters.append(value.deepCopy());
            continue;
        }
        FormulaParameterDictionary now(*d);
        const Dictionary* match = nullptr;
        for (const Value& old : oldParameters) {
            const Dictionary* od = old.asDictionary();
            if (!od) continue;
            FormulaParameterDictionary was(*od);
            if (AsciiCaseEqual(was.parameterAlias().value_or(""), now.parameterAlias().value_or("")) &&
                was.parameterName() == now.parameterName() && was.parameterUnit() == now.parameterUnit()) {
                match = od;
                break;
            }
        }
        if (!match) {
            parameters.append(Value(d->deepCopy()));
            continue;
        }
        Dictionary keep = match->deepCopy();
        FormulaParameterDictionary was(*match);
        // The book file keeps aliases lower-cased: a case-only difference is
        // the file's, not the user's.
        if (was.parameterAlias().value_or("") != now.parameterAlias().value_or("") &&
            !AsciiCaseEqual(was.parameterAlias().value_or(""), now.parameterAlias().value_or("")))
            keep.set("Alias", now.parameterAlias().value_or(""));
        if (const Value* v = d->find("Description")) keep.set("Description", v->deepCopy());
        else keep.remove("Description");
        const auto type = was.parameterType();
        const bool selector = type == std::string(kParameterTypeValueList) || type == std::string(kParameterTypeCheckBox);
        if (!selector && now.parameterFormula().value_or("") != was.parameterFormula().value_or("")) {
            for (const char* key : {"Type", "Formula"}) {
                if (const Value* v = d->find(key)) keep.set(key, v->deepCopy());
                else keep.remove(key);
            }
        }
        parameters.append(Value(std::move(keep)));
    }
    form.set("Parameters", std::move(parameters));
    forms.set(0, Value(std::move(form)));
    merged.setFormulaFormArray(std::move(forms));
    return merged;
}

// A shallow copy: a new dictionary whose values are the old ones.
Dictionary shallowCopy(const Dictionary& source) {
    Dictionary copy;
    for (const auto& [key, value] : source) copy.set(key, value);
    return copy;
}

void collectUUIDs(const QMFormulaDictionary& category, std::map<std::string, QMFormulaDictionary>& out) {
    walkItems(category, "", [&](const QMFormulaDictionary& item, const BookItemKey&, std::size_t) {
        if (auto uuid = item.formulaUUID()) out.emplace(*uuid, item);
    });
}

// Favourites or history: entries of a changed book take the new item or go.
std::optional<Array> fixEntries(const QMFormulaDictionary& root, const std::map<std::string, QMFormulaDictionary>& gone,
                                const std::map<std::string, QMFormulaDictionary>& now) {
    const Array children = root.formulaChildArray().value_or(Array());
    Array fixed;
    bool changed = false;
    for (const Value& value : children) {
        auto item = FormulaItemFromValue(value);
        auto uuid = item ? item->formulaUUID() : std::nullopt;
        if (!uuid || !gone.count(*uuid)) {
            fixed.append(value);
            continue;
        }
        auto found = now.find(*uuid);
        if (found != now.end()) {
            changed = changed || !found->second.dictionary().sameObject(item->dictionary());
            fixed.append(Value(found->second.dictionary()));
        } else {
            changed = true;
        }
    }
    if (!changed) return std::nullopt;
    return fixed;
}

std::vector<std::uint8_t> versionBytes() {
    BookWriter out;
    out.u32(CCommon::packVersion(CCommon::getAppVersion()));
    return out.take();
}

// The library the commit starts from: the navigator's, else the documents
// copy, else the bundle's.
QMFormulaDictionary currentLibrary() {
    FormulaModuleState& state = formulaModuleState();
    if (state.m_pFormulaEngine) return state.m_pFormulaEngine->root();
    for (const std::string& path : {DocumentsLibraryPath(), FormulaLibraryResourcePath()})
        if (auto root = QMFormulaDictionary::initFormulaWithContentsOfFile(path)) return *root;
    QMFormulaDictionary root;
    root.setFormulaType(kFormulaTypeList);
    root.setFormulaChildArray(Array());
    return root;
}

void refindCurrentCategory(FormulaEngine& engine, const std::vector<std::string>& books) {
    const QMFormulaDictionary current = engine.curNode();
    auto uuid = current.formulaUUID();
    std::map<std::string, QMFormulaDictionary> all;
    collectUUIDs(engine.root(), all);
    auto found = uuid ? all.find(*uuid) : all.end();
    if (found != all.end()) {
        engine.browseItem(found->second, engine.getPathToItem(found->second));
        return;
    }
    for (const std::string& book : books)
        if (auto item = bookItem(engine.root(), book, nullptr); item && current.formulaName() == book) {
            engine.browseItem(*item, engine.getPathToItem(*item));
            return;
        }
    // The shown category is gone: the list goes back to the books, its path
    // with it, so that rows and Up agree.
    while (engine.goBack()) {
    }
    engine.setCurNode(engine.root());
}

}  // namespace

void setCommitStagedHookForTesting(void (*hook)()) { g_stagedHook = hook; }

CommitResult CommitBookChanges(const std::vector<BookChange>& changes, const std::vector<BookRelocation>& relocations) {
    if (changes.empty()) return {};
    // 1. Stage: each book's whole new content, refused beyond the limits.
    std::vector<foundation::FileReplacement> files;
    std::set<std::string> seen;
    for (const BookChange& change : changes) {
        if (change.book.empty() || change.book.size() > kMaxBookNameBytes || change.book.find('/') != std::string::npos)
            return {CommitStep::Refused, "bad book name"};
        if (!change.tree || change.tree->m_bDamaged) return {CommitStep::Refused, "damaged tree of " + change.book};
        if (!seen.insert(change.book).second) return {CommitStep::Refused, "book changed twice"};
        BookWriter out;
        if (!WriteTree(*change.tree, out)) return {CommitStep::Refused, "a record of " + change.book + " is beyond the limits"};
        files.push_back({BookFilePathFor(change.book), out.take()});
    }
    // Nothing changes: no book's content, no item's place (a category
    // renamed to its own name, an editor left by Done untouched).
    bool changesSomething = false;
    for (std::size_t i = 0; i < changes.size() && !changesSomething; ++i)
        changesSomething = changes[i].writeUnchanged || !holdsWhatTheBookHolds(changes[i].book, *changes[i].tree);
    for (const BookRelocation& r : relocations) changesSomething = changesSomething || !sameKey(r.from, r.to);
    if (!changesSomething) return {};

    // 2. Rebuild the library on new items; the live one stays untouched.
    const QMFormulaDictionary liveRoot = currentLibrary();
    std::map<std::string, OldItem> oldByKey;            // by exact key
    std::multimap<std::string, std::string> foldedKeys;  // case-folded key to exact keys
    std::map<std::string, QMFormulaDictionary> oldUUIDs;  // items of changed books
    std::set<std::string> sourceBooks(seen.begin(), seen.end());
    for (const BookRelocation& r : relocations) sourceBooks.insert(r.from.book);
    for (const std::string& book : sourceBooks) {
        auto old = bookItem(liveRoot, book, nullptr);
        if (!old) continue;
        walkItems(*old, book, [&](const QMFormulaDictionary& item, const BookItemKey& key, std::size_t position) {
            oldByKey.emplace(exactKeyText(key), OldItem{item, position});
            foldedKeys.emplace(keyText(key), exactKeyText(key));
            if (seen.count(book))
                if (auto uuid = item.formulaUUID()) oldUUIDs.emplace(*uuid, item);
        });
    }

    Array newChildren;
    for (const Value& v : liveRoot.formulaChildArray().value_or(Array())) newChildren.append(v);
    std::map<std::string, QMFormulaDictionary> newUUIDs;
    for (const BookChange& change : changes) {
        std::size_t index = 0;
        auto old = bookItem(liveRoot, change.book, &index);
        QMFormulaDictionary book;
        book.setFormulaName(change.book);
        book.setFormulaType(kFormulaTypeList);
        book.setFormulaChildArray(Array());
        if (old)
            if (auto uuid = old->formulaUUID()) book.setFormulaUUID(*uuid);
        if (change.tree->m_pRoot->m_pChild)
            FormulaEngine::insertFormulaFromHTREENODE(change.tree->m_pRoot->m_pChild, book);

        // Match each new item with its old one, category by category, and
        // give each category its old child order, new items last.
        struct Pending {
            QMFormulaDictionary category;
            std::string trace;
        };
        std::vector<Pending> pending{{book, "/"}};
        while (!pending.empty()) {
            Pending current = pending.back();
            pending.pop_back();
            auto children = current.category.formulaChildArray();
            if (!children) continue;
            std::vector<std::pair<std::size_t, Value>> ranked;
            for (std::size_t i = 0; i < children->size(); ++i) {
                auto item = FormulaItemFromValue(children->at(i));
                if (!item) continue;
                const BookItemKey key{change.book, current.trace, item->formulaName().value_or(""),
                                      FormulaNodeTypeForType(item->formulaType())};
                const BookItemKey source = sourceKey(key, relocations);
                auto found = oldByKey.find(exactKeyText(source));
                if (found == oldByKey.end() || found->second.used) {
                    // A key that differs only in case: the first unused item
                    // of that folded key.
                    auto [first, last] = foldedKeys.equal_range(keyText(source));
                    for (; first != last; ++first) {
                        auto candidate = oldByKey.find(first->second);
                        if (candidate != oldByKey.end() && !candidate->second.used) {
                            found = candidate;
                            break;
                        }
                    }
                }
                std::size_t rank = static_cast<std::size_t>(-1);
                QMFormulaDictionary placed = *item;
                if (found != oldByKey.end() && !found->second.used) {
                    found->second.used = true;
                    rank = found->second.position;
                    const QMFormulaDictionary& was = found->second.item;
                    if (key.type == kFormulaNodeCategory) {
                        if (auto uuid = was.formulaUUID()) placed.setFormulaUUID(*uuid);
                    } else if (recordsEqual(was, *item)) {
                        placed = was;  // kept whole, forms, lists and all
                    } else {
                        placed = mergeEdited(was, *item);
                    }
                }
                ranked.emplace_back(rank, Value(placed.dictionary()));
                if (key.type == kFormulaNodeCategory) pending.push_back({placed, current.trace + key.name + "/"});
            }
            std::stable_sort(ranked.begin(), ranked.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            Array ordered;
            for (auto& [rank, value] : ranked) ordered.append(value);
            current.category.setFormulaChildArray(ordered);
        }
        FormulaEngine::generateUUIDForAllItem(book);
        collectUUIDs(book, newUUIDs);
        if (old)
            newChildren.set(index, Value(book.dictionary()));
        else
            newChildren.append(Value(book.dictionary()));
    }
    // The user's own book stands last.
    for (std::size_t i = 0; i + 1 < newChildren.size(); ++i) {
        auto item = FormulaItemFromValue(newChildren.at(i));
        if (item && item->formulaName() == std::string(kUserDefineBook)) {
            Value user = newChildren.at(i);
            newChildren.removeAt(i);
            newChildren.append(user);
            break;
        }
    }
    QMFormulaDictionary stagedRoot(shallowCopy(liveRoot.dictionary()));
    stagedRoot.setFormulaChildArray(newChildren);
    auto libraryBytes = stagedRoot.formulaFileBytes();
    if (!libraryBytes) return {CommitStep::Library, "the library cannot be written"};
    files.push_back({DocumentsLibraryPath(), std::move(*libraryBytes)});

    // 3. Favourites and history by UUID, on copies.
    FormulaModuleState& state = formulaModuleState();
    struct Roots {
        QMFormulaDictionary* live;
        const char* file;
        std::optional<Array> fixed;
    };
    std::vector<Roots> roots{{&state.m_pFavoritesRoot, "FavoritesHistory.data", {}},
                             {&state.m_pHistoryRoot, "FormulaHistory.data", {}}};
    for (Roots& r : roots) {
        r.fixed = fixEntries(*r.live, oldUUIDs, newUUIDs);
        QMFormulaDictionary copy(shallowCopy(r.live->dictionary()));
        if (r.fixed) copy.setFormulaChildArray(*r.fixed);
        if (!r.live->formulaName() && !r.fixed) continue;  // no list was ever loaded
        // A list whose file could not be read is never written over.
        if (!foundation::userFileMayBeWritten(commitDocumentsFile(r.file))) continue;
        auto bytes = copy.formulaFileBytes();
        if (!bytes) return {CommitStep::Library, std::string("cannot write ") + r.file};
        files.push_back({commitDocumentsFile(r.file), std::move(*bytes)});
    }
    files.push_back({commitDocumentsFile("FormulasVersion.ver"), versionBytes()});

    // 4. Replace every file together.
    if (g_stagedHook) g_stagedHook();
    foundation::createDirectories(foundation::applicationDocumentsPath());
    const foundation::ReplaceResult replaced = foundation::replaceFilesTogether(files);
    if (!replaced.ok()) return {CommitStep::Replace, replaced.detail};

    // 5. Memory follows the files.
    QMFormulaDictionary root = liveRoot;
    if (!state.m_pFormulaEngine) state.m_pFormulaEngine = std::make_unique<FormulaEngine>(root);
    QMFormulaDictionary engineRoot = state.m_pFormulaEngine->root();
    engineRoot.setFormulaChildArray(newChildren);
    for (Roots& r : roots)
        if (r.fixed) r.live->setFormulaChildArray(*r.fixed);
    std::vector<std::string> books(seen.begin(), seen.end());
    refindCurrentCategory(*state.m_pFormulaEngine, books);
    Array bookNames;
    for (const std::string& book : books) bookNames.append(Value(book));
    foundation::NotificationCenter::defaultCenter().post(kFormulaLibraryDidChange, nullptr,
                                                         Dictionary{{"Books", Value(bookNames)}});
    return {};
}
