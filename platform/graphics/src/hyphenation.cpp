#include "graphics/hyphenation.h"

#include "graphics/compiled_patterns.h"
#include "pattern_machine.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace gfx {

namespace {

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

std::string& compiledFolder() {
    static std::string folder;
    return folder;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    // Copied a buffer at a time: a character at a time, the German
    // dictionary's read took longer than the rest of a start's hyphenation.
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

// A language's machine: read back from its compiled form when that was
// made from the pattern file installed, else loaded by libhyphen.
struct Loaded {
    std::unique_ptr<patterns::CompiledMachine> compiled;
    patterns::LibraryDictionary library;
    HyphenDict* dictionary() const { return compiled ? compiled->dictionary() : library.get(); }
};

// The whole pattern file is used: the German one has two levels, a list of
// compound words first (where the parts meet: funktions-über-sicht) and
// after NEXTLEVEL the TeX syllable patterns applied inside each part. The
// TeX patterns alone misplace breaks in compounds ("Funktionsübe-rsicht").
// libhyphen takes seconds over the German file, which is why the build
// compiles it (graphics/compiled_patterns.h).
// Patterns stay loaded once read; a language without a file reads as none.
std::map<std::string, Loaded>& loadedMachines() {
    static std::map<std::string, Loaded> loaded;
    return loaded;
}

HyphenDict* dictionaryFor(const std::string& language) {
    std::map<std::string, Loaded>& loaded = loadedMachines();
    auto it = loaded.find(language);
    if (it != loaded.end()) return it->second.dictionary();
    std::string name;
    if (language == "de") name = "hyph_de_DE";
    if (language == "en") name = "hyph_en_US";
    Loaded machine;
    if (!name.empty()) {
        const std::string file = fileBytes(std::string(kPatternFolder) + name + ".dic");
        if (!file.empty() && !compiledFolder().empty())
            machine.compiled = patterns::ReadCompiled(fileBytes(compiledFolder() + "/" + name + ".bin"), file);
        if (!file.empty() && !machine.compiled) machine.library = patterns::LoadPatternFile(file);
    }
    return loaded.emplace(language, std::move(machine)).first->second.dictionary();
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

void setCompiledPatternFolder(const std::string& folder) {
    std::lock_guard<std::mutex> guard(lock());
    compiledFolder() = folder;
}

void forgetLoadedPatterns() {
    std::lock_guard<std::mutex> guard(lock());
    loadedMachines().clear();
}

bool WriteCompiledPatterns(const std::string& patternFile, const std::string& outFile, std::string& error) {
    const std::string file = fileBytes(patternFile);
    if (file.empty()) return (error = "cannot read " + patternFile), false;
    const patterns::LibraryDictionary dict = patterns::LoadPatternFile(file);
    if (!dict) return (error = "libhyphen cannot load " + patternFile), false;
    const std::string bytes = patterns::CompiledBytes(*dict, file);
    const std::string temporary = outFile + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return (error = "cannot write " + temporary), false;
    }
    if (std::rename(temporary.c_str(), outFile.c_str()) != 0) return (error = "cannot write " + outFile), false;
    return true;
}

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
