/*
 * Looks up the typed-entry hints in the current language, with English fallbacks.
 */
#include "shell/typed_key_words.h"

#include "shell/language_manager.h"

std::string TypedKeyGoOnWords() {
    return LanguageManager::shared().getText("kTyped_GoOn", "Keyboard", "Backspace takes it back, Escape clears");
}

std::string BoxLimitWords(const std::string& largest) {
    std::string words = LanguageManager::shared().getText("kTyped_BoxAtMost", "Keyboard", "This box takes at most %@");
    // With largest "500" the fallback ends "at most 500". A text without the mark stays as it is;
    // replace at npos would throw.
    if (const size_t at = words.find("%@"); at != std::string::npos) words.replace(at, 2, largest);
    return words;
}

std::string FullBoxWords() {
    return LanguageManager::shared().getText("kTyped_BoxFull", "Keyboard", "This box is full: no more digits fit in it");
}
