// Replays a fixed, seeded run of fuzz inputs through the rasterizer: random
// bytes, and soups of the commands and characters it knows. Runs as a test in
// every build, so the sanitizers see them without a fuzzing compiler.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tex_fuzz_input.h"

namespace {

const std::vector<std::string>& Vocabulary() {
    static const std::vector<std::string> kWords = {
        "{", "}", "{", "}", "^", "_", "&", "\\\\", "$", "~", " ", "x", "2", "+", "-", "*", "/", "=", "<", ">", "?",
        "!", ",", ".", ";", ":", "'", "|", "[", "]", "%", "(", ")", "\xe2\x88\x86", "\xce\xb1", "\xff", "\xe2\x88",
        "\\frac", "\\sqrt", "\\sqrt[", "\\left(", "\\right)", "\\left[", "\\right]", "\\left|", "\\right|",
        "\\left.", "\\right.", "\\left", "\\right", "\\int", "\\sum", "\\prod", "\\displaystyle", "\\textstyle",
        "\\hspace1", "\\hspace{50}", "\\hspace{-99999}", "\\hspace{1e9}", "\\alpha", "\\Delta", "\\bar", "\\hat",
        "\\widehat", "\\rightarrow", "\\cdot", "\\times", "\\pm", "\\le", "\\ge", "\\ne", "\\infty", "\\text{",
        "\\text", "\\fbox{", "\\begin{matrix}", "\\end{matrix}", "\\begin{pmatrix}", "\\end{pmatrix}",
        "\\begin{array}{lcr}", "\\begin{cases}", "\\begin{unknown}", "\\end", "\\begin", "\\tiny ", "\\normalsize ",
        "\\large ", "\\Huge ", "\\limits", "\\nolimits", "\\not", "\\big(", "\\Bigg]", "\\overline", "\\underline",
        "\\mathrm{", "\\mathbb{", "\\operatorname{", "\\sin", "\\lim", "\\foo", "\\", "\\,", "\\!", "\\quad",
        "\\binom", "\\dfrac", "\\tfrac", "\\vec", "\\middle|", "\\%", "\\{", "\\}", "\\|", "\\ ",
    };
    return kWords;
}

}  // namespace

int main() {
    std::mt19937 random(20240611u);
    int runs = 0;
    // Random bytes, printable-heavy so that they reach the parser's corners.
    for (int i = 0; i < 1500; ++i) {
        std::uniform_int_distribution<int> length(0, 200);
        std::uniform_int_distribution<int> byte(0, 255);
        std::uniform_int_distribution<int> printable(32, 126);
        std::string input(static_cast<std::size_t>(length(random)), '\0');
        for (char& c : input) c = static_cast<char>(random() % 4 == 0 ? byte(random) : printable(random));
        FuzzTexInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        ++runs;
    }
    // Command soups.
    const std::vector<std::string>& words = Vocabulary();
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    for (int i = 0; i < 2500; ++i) {
        std::uniform_int_distribution<int> length(1, 80);
        std::string input;
        for (int n = length(random); n > 0; --n) input += words[pick(random)];
        FuzzTexInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        ++runs;
    }
    // Deep and long texts around the limits.
    for (const std::string& unit : {std::string("{"), std::string("\\frac{"), std::string("\\left("),
                                    std::string("x^"), std::string("\\sqrt"), std::string("\\begin{matrix}")}) {
        for (int repeats : {63, 64, 65, 66, 500, 5000}) {
            std::string input;
            for (int n = 0; n < repeats; ++n) input += unit;
            input += "x";
            FuzzTexInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
            ++runs;
        }
    }
    std::printf("%d passed, 0 failed\n", runs);
    return 0;
}
