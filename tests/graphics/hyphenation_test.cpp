// Where German words of the application's screens break, against their
// hyphenation as the Duden gives it (Duden online, "Worttrennung"), written
// here by hand. Every break the patterns offer must be one of these; the
// compounds must break where their parts meet.
#include "graphics/hyphenation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/compiled_patterns.h"
#include "source_tree.h"

namespace {

// The word -> "Funk|ti|ons|über|sicht": the word written with a hyphen at each point
// the patterns offer, to compare with the written form.
std::string hyphenated(const std::string& word) {
    std::string out;
    size_t from = 0;
    for (size_t point : gfx::hyphenationPoints(word)) {
        out += word.substr(from, point - from) + "|";
        from = point;
    }
    return out + word.substr(from);
}

std::string unbroken(std::string word) {
    std::erase(word, '|');
    return word;
}

TEST(HyphenationTest, GermanWordsOfTheScreensBreakWhereTheDudenBreaksThem) {
    // The patterns as the application loads them: compiled by the build.
    gfx::setCompiledPatternFolder(testing_support::SourcePath(ZORVEX_HYPHENATION_DIR));
    gfx::setHyphenationLanguage("de_DE");
    // Duden's breaks for words the German pages set in narrow boxes.
    const std::vector<std::string> duden = {
        "Funk|ti|ons|über|sicht", "Ein|stel|lun|gen",   "Trink|geld",          "hin|zu|fü|gen",
        "be|ar|bei|ten",          "Wis|sen|schaft|lich", "Geo|me|t|ri|sche",   "Ver|tei|lung",
        "Wäh|rungs|um|rech|ner",  "Sprach|pa|ket",      "Be|nach|rich|ti|gung", "Er|eig|nis",
        "Welt|zeit|uhr",          "Schnell|hil|fe",     "Zin|ses|zins",        "Til|gungs|plan",
        "Pe|ri|o|den|sys|tem",    "aus|ge|wähl|ten",     "au|ßer|halb",        "Aus|drucks|ein|ga|be",
        "Fein|struk|tur|kon|stan|te", "Ku|gel|ober|flä|che", "Nach|kom|ma|stel|len", "Vo|lu|men|strom",
    };
    for (const std::string& word : duden) {
        const std::string got = hyphenated(unbroken(word));
        // Each offered break is a Duden break (a pattern may leave one out:
        // "Geome|tri" keeps "tr" together).
        for (size_t bar = got.find('|'); bar != std::string::npos; bar = got.find('|', bar + 1)) {
            const std::string before = unbroken(got.substr(0, bar));
            // The same letters up to this break must end at a Duden bar.
            std::string seen;
            bool found = false;
            for (char c : word) {
                if (c == '|' && seen == before) found = true;
                if (c != '|') seen += c;
            }
            EXPECT_TRUE(found) << "\"" << got << "\" breaks after \"" << before << "\", the Duden writes " << word;
        }
    }
    // The compounds the TeX patterns alone broke inside a part
    // ("Funktionsübe-rsicht"): exactly the Duden's breaks.
    EXPECT_EQ(hyphenated("Funktionsübersicht"), "Funk|ti|ons|über|sicht");
    EXPECT_EQ(hyphenated("Währungsumrechner"), "Wäh|rungs|um|rech|ner");
    EXPECT_EQ(hyphenated("außerhalb"), "au|ßer|halb");
    EXPECT_EQ(hyphenated("Kugeloberfläche"), "Ku|gel|ober|flä|che");
    gfx::setHyphenationLanguage("");
}

}  // namespace
