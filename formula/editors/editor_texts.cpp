/*
 * Turns the editors' English sentences into the user's language. The English sentence itself is
 * the lookup value: EditorText searches a fixed table for it and asks the LanguageManager for the
 * key beside it, with the English as fallback. EditorTextWithNumbers translates first and fills in
 * the numbers afterwards.
 */
#include "editors/editor_texts.h"

#include <string_view>

#include "editors/formula_check.h"
#include "editors/formula_names.h"
#include "editors/formula_saves.h"
#include "shell/language_manager.h"

namespace {

struct Text {
    const char* english;
    const char* key;
};

// A sentence is found only when it equals its row's English character for character. One reworded
// where it is raised but not here is shown in English, with no error.
constexpr Text kTexts[] = {
    {kMsgCheckEmptyName, "kFormulaMsgNameEmpty"},
    {kMsgCheckCalculableCount, "kFormulaMsgCalculableCount"},
    {kMsgCheckTheoryCount, "kFormulaMsgTheoryCount"},
    {kMsgCheckPagesMismatch, "kFormulaMsgPagesMismatch"},
    {kMsgCheckParamName, "kFormulaMsgParameterName"},
    {kMsgCheckParamAliasEmpty, "kFormulaMsgAliasEmpty"},
    {kMsgCheckParamAliasLetter, "kFormulaMsgAliasLetter"},
    {kMsgCheckParamAliasUsed, "kFormulaMsgAliasUsed"},
    {kMsgCheckFormulaEmpty, "kFormulaMsgFormulaEmpty"},
    {kMsgCheckFormulaIncalculable, "kFormulaMsgFormulaIncalculable"},
    {kMsgCheckFormulaInvalid, "kFormulaMsgFormulaInvalid"},
    {kMsgNameTooLong, "kFormulaMsgNameTooLong"},
    {kMsgNamePathTooLong, "kFormulaMsgNamePathTooLong"},
    {kMsgNameEmptyPart, "kFormulaMsgNameEmptyPart"},
    {kMsgNameSlash, "kFormulaMsgNameSlash"},
    {kMsgSaveFormulaFailed, "kFormulaMsgSaveFormulaFailed"},
    {kMsgSaveCategoryFailed, "kFormulaMsgSaveCategoryFailed"},
    {kMsgFormulaNameTaken, "kFormulaMsgFormulaNameTaken"},
    {kMsgCategoryEmpty, "kFormulaMsgCategoryEmpty"},
    {kMsgCategorySlash, "kFormulaMsgCategorySlash"},
    {kMsgCategoryTaken, "kFormulaMsgCategoryTaken"},
    {kMsgCategoryTooLong, "kFormulaMsgCategoryTooLong"},
    {"The picture could not be copied.", "kFormulaMsgPictureNotCopied"},
};

}  // namespace

std::string EditorText(const std::string& english) {
    for (const Text& text : kTexts)
        if (english == text.english) return LanguageManager::shared().getText(text.key, "Formula", text.english);
    return english;
}

std::string EditorTextWithNumbers(const char* english, int first, int second) {
    // The numbers go in by hand: a pack's text is never a printf format.
    std::string text = EditorText(english);
    // Each pass fills the first "%d" still left, so the numbers go in from left to right: "%d and
    // %d" with 2 and 5 gives "2 and 5". With a single "%d" the second number is dropped.
    for (int number : {first, second})
        if (const std::size_t at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(number));
    return text;
}
