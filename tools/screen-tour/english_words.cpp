#include "english_words.h"

#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <cctype>

#include <map>
#include <memory>
#include <set>

#include "ui/button.h"
#include "ui/drawn_text_log.h"
#include "ui/label.h"

namespace tour {

namespace {

constexpr const char* kFolder = "/usr/share/hunspell/";

struct Dictionaries {
    std::unique_ptr<Hunspell> german, english;
};

const Dictionaries& dictionaries() {
    static const Dictionaries d = [] {
        Dictionaries out;
        const std::string folder = kFolder;
        out.german = std::make_unique<Hunspell>((folder + "de_DE.aff").c_str(), (folder + "de_DE.dic").c_str());
        out.english = std::make_unique<Hunspell>((folder + "en_US.aff").c_str(), (folder + "en_US.dic").c_str());
        return out;
    }();
    return d;
}

bool isWordByte(unsigned char c) { return std::isalpha(c) || c >= 0x80 || c == '\''; }

// The words of a text: runs of letters (and apostrophes inside them). Not
// words here: a run touching a digit (a unit or a value: "10px", "x2"), a
// LaTeX command ("\frac"), and what an address or a path holds
// ("support@example.org", "https://…").
struct Word {
    std::string letters;
    bool abbreviated = false;  // a stop follows: "Std.", "Kat."
};

std::vector<Word> wordsOf(const std::string& text) {
    std::vector<Word> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && !isWordByte(static_cast<unsigned char>(text[i]))) ++i;
        size_t start = i;
        while (i < text.size() && isWordByte(static_cast<unsigned char>(text[i]))) ++i;
        size_t end = i;
        while (start < end && text[start] == '\'') ++start;
        while (end > start && text[end - 1] == '\'') --end;
        if (start == end) continue;
        const std::string word = text.substr(start, end - start);
        const bool nextToDigit = (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) ||
                                 (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])));
        const bool command = start > 0 && text[start - 1] == '\\';
        // The blank-separated token it stands in.
        const size_t from = text.find_last_of(" \n\t", start) == std::string::npos ? 0 : text.find_last_of(" \n\t", start) + 1;
        const std::string token = text.substr(from, text.find_first_of(" \n\t", end) - from);
        const bool address = token.find_first_of("@/") != std::string::npos || token.starts_with("www.");
        // The "…" of a shortened text and other signs are not letters.
        bool letters = true;
        for (unsigned char c : word)
            if (c >= 0xE2) letters = false;  // punctuation, arrows, maths signs
        if (letters && !nextToDigit && !command && !address)
            out.push_back({word, end < text.size() && text[end] == '.'});
    }
    return out;
}

void shownTexts(const ui::View& view, std::vector<std::pair<const ui::View*, std::string>>& out) {
    if (view.isHidden() || view.alpha() < 0.05) return;
    if (const auto* label = dynamic_cast<const ui::Label*>(&view)) out.push_back({&view, label->text()});
    if (const auto* button = dynamic_cast<const ui::Button*>(&view)) out.push_back({&view, button->currentTitle()});
    if (const ui::DrawnTextLog* log = ui::DrawnTextLog::current())
        for (const gfx::DrawnText& t : log->textsOf(view)) out.push_back({&view, t.asked});
    for (const auto& sub : view.subviews()) shownTexts(*sub, out);
}

}  // namespace

bool IsEnglishWord(const std::string& word) { return IsEnglishWord(word, false); }

bool IsEnglishWord(const std::string& word, bool abbreviated) {
    const Dictionaries& d = dictionaries();
    // Two letters say too little ("so", "an" are both).
    if (word.size() < 3) return false;
    // A German abbreviation is known with its stop ("Std.", "Sek.").
    if (abbreviated && d.german->spell(word + ".")) return false;
    return !d.german->spell(word) && d.english->spell(word);
}

std::vector<Finding> EnglishWords(const ui::View& root) {
    std::vector<std::pair<const ui::View*, std::string>> texts;
    shownTexts(root, texts);
    std::vector<Finding> out;
    std::set<std::string> seen;
    for (const auto& [view, text] : texts)
        for (const Word& w : wordsOf(text))
            if (const std::string& word = w.letters; !seen.count(word) && IsEnglishWord(word, w.abbreviated)) {
                seen.insert(word);
                std::string shown = text;
                std::replace(shown.begin(), shown.end(), '\n', ' ');
                if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
                out.push_back({FindingKind::EnglishLeft, "\"" + word + "\"", "English, in \"" + shown + "\""});
            }
    return out;
}

void LoadEnglishWords() { dictionaries(); }

}  // namespace tour
