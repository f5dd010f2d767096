/*
 * Turns a damaged or unreadable status into a sentence for the user; other statuses, Missing
 * included, give an empty string.
 */
#include "store/book_problems.h"

#include "library/shown_names.h"
#include "shell/language_manager.h"

std::string BookProblemMessage(const std::string& book, ReadStatus status) {
    const char* key = nullptr;
    const char* english = nullptr;
    if (status == ReadStatus::Damaged) {
        key = "kFormulaBookDamaged";
        english = "The book \"%s\" is damaged. Nothing was changed.";
    } else if (status == ReadStatus::Unreadable) {
        key = "kFormulaBookUnreadable";
        english = "The book \"%s\" could not be read. Nothing was changed.";
    } else {
        return {};
    }
    std::string text = LanguageManager::shared().getText(key, "Formula", english);
    // Replaced as plain text, so a translation without the placeholder stays whole and percent
    // signs in a book name do no harm.
    if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, ShownBookName(book));
    return text;
}
