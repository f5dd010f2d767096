#include "shell/typed_key_words.h"

#include "shell/language_manager.h"

std::string TypedKeyGoOnWords() {
    return LanguageManager::shared().getText("kTyped_GoOn", "Keyboard", "Backspace takes it back, Escape clears");
}

std::string FullBoxWords() {
    return LanguageManager::shared().getText("kTyped_BoxFull", "Keyboard", "This box is full: no more digits fit in it");
}
