// The tour's check of numbers in the number format, on both sides of its
// rules: each format's own writing passes, another format's decimal mark or
// grouping is found; names, times, dates and versions are no numbers; a
// decimal key's face is the format's mark; a copy has no group marks and,
// when it is one number, one the screen shows. The formats by hand: Europa
// 1.234,5, USA 1,234.5, France 1 234,5.
#include "number_checks.h"

#include <gtest/gtest.h>

#include "host/headless_host.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

using tour::NumberFormatOfMode;

// The numbers of `text` that the format of `mode` does not write so.
std::vector<std::string> wrongIn(const std::string& text, int mode) {
    std::vector<std::string> out;
    for (const tour::ShownNumber& n : tour::NumbersIn(text, NumberFormatOfMode(mode)))
        if (!n.wrong.empty()) out.push_back(n.text);
    return out;
}

using Texts = std::vector<std::string>;

TEST(NumberChecksTest, EachFormatsOwnWritingPassesAndAnothersIsFound) {
    struct Case {
        const char* text;
        Texts europa, usa, france;
    };
    const Case cases[] = {
        {"1.234,5", {}, {"1.234,5"}, {"1.234,5"}},
        {"1,234.5", {"1,234.5"}, {}, {"1,234.5"}},
        {"1 234,5", {}, {"234,5"}, {}},
        {"39.95 and 26.9815384", {"39.95", "26.9815384"}, {}, {"39.95", "26.9815384"}},
        {"0,5 g", {}, {"0,5"}, {}},
        {"1.234.567,89", {}, {"1.234.567,89"}, {"1.234.567,89"}},
        // Groups in threes only, and no group before a lone 0.
        {"12.345.67", {"12.345.67"}, {"12.345.67"}, {"12.345.67"}},
        {"0.125", {"0.125"}, {}, {"0.125"}},
        {"1,234", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wrongIn(c.text, 0), c.europa);
        EXPECT_EQ(wrongIn(c.text, 1), c.usa);
        EXPECT_EQ(wrongIn(c.text, 2), c.france);
    }
}

TEST(NumberChecksTest, NamesTimesDatesAndVersionsAreNoNumbers) {
    for (const char* text : {"log2", "X1=3", "00:02.35", "5.1.2024", "Version 1.2.3", "1E12"})
        for (int mode : {0, 1, 2}) EXPECT_TRUE(wrongIn(text, mode).empty()) << text << " in " << mode;
    // An exponent's mantissa is judged.
    EXPECT_EQ(wrongIn("8.8541878128e-12", 0), Texts{"8.8541878128"});
}

TEST(NumberChecksTest, ADecimalKeysFaceIsTheFormatsMark) {
    host::HeadlessHost host;
    auto point = ui::Button::create(ui::ButtonType::Custom, {0, 0, 40, 40});
    point->setTitle(".", ui::kControlStateNormal);
    host.window().addSubview(point);
    EXPECT_TRUE(tour::NumbersOutOfFormat(host.window(), NumberFormatOfMode(1)).empty());
    ASSERT_EQ(tour::NumbersOutOfFormat(host.window(), NumberFormatOfMode(0)).size(), 1u);
    point->setTitle(",", ui::kControlStateNormal);
    EXPECT_TRUE(tour::NumbersOutOfFormat(host.window(), NumberFormatOfMode(2)).empty());
    EXPECT_EQ(tour::NumbersOutOfFormat(host.window(), NumberFormatOfMode(1)).size(), 1u);
}

TEST(NumberChecksTest, ACopyHasNoGroupMarksAndIsANumberTheScreenShows) {
    host::HeadlessHost host;
    auto shown = std::make_shared<ui::Label>(ui::Rect(0, 0, 200, 20));
    shown->setText("0,6666666666666666667 and 1.234,5");
    host.window().addSubview(shown);
    const tour::NumberFormat europa = NumberFormatOfMode(0);
    const std::set<std::string> values = tour::ShownValues(host.window(), europa);
    const auto kinds = [&](const std::string& copied) {
        std::vector<tour::FindingKind> out;
        for (const tour::Finding& f : tour::CopiedNumbersOutOfFormat(copied, values, europa, "Ctrl+C"))
            out.push_back(f.kind);
        return out;
    };
    using K = std::vector<tour::FindingKind>;
    EXPECT_EQ(kinds("0,6666666666666666667"), K{});
    EXPECT_EQ(kinds("1234,5"), K{});
    EXPECT_EQ(kinds("1.234,5"), K{tour::FindingKind::CopyFormat});
    EXPECT_EQ(kinds("0.5"), K{tour::FindingKind::CopyFormat});
    EXPECT_EQ(kinds("0,66666666666666666666666666666667"), K{tour::FindingKind::CopyUnshown});
    // A text of several numbers and words is judged for its marks only.
    EXPECT_EQ(kinds("Total: 17,5\n1\t2,25"), K{});
}

}  // namespace
