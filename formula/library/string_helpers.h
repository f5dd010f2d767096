// Byte-string helpers shared by the formula code: trimming, cutting out,
// replacing, splitting and ASCII case changes. One byte is one character;
// UTF-8 sequences pass through untouched unless a helper removes those very
// bytes. No helper throws or loops at its edges: an empty find text or
// delimiter, a position past the end or a count past the length give the
// neutral result documented beside each helper.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The text without every leading and trailing byte that occurs in `set`.
std::string TrimCopy(std::string text, std::string_view set);
void TrimInPlace(std::string& text, std::string_view set);

// At most `count` bytes from `position` on; a position past the end gives "".
std::string SubString(std::string_view text, std::size_t position, std::size_t count);
// The first `count` bytes (the whole text when count reaches its length).
std::string LeftString(std::string_view text, std::size_t count);
// The last `count` bytes (the whole text when count reaches its length).
std::string RightString(std::string_view text, std::size_t count);

// Every occurrence of `find`, left to right and without overlap, replaced;
// the search resumes after the inserted text. An empty find text gives an
// unchanged copy.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);

// Trims `text` in place by the delimiter's bytes, then appends the pieces
// between occurrences of the delimiter to `pieces` (k delimiters give k + 1
// pieces). An empty delimiter appends the trimmed text as one piece.
void SplitString(std::string& text, std::string_view delimiter, std::vector<std::string>& pieces);

// The snippets of a cheat sheet's TeX, written as quoted pieces ("a" "b"):
// each piece without its quotes and the blanks around it.
std::vector<std::string> CheatSheetSnippets(std::string_view text);

// Only the ASCII letters change case.
std::string ToLowerString(std::string_view text);

// Unicode simple case folding (ICU's default folding), one code point to
// one, so a folded text keeps its length in code points: "Über" and "über",
// "ΑΒΓ" and "αβγ" fold alike. Searches and their row marks both use it.
char32_t FoldCaseCodePoint(char32_t c);
std::u32string FoldCaseText(std::u32string text);
std::string FoldCaseUtf8(std::string_view text);
std::string ToUpperString(std::string_view text);
