/*
 * Turns the stored name of a unit into the one shown in a given language, and orders shown names.
 * Currencies are looked up in ICU by their code, other units in a name file from the resources
 * that is read once per language and then kept. Whenever a lookup finds nothing, the stored name
 * is shown.
 */
#include "unitconverter/unit_names.h"

#include <unicode/locid.h>
#include <unicode/ucurr.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <sstream>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/locale.h"

namespace {

std::string blanksForUnderscores(std::string text) {
    for (char& c : text)
        if (c == '_') c = ' ';
    return text;
}

// The bundle's names of one language: stored name -> shown name. A missing
// file gives none, so every unit shows its stored name.
const std::map<std::string, std::string>& namesOf(const std::string& language) {
    // Kept for the life of the process. Adding a language doesn't move the maps already held,
    // which is why references to them can be returned.
    static std::map<std::string, std::map<std::string, std::string>> loaded;
    auto found = loaded.find(language);
    if (found != loaded.end()) return found->second;
    // The entry exists before the file is read, so a language without a usable file gets an empty
    // map and isn't tried again.
    std::map<std::string, std::string>& names = loaded[language];
    // The language becomes part of a file name, so anything but the letters a to z, such as
    // "pt-BR", gives no names.
    const bool plainCode = !language.empty() && language.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos;
    if (!plainCode) return names;
    const auto text = foundation::readFileText(foundation::resourcePath() + "/data/unitnames-" + language + ".dat");
    if (!text) return names;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        const std::size_t blank = line.find(' ');
        // Skips a line without a blank, with nothing before it or with nothing after it.
        if (blank == std::string::npos || blank == 0 || blank + 1 >= line.size()) continue;
        // The first blank separates the two names and underscores stand for blanks within them:
        // "Sea_mile Mille_marin" maps "Sea mile" to "Mille marin". For a repeated name, emplace
        // keeps the first line.
        names.emplace(blanksForUnderscores(line.substr(0, blank)), blanksForUnderscores(line.substr(blank + 1)));
    }
    return names;
}

// ICU's (CLDR's) name of the currency with this ISO 4217 code, or "" when
// the code is not one or the language has no name for it.
std::string currencyName(const std::string& code, const std::string& language) {
    if (code.size() != 3) return "";
    UChar isoCode[4];
    for (std::size_t i = 0; i < 3; ++i) {
        const char c = code[i];
        // Lower case isn't accepted: "eur" gives no name.
        if (c < 'A' || c > 'Z') return "";
        isoCode[i] = static_cast<UChar>(c);
    }
    isoCode[3] = 0;
    // ICU functions return at once if the status already holds a failure, so it must start at
    // zero.
    UErrorCode status = U_ZERO_ERROR;
    UBool isChoiceFormat = false;
    int32_t length = 0;
    const UChar* name = ucurr_getName(isoCode, language.c_str(), UCURR_LONG_NAME, &isChoiceFormat, &length, &status);
    // An unknown code comes back as itself, with a warning.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || !name || length <= 0) return "";
    std::string shown;
    icu::UnicodeString(name, length).toUTF8String(shown);
    // A name equal to the code tells the user nothing, so the caller falls back to the stored
    // name.
    return shown == code ? "" : shown;
}

}  // namespace

bool LanguageTranslatesUnitNames(const std::string& language) { return !language.empty() && language != "en"; }

std::string ShownUnitName(const std::string& stored, const std::string& symbol, bool currency,
                          const std::string& language) {
    if (!LanguageTranslatesUnitNames(language)) return stored;
    if (currency) {
        const std::string name = currencyName(symbol, language);
        return name.empty() ? stored : name;
    }
    const auto& names = namesOf(language);
    const auto found = names.find(stored);
    return found == names.end() ? stored : found->second;
}

bool ShownNameBefore(const std::string& a, const std::string& b, const std::string& language) {
    return foundation::Locale(language).alphabeticallyBefore(a, b);
}
