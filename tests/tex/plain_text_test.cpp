// Short TeX names read as plain text, for sentences that name a parameter.
#include <gtest/gtest.h>

#include "tex/plain_text.h"

namespace {

TEST(TexPlainText, SymbolsBecomeTheirCharactersAndMarkupGoes) {
    // Code points from the Unicode Greek block and the math operators.
    const std::pair<const char*, const char*> cases[] = {
        {"\\rho", "\u03C1"},
        {"\\Delta t", "\u0394t"},
        {"v_{0}", "v0"},
        {"\\mathrm{R}", "R"},
        {"x^2", "x^2"},
        {"\\sin x", "sin x"},
        {"A", "A"},
        {"\\unknowncommand", "\\unknowncommand"},
        {"\\{a\\}", "{a}"},
        {"", ""},
        {"\\", ""},
    };
    for (const auto& [tex, plain] : cases) EXPECT_EQ(TexPlainText(tex), plain) << tex;
}

}  // namespace
