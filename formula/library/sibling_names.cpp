/*
 * Decides whether two names may stand side by side and words the refusal when they may not. Names
 * are compared with case folded, first as stored and then as shown, while finding an item uses
 * exact bytes.
 */
#include "library/sibling_names.h"

#include "library/shown_names.h"
#include "library/string_helpers.h"
#include "shell/language_manager.h"
#include "store/formula_records.h"

namespace {

std::string shownAt(std::string_view book, std::string_view trace, bool category, std::string_view name) {
    // Only a category at the book's top level can be shown under another name.
    return category && trace == "/" ? ShownCategoryName(book, name) : std::string(name);
}

}  // namespace

bool SiblingKindsMeet(std::uint32_t a, std::uint32_t b) {
    // Compares whether each is a category, not the types themselves, so two different formula
    // types still meet.
    return (a == kFormulaNodeCategory) == (b == kFormulaNodeCategory);
}

bool NamesReadAlike(std::string_view a, std::string_view b) { return FoldCaseUtf8(a) == FoldCaseUtf8(b); }

bool SameStoredName(std::string_view a, std::string_view b) { return a == b; }

bool SiblingNamesClash(std::string_view book, std::string_view trace, bool category, std::string_view a,
                       std::string_view b) {
    return NamesReadAlike(a, b) || NamesReadAlike(shownAt(book, trace, category, a), shownAt(book, trace, category, b));
}

std::string NameTakenBySentence(std::string_view book, std::string_view trace, bool category, std::string_view sibling) {
    std::string text = category ? LanguageManager::shared().getText(
                                      "kFormulaCategoryNameTakenBy", "Formula",
                                      "This category already holds a category \"%s\". Choose another name.")
                                : LanguageManager::shared().getText(
                                      "kFormulaNameTakenBy", "Formula",
                                      "This category already holds \"%s\". Choose another name for this formula.");
    // The name is put in by plain replacement, so a percent sign within it stays as it is; a text
    // without the placeholder is returned unchanged.
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, shownAt(book, trace, category, sibling));
    return text;
}
