/*
 * Counts items by kind and words the counts as one phrase in the current language. Callers feed
 * add() one item at a time; HeldItemsText then walks the kKinds table, words each count above zero
 * and joins the parts.
 */
#include "library/held_items.h"

#include <vector>

#include "shell/language_manager.h"
#include "store/formula_records.h"
#include "shell/filled_text.h"

// Each call raises exactly one counter, so total() on a fresh struct equals the number of calls.
void HeldItems::add(std::uint32_t nodeType) {
    switch (nodeType) {
        case kFormulaNodeCalculable: ++formulas; break;
        case kFormulaNodeUncalculable: ++theories; break;
        case kFormulaNodeCheatsheet: ++cheatSheets; break;
        case kFormulaNodeCategory: ++categories; break;
        default: ++formulas; break;  // an unknown type is listed as a formula, and counted as one
    }
}

namespace {

struct KindWords {
    int HeldItems::*count;
    const char* oneKey;
    const char* one;
    const char* manyKey;
    const char* many;
};
// The order here is the order in the phrase. A new counter in HeldItems needs a row here, or it is
// never mentioned.
constexpr KindWords kKinds[] = {
    {&HeldItems::formulas, "kFormulaHeldFormulaOne", "1 formula", "kFormulaHeldFormulaMany", "%d formulas"},
    {&HeldItems::theories, "kFormulaHeldTheoryOne", "1 theory", "kFormulaHeldTheoryMany", "%d theories"},
    {&HeldItems::cheatSheets, "kFormulaHeldCheatSheetOne", "1 cheat sheet", "kFormulaHeldCheatSheetMany",
     "%d cheat sheets"},
    {&HeldItems::categories, "kFormulaHeldCategoryOne", "1 category", "kFormulaHeldCategoryMany", "%d categories"},
};

}  // namespace

std::string HeldItemsText(const HeldItems& held) {
    const LanguageManager& texts = LanguageManager::shared();
    std::vector<std::string> parts;
    for (const KindWords& kind : kKinds) {
        const int n = held.*(kind.count);
        if (n <= 0) continue;
        std::string part = n == 1 ? texts.getText(kind.oneKey, "Formula", kind.one)
                                  : texts.getText(kind.manyKey, "Formula", kind.many);
        // Only the first "%d" is filled, and a text without one, as the English singular, stays as
        // it is.
        if (const std::size_t at = part.find("%d"); at != std::string::npos) part.replace(at, 2, std::to_string(n));
        parts.push_back(std::move(part));
    }
    if (parts.empty()) return "";
    std::string text = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (i + 1 < parts.size()) {
            text += ", " + parts[i];
            continue;
        }
        // Only the last part goes through the translated "and" pattern. Three parts A, B and C
        // first become "A, B", then "A, B and C"; a single part never enters the loop.
        text = shell::FilledText(texts.getText("kFormulaHeldAnd", "Formula", "%s and %s"), {text, parts[i]});
    }
    return text;
}
