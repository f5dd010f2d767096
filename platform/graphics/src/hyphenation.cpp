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
// A file of two levels (the German one: a long list of compound words,
// then after NEXTLEVEL the TeX patterns) keeps its TeX patterns only: the
// word list alone took libhyphen twenty seconds to load, and the patterns
// break words where the dictionaries do (Funk-ti-ons-über-sicht).
std::string patternText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string charset;
    std::getline(in, charset);
    if (!charset.empty() && charset.back() == '\r') charset.pop_back();
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "NEXTLEVEL") {
            lines.clear();
            continue;
        }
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
        for (int i = 0; i + 1 < size; ++i) {
            // A break that changes the spelling (old German "ck" to "k-k")
            // is left out: the line would show letters the text lacks.
            if (!(hyphens[static_cast<size_t>(i)] & 1) || (rep && rep[i])) continue;
            // Inside a UTF-8 sequence is no place to break.
            if ((static_cast<unsigned char>(text[static_cast<size_t>(i) + 1]) & 0xC0) == 0x80) continue;
            points.push_back(static_cast<size_t>(i) + 1);
        }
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
