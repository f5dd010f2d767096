#include <gtest/gtest.h>

#include <string>

#include "graphics/font.h"
#include "graphics/text_metrics.h"

namespace gfx {
namespace {

struct FontCase {
    const char* name;
    const char* family;
    bool bold;
    bool italic;
    const char* file;  // what fontconfig must find
};

TEST(Font, NamesMapToInstalledFamilies) {
    const FontCase cases[] = {
        {"Arial", "Liberation Sans", false, false, "LiberationSans-Regular"},
        {"ArialMT", "Liberation Sans", false, false, "LiberationSans-Regular"},
        {"Arial-BoldMT", "Liberation Sans", true, false, "LiberationSans-Bold"},
        {"Helvetica", "Liberation Sans", false, false, "LiberationSans-Regular"},
        {"Helvetica-Bold", "Liberation Sans", true, false, "LiberationSans-Bold"},
        {"HelveticaNeue-Bold", "Liberation Sans", true, false, "LiberationSans-Bold"},
        {"Helvetica-Oblique", "Liberation Sans", false, true, "LiberationSans-Italic"},
        {"Verdana", "DejaVu Sans", false, false, "DejaVuSans.ttf"},
        {"Verdana-Bold", "DejaVu Sans", true, false, "DejaVuSans-Bold"},
        {"Courier", "Liberation Mono", false, false, "LiberationMono-Regular"},
        {"Courier-Bold", "Liberation Mono", true, false, "LiberationMono-Bold"},
        {"Georgia", "DejaVu Serif", false, false, "DejaVuSerif.ttf"},
        {"Georgia-Bold", "DejaVu Serif", true, false, "DejaVuSerif-Bold"},
        {"Arial Bold", "Liberation Sans", true, false, "LiberationSans-Bold"},
        // Families we do not have fall back to the system font, keeping the style.
        {"Kailasa", "DejaVu Sans", false, false, "DejaVuSans.ttf"},
        {"GujaratiSangamMN-Bold", "DejaVu Sans", true, false, "DejaVuSans-Bold"},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.name);
        Font f = Font::named(c.name, 13);
        EXPECT_EQ(f.family, c.family);
        EXPECT_EQ(f.bold, c.bold);
        EXPECT_EQ(f.italic, c.italic);
        EXPECT_EQ(f.size, 13);
        EXPECT_NE(fontFilePath(f).find(c.file), std::string::npos) << fontFilePath(f);
    }
}

TEST(Font, SystemFonts) {
    EXPECT_EQ(Font::system(14).family, "DejaVu Sans");
    EXPECT_TRUE(Font::boldSystem(14).bold);
    EXPECT_TRUE(Font::italicSystem(14.5).italic);
    EXPECT_NE(fontFilePath(Font::italicSystem(14)).find("DejaVuSans-Oblique"), std::string::npos);
}

TEST(PangoTextMetrics, MeasuresInPointsIndependentOfScale) {
    PangoTextMetrics& m = PangoTextMetrics::shared();
    Font arial = Font::named("Arial", 20);
    Size one = m.measureLine("8", arial);
    Size three = m.measureLine("888", arial);
    // Liberation Sans digits are 0.556 em wide, like the font they stand in for.
    EXPECT_NEAR(one.width, 0.556 * 20, 0.2);
    EXPECT_NEAR(three.width, 3 * one.width, 0.01);
    EXPECT_GT(one.height, 20);
    EXPECT_LT(one.height, 26);
    EXPECT_EQ(m.measureLine("", arial).width, 0);
    // Broken UTF-8 is measured, not dropped.
    EXPECT_GT(m.measureLine("a\xff" "b", arial).width, m.measureLine("ab", arial).width);
    FontMetrics fm = m.fontMetrics(arial);
    EXPECT_NEAR(fm.ascent + fm.descent, fm.lineHeight, 1e-9);
}

}  // namespace
}  // namespace gfx
