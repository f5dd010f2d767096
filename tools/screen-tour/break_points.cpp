#include "break_points.h"

#include <hyphen.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace tour {

namespace {

struct Dictionary {
    HyphenDict* dict = nullptr;
    bool latin1 = false;  // the file's words are ISO 8859-1, not UTF-8
};

// Stays loaded for the life of the process.
const Dictionary& dictionaryFor(const std::string& language) {
    static std::map<std::string, Dictionary> loaded;
    auto it = loaded.find(language);
    if (it != loaded.end()) return it->second;
    Dictionary d;
    const char* file = language == "de" ? "/usr/share/hyphen/hyph_de_DE.dic"
                       : language == "en" ? "/usr/share/hyphen/hyph_en_US.dic"
                                          : nullptr;
    if (file) d.dict = hnj_hyphen_load(file);
    d.latin1 = d.dict && !d.dict->utf8;
    return loaded[language] = d;
}

// UTF-8 to code points.
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// The patterns are lower case: A-Z and Latin-1's capitals lowered.
char32_t lower(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    return c;
}

}  // namespace

bool IsBreakPoint(const std::string& language, const std::string& word, size_t letters) {
    const Dictionary& d = dictionaryFor(language.substr(0, language.find_first_of("_-.@")));
    if (!d.dict) return false;
    const std::vector<char32_t> points = codePoints(word);
    if (letters == 0 || letters >= points.size()) return false;
    // The word in the file's encoding.
    std::string text;
    for (char32_t cp : points) {
        cp = lower(cp);
        if (d.latin1) {
            if (cp > 0xFF) return false;  // a letter the language does not write
            text += static_cast<char>(cp);
        } else if (cp < 0x80) {
            text += static_cast<char>(cp);
        } else if (cp < 0x800) {
            text += static_cast<char>(0xC0 | (cp >> 6));
            text += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            text += static_cast<char>(0xE0 | (cp >> 12));
            text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    std::vector<char> hyphens(text.size() + 5, 0);
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    bool allowed = false;
    // Two letters at least on either side, as typesetting asks.
    if (hnj_hyphen_hyphenate3(d.dict, text.c_str(), static_cast<int>(text.size()), hyphens.data(), nullptr, &rep,
                              &pos, &cut, 2, 2, 2, 2) == 0)
        // The marks are by character (libhyphen's UTF-8 marks too).
        allowed = (hyphens[letters - 1] & 1) && !(rep && rep[letters - 1]);
    if (rep) {
        for (size_t i = 0; i < text.size(); ++i) std::free(rep[i]);
        std::free(rep);
    }
    std::free(pos);
    std::free(cut);
    return allowed;
}

void LoadBreakPoints() {
    dictionaryFor("de");
    dictionaryFor("en");
}

}  // namespace tour
