/*
 * Trims, cuts, splits and re-cases text by scanning bytes, while the folding functions go code
 * point by code point through ICU. TrimInPlace is the base for TrimCopy and SplitString, and
 * CheatSheetSnippets builds on both of those. No state is kept between calls; only TrimInPlace and
 * SplitString change the caller's string, which they take by reference.
 */
#include "library/string_helpers.h"

#include <unicode/uchar.h>

#include "foundation/utf8.h"

namespace {

bool inSet(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

}  // namespace

void TrimInPlace(std::string& text, std::string_view set) {
    if (set.empty()) return;
    std::size_t last = text.size();
    while (last > 0 && inSet(text[last - 1], set)) --last;
    if (last == 0) {
        text.clear();
        return;
    }
    text.erase(last);
    std::size_t first = 0;
    while (first < text.size() && inSet(text[first], set)) ++first;
    text.erase(0, first);
}

std::string TrimCopy(std::string text, std::string_view set) {
    TrimInPlace(text, set);
    return text;
}

std::string SubString(std::string_view text, std::size_t position, std::size_t count) {
    // string_view::substr throws when the position lies past the end, so such a position is
    // answered here first.
    if (position >= text.size()) return {};
    return std::string(text.substr(position, count));
}

std::string LeftString(std::string_view text, std::size_t count) { return std::string(text.substr(0, count)); }

std::string RightString(std::string_view text, std::size_t count) {
    if (count >= text.size()) return std::string(text);
    return std::string(text.substr(text.size() - count));
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
    std::string result(text);
    if (find.empty()) return result;
    std::size_t position = 0;
    while ((position = result.find(find, position)) != std::string::npos) {
        result.replace(position, find.size(), replacement);
        // Going on behind the inserted text lets a replacement contain the find text: "a" to "aa"
        // in "aa" gives "aaaa" and ends.
        position += replacement.size();
    }
    return result;
}

void SplitString(std::string& text, std::string_view delimiter, std::vector<std::string>& pieces) {
    // Single bytes of the delimiter are stripped at both ends, so outer delimiters yield no empty
    // pieces, while inner ones do: ",a,,b," is cut to "a,,b" and gives "a", "" and "b".
    TrimInPlace(text, delimiter);
    if (delimiter.empty()) {
        pieces.push_back(text);
        return;
    }
    std::size_t start = 0;
    for (;;) {
        std::size_t found = text.find(delimiter, start);
        if (found == std::string::npos) {
            pieces.push_back(text.substr(start));
            return;
        }
        pieces.push_back(text.substr(start, found - start));
        start = found + delimiter.size();
    }
}

std::vector<std::string> CheatSheetSnippets(std::string_view text) {
    std::string copy(text);
    std::vector<std::string> pieces;
    // For "a" "b" the trim takes off the outermost quotes and the split falls on quote, blank,
    // quote, leaving a and b.
    SplitString(copy, "\" \"", pieces);
    for (std::string& piece : pieces) piece = TrimCopy(piece, " \"");
    return pieces;
}

std::string ToLowerString(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

std::string ToUpperString(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

char32_t FoldCaseCodePoint(char32_t c) {
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

std::u32string FoldCaseText(std::u32string text) {
    for (char32_t& c : text) c = FoldCaseCodePoint(c);
    return text;
}

std::string FoldCaseUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) foundation::appendUtf8(out, FoldCaseCodePoint(foundation::decodeUtf8At(text, i)));
    return out;
}
