/*
 * Turns the English name of a language into the name its own speakers use, by searching a fixed
 * table from the top.
 */
#include "shell/language_names.h"

namespace {

struct OwnName {
    const char* english;
    const char* own;
};

// Each language's name in that language (its endonym), as in ISO 639 tables.
constexpr OwnName kOwnNames[] = {
    {"English", "English"},     {"German", "Deutsch"},        {"French", "Fran\u00e7ais"},
    {"Spanish", "Espa\u00f1ol"}, {"Italian", "Italiano"},      {"Portuguese", "Portugu\u00eas"},
    {"Dutch", "Nederlands"},    {"Swedish", "Svenska"},       {"Danish", "Dansk"},
    {"Norwegian", "Norsk"},     {"Finnish", "Suomi"},         {"Polish", "Polski"},
    {"Czech", "\u010ce\u0161tina"}, {"Hungarian", "Magyar"}, {"Turkish", "T\u00fcrk\u00e7e"},
    {"Greek", "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac"},
    {"Russian", "\u0420\u0443\u0441\u0441\u043a\u0438\u0439"},
    {"Vietnamese", "Ti\u1ebfng Vi\u1ec7t"}, {"Chinese", "\u4e2d\u6587"},
    {"Japanese", "\u65e5\u672c\u8a9e"}, {"Korean", "\ud55c\uad6d\uc5b4"},
};

}  // namespace

std::string LanguageOwnName(const std::string& language) {
    // The match is exact, case included: "German" gives "Deutsch", while "german" runs through the
    // whole table unmatched.
    for (const OwnName& n : kOwnNames)
        if (language == n.english) return n.own;
    // A language absent from the table comes back under the name passed in, so the result is empty
    // only for empty input.
    return language;
}
