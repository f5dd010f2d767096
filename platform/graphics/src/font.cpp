/*
 * Turns a requested font name into an installed family with bold and italic flags, and asks
 * fontconfig which family or file it would pick for a font. Font::named starts from the system
 * font, splits the name into family and style, and replaces the family when the alias table knows
 * it. Both queries at the end take the same path: build a pattern, match it, copy one string
 * property out, free the match.
 */
#include "graphics/font.h"

#include <fontconfig/fontconfig.h>

#include "leak_anchor.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace gfx {

namespace {

constexpr const char* kSystemFamily = "DejaVu Sans";

struct FamilyAlias {
    std::string_view name;  // family part of the asked name, lower case, blanks removed
    const char* family;     // installed family
};

// Lookups compare for equality with a squeezed name, so a key holding a capital or a blank could
// not match.
constexpr std::array kFamilyAliases{
    FamilyAlias{"arial", "Liberation Sans"},
    FamilyAlias{"arialmt", "Liberation Sans"},
    FamilyAlias{"helvetica", "Liberation Sans"},
    FamilyAlias{"helveticaneue", "Liberation Sans"},
    FamilyAlias{"verdana", "DejaVu Sans"},
    FamilyAlias{"courier", "Liberation Mono"},
    FamilyAlias{"couriernew", "Liberation Mono"},
    FamilyAlias{"couriernewpsmt", "Liberation Mono"},
    FamilyAlias{"georgia", "DejaVu Serif"},
    // The families themselves, so that a screen may also ask for them directly.
    FamilyAlias{"liberationsans", "Liberation Sans"},
    FamilyAlias{"liberationmono", "Liberation Mono"},
    FamilyAlias{"liberationserif", "Liberation Serif"},
    FamilyAlias{"dejavusans", "DejaVu Sans"},
    FamilyAlias{"dejavuserif", "DejaVu Serif"},
    FamilyAlias{"dejavusansmono", "DejaVu Sans Mono"},
};

std::string squeezeLower(std::string_view s) {
    std::string out;
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    for (char c : s)
        if (c != ' ') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

bool contains(const std::string& haystack, std::string_view needle) {
    return haystack.find(needle) != std::string::npos;
}

// The caller owns the returned pattern and must destroy it; it can be null when nothing matches.
FcPattern* matchPattern(const Font& font) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern, FC_SIZE, font.size);
    // Both substitutions have to run before the match: the configuration's rules come first, then
    // defaults fill in what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

std::string patternString(const Font& font, const char* object) {
    FcPattern* match = matchPattern(font);
    if (!match) return {};
    FcChar8* value = nullptr;
    std::string out;
    // The string belongs to the match, so it is copied before the match is destroyed. A missing
    // property leaves the result empty.
    if (FcPatternGetString(match, object, 0, &value) == FcResultMatch && value)
        out = reinterpret_cast<const char*>(value);
    FcPatternDestroy(match);
    return out;
}

}  // namespace

Font Font::named(std::string_view name, double size) {
    Font font = system(size);
    // "Verdana-Bold" = family "Verdana" + style "Bold"; "ArialMT" has no style.
    std::string_view familyPart = name, stylePart;
    if (auto dash = name.find('-'); dash != std::string_view::npos) {
        familyPart = name.substr(0, dash);
        stylePart = name.substr(dash + 1);
    }
    std::string key = squeezeLower(familyPart);
    std::string style = squeezeLower(stylePart);
    // "Arial Bold" written with a blank instead of a dash.
    for (std::string_view word : {std::string_view("bolditalic"), std::string_view("bold"),
                                  std::string_view("italic"), std::string_view("oblique")}) {
        // The ending is cut off just when the rest is a known family: "Arial Bold" becomes
        // "arialbold", then key "arial" with style "bold". The size test keeps a name that is
        // merely "Bold" whole.
        if (key.size() > word.size() && key.ends_with(word)) {
            auto base = key.substr(0, key.size() - word.size());
            auto known = std::find_if(kFamilyAliases.begin(), kFamilyAliases.end(),
                                      [&](const FamilyAlias& a) { return a.name == base; });
            if (known != kFamilyAliases.end()) {
                style += std::string(word);
                key = base;
                break;
            }
        }
    }
    auto alias = std::find_if(kFamilyAliases.begin(), kFamilyAliases.end(),
                              [&](const FamilyAlias& a) { return a.name == key; });
    // An unknown family keeps the system one, yet its style still counts: "Foo-Bold" gives bold
    // DejaVu Sans.
    if (alias != kFamilyAliases.end()) font.family = alias->family;
    // Searching for substrings lets compound styles work: "BoldOblique" sets both flags, and
    // "BoldMT" is still bold.
    font.bold = contains(style, "bold") || contains(style, "black") || contains(style, "heavy");
    font.italic = contains(style, "italic") || contains(style, "oblique");
    return font;
}

Font Font::system(double size) {
    Font f;
    f.family = kSystemFamily;
    f.size = size;
    return f;
}

Font Font::boldSystem(double size) {
    Font f = system(size);
    f.bold = true;
    return f;
}

Font Font::italicSystem(double size) {
    Font f = system(size);
    f.italic = true;
    return f;
}

std::string fontFilePath(const Font& font) { return patternString(font, FC_FILE); }

std::string matchedFamily(const Font& font) { return patternString(font, FC_FAMILY); }

}  // namespace gfx
