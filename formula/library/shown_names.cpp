/*
 * Turns stored names into the names on screen by asking the language pack under a key built from
 * the book and category, with the stored name as the fallback. Only books and the categories
 * directly inside them are looked up; deeper names pass through unchanged, and results are for
 * display, not for finding records.
 */
#include "library/shown_names.h"

#include <algorithm>

#include "library/formula_engine.h"
#include "library/module_state.h"
#include "shell/language_manager.h"

namespace {

bool isModuleBook(std::string_view book) {
    return std::find(kBuiltInBookList.begin(), kBuiltInBookList.end(), book) != kBuiltInBookList.end();
}

}  // namespace

std::string ShownBookName(std::string_view book) {
    if (!isModuleBook(book)) return std::string(book);
    return LanguageManager::shared().getText("kBook " + std::string(book), "Formula", book);
}

std::string ShownCategoryName(std::string_view book, std::string_view category) {
    // The user's book holds only what the user made; a category named like
    // a bundled one stays as typed there.
    if (!isModuleBook(book) || book == kUserDefineBook) return std::string(category);
    return LanguageManager::shared().getText("kCategory " + std::string(book) + "/" + std::string(category), "Formula",
                                             category);
}

std::vector<std::string> ShownTraceNames(std::string_view book, std::string_view trace) {
    std::vector<std::string> names;
    // Starts at 1 to skip the leading slash, so "/" gives no names. A last name without a closing
    // slash still counts.
    for (std::size_t start = 1; start < trace.size();) {
        std::size_t slash = trace.find('/', start);
        if (slash == std::string_view::npos) slash = trace.size();
        const std::string_view name = trace.substr(start, slash - start);
        names.push_back(names.empty() ? ShownCategoryName(book, name) : std::string(name));
        start = slash + 1;
    }
    return names;
}

std::string ShownItemName(const QMFormulaDictionary& item, const foundation::Array& trace) {
    const std::string name = item.formulaName().value_or("");
    if (item.formulaType() != std::string(kFormulaTypeList)) return name;
    // A trace of one entry is the root alone, so the item is a book; with two entries, the second
    // is the book that holds the category.
    if (trace.size() == 1) return ShownBookName(name);
    if (trace.size() == 2)
        if (auto book = FormulaItemFromValue(trace.at(1))) return ShownCategoryName(book->formulaName().value_or(""), name);
    return name;
}
