#include "graphics/hyphenation.h"

#include <hyphen.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace gfx {

namespace {

struct DictionaryDeleter {
    void operator()(HyphenDict* dict) const { hnj_hyphen_free(dict); }
};

// Where Debian's hyphen-* packages put their patterns.
constexpr const char* kPatternFolder = "/usr/share/hyphen/";

std::mutex& lock() {
    static std::mutex mutex;
    return mutex;
}

std::string& currentLanguage() {
    static std::string language;
    return language;
}

// The patterns of a Debian pattern file, as libhyphen reads them, in UTF-8.
// The whole file: the German one has two levels, a list of compound words
// first (where the parts meet: funktions-über-sicht) and after NEXTLEVEL the
// TeX syllable patterns applied inside each part. The TeX patterns alone
// misplace breaks in compounds ("Funktionsübe-rsicht"). Loading both takes
// libhyphen a few seconds, once per process, on the first German word that
// needs a break.
std::string patternText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string charset;
    std::getline(in, charset);
    if (!charset.empty() && charset.back() == '\r') charset.pop_back();
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    const bool latin1 = charset.starts_with("ISO8859-1");
    std::string out = "UTF-8\n";
    for (const std::string& line : lines) {
        for (const char c : line) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (latin1 && u >= 0x80) {
                out += static_cast<char>(0xC0 | (u >> 6));
                out += static_cast<char>(0x80 | (u & 0x3F));
            } else {
                out += c;
            }
        }
        out += '\n';
    }
    return out;
}

// Patterns stay loaded once read; a language without a file reads as none.
HyphenDict* dictionaryFor(const std::string& language) {
    static std::map<std::string, std::unique_ptr<HyphenDict, DictionaryDeleter>> loaded;
    auto it = loaded.find(language);
    if (it != loaded.end()) return it->second.get();
    std::string file;
    if (language == "de") file = "hyph_de_DE.dic";
    if (language == "en") file = "hyph_en_US.dic";
    HyphenDict* dict = nullptr;
    if (!file.empty()) {
        std::string text = patternText(std::string(kPatternFolder) + file);
        if (!text.empty())
            if (FILE* memory = fmemopen(text.data(), text.size(), "r")) {
                dict = hnj_hyphen_load_file(memory);
                std::fclose(memory);
            }
    }
    loaded[language].reset(dict);
    return dict;
}

// The patterns are written in lower case: A-Z and the German capitals with
// umlauts are lowered in place (the same number of bytes in UTF-8).
std::string lowered(std::string_view word) {
    std::string out(word);
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c - 'A' + 'a');
        } else if (c == 0xC3 && i + 1 < out.size()) {
            unsigned char next = static_cast<unsigned char>(out[i + 1]);
            if (next >= 0x80 && next <= 0x9E && next != 0x97) out[i + 1] = static_cast<char>(next + 0x20);
            ++i;
        }
    }
    return out;
}

bool isVowel(std::string_view letter) {
    static constexpr std::string_view kVowels[] = {"a", "e", "i", "o", "u", "y", "ä", "ö", "ü", "é", "è"};
    for (std::string_view v : kVowels)
        if (letter == v) return true;
    return false;
}

bool hasVowel(std::string_view piece) {
    for (size_t i = 0; i < piece.size();) {
        size_t n = 1;
        while (i + n < piece.size() && (static_cast<unsigned char>(piece[i + n]) & 0xC0) == 0x80) ++n;
        if (isVowel(piece.substr(i, n))) return true;
        i += n;
    }
    return false;
}

// Every syllable has a vowel: a point that would leave a piece of
// consonants alone goes. The compound list and the syllable patterns can
// both mark the letters around a part's edge ("au|ße|r|halb"); the piece
// joins the syllable before it ("au|ßer|halb").
std::vector<size_t> withVowels(std::string_view text, std::vector<size_t> points) {
    for (size_t k = 0; k < points.size();) {
        const size_t from = k == 0 ? 0 : points[k - 1];
        if (!hasVowel(text.substr(from, points[k] - from))) {
            points.erase(points.begin() + static_cast<long>(k));
            continue;
        }
        const size_t to = k + 1 < points.size() ? points[k + 1] : text.size();
        if (!hasVowel(text.substr(points[k], to - points[k]))) {
            points.erase(points.begin() + static_cast<long>(k));
            continue;
        }
        ++k;
    }
    return points;
}

}  // namespace

void setHyphenationLanguage(std::string_view language) {
    std::lock_guard<std::mutex> guard(lock());
    currentLanguage() = std::string(language.substr(0, language.find_first_of("_-.@")));
}

std::string hyphenationLanguage() {
    std::lock_guard<std::mutex> guard(lock());
    return currentLanguage();
}

std::vector<size_t> hyphenationPoints(std::string_view word) {
    std::vector<size_t> points;
    if (word.empty() || word.size() > 200) return points;
    std::lock_guard<std::mutex> guard(lock());
    HyphenDict* dict = dictionaryFor(currentLanguage());
    if (!dict) return points;
    const std::string text = lowered(word);
    const int size = static_cast<int>(text.size());
    std::vector<char> hyphens(text.size() + 5, 0);
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    // At least two letters before and after any break.
    if (hnj_hyphen_hyphenate3(dict, text.c_str(), size, hyphens.data(), nullptr, &rep, &pos, &cut, 2, 2, 2, 2) == 0) {
        // For a UTF-8 dictionary libhyphen gives its marks by character,
        // not by byte: the mark after the n-th character.
        size_t character = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
            size_t end = i + 1;
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
            // A break that changes the spelling (old German "ck" to "k-k")
            // is left out: the line would show letters the text lacks.
            if (end < text.size() && (hyphens[character] & 1) && !(rep && rep[character])) points.push_back(end);
            ++character;
        }
        points = withVowels(text, std::move(points));
    }
    if (rep) {
        for (int i = 0; i < size; ++i) std::free(rep[i]);
        std::free(rep);
    }
    std::free(pos);
    std::free(cut);
    return points;
}

}  // namespace gfx
