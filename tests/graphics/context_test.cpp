#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>

#include "graphics/bitmap.h"
#include "graphics/context.h"

namespace gfx {
namespace {

uint32_t alphaOf(uint32_t argb) { return argb >> 24; }
uint32_t redOf(uint32_t argb) { return (argb >> 16) & 0xFF; }
uint32_t blueOf(uint32_t argb) { return argb & 0xFF; }

// Pixel at the centre of point (x, y) in a 2x bitmap.
uint32_t at(const Bitmap& b, double x, double y) {
    return b.pixel(static_cast<int>(x * b.scale()), static_cast<int>(y * b.scale()));
}

TEST(Context, FillsInPointsAtTheBitmapScale) {
    Bitmap b({10, 10}, 2);
    EXPECT_EQ(b.pixelWidth(), 20);
    {
        Context ctx(b);
        ctx.setFillColor(Color::red());
        ctx.fillRect({2, 2, 3, 3});
    }
    EXPECT_EQ(at(b, 2, 2), 0xFFFF0000u);
    EXPECT_EQ(at(b, 4.9, 4.9), 0xFFFF0000u);
    EXPECT_EQ(at(b, 5, 5), 0u);
    EXPECT_EQ(at(b, 1.9, 3), 0u);
}

// Mended: at 1.25, 1.5 and 1.75 the pieces of the LED display showed seam
// lines where they met: each half-covered its edge pixel.
TEST(Context, PicturesLaidEdgeToEdgeMeetWithoutASeamAtFractionalScales) {
    Bitmap red({8, 10}, 1);
    {
        Context ctx(red);
        ctx.setFillColor(Color::red());
        ctx.fillRect({0, 0, 8, 10});
    }
    for (double scale : {1.25, 1.5, 1.75}) {
        SCOPED_TRACE(scale);
        Bitmap b({40, 10}, scale);
        {
            Context ctx(b);
            // Two pieces side by side, then one stretched over nine parts.
            ctx.drawImage(red.image(), Rect(0, 0, 13.3, 4));
            ctx.drawImage(red.image(), Rect(13.3, 0, 13.3, 4));
            ctx.drawImage(red.image().stretchable(3, 2), Rect(0.3, 5, 30.3, 4.7));
        }
        const int firstRowEnd = static_cast<int>(26.6 * scale) - 1;
        for (int x = 1; x < firstRowEnd; ++x) EXPECT_EQ(alphaOf(b.pixel(x, static_cast<int>(2 * scale))), 0xFFu) << x;
        const int secondRowEnd = static_cast<int>(30.6 * scale) - 1;
        for (int x = static_cast<int>(0.3 * scale) + 1; x < secondRowEnd; ++x)
            for (double y : {5.5, 6.0, 7.0, 8.5, 9.2})
                EXPECT_EQ(alphaOf(b.pixel(x, static_cast<int>(y * scale))), 0xFFu) << x << ", " << y;
    }
}

TEST(Context, RoundedRectRoundsOnlyTheChosenCorners) {
    Bitmap b({40, 40}, 2);
    {
        Context ctx(b);
        ctx.setFillColor(Color::black());
        ctx.addRoundedRect({0, 0, 40, 40}, 10, kCornerTopLeft | kCornerBottomRight);
        ctx.fillPath();
    }
    EXPECT_EQ(alphaOf(at(b, 0.5, 0.5)), 0u);    // rounded
    EXPECT_EQ(alphaOf(at(b, 39.5, 0.5)), 255u);  // square
    EXPECT_EQ(alphaOf(at(b, 0.5, 39.5)), 255u);  // square
    EXPECT_EQ(alphaOf(at(b, 39.5, 39.5)), 0u);  // rounded
    EXPECT_EQ(alphaOf(at(b, 20, 20)), 255u);
}

TEST(Context, RoundedRectRadiusIsLimitedByTheShape) {
    // 20 x 10 with radius 8: the radius used is 5, so the middle of the left
    // edge is filled and a point 1 inside the corner is not.
    Bitmap b({20, 10}, 4);
    {
        Context ctx(b);
        ctx.addRoundedRect({0, 0, 20, 10}, 8);
        ctx.fillPath();
    }
    EXPECT_EQ(alphaOf(at(b, 0.3, 5)), 255u);
    EXPECT_EQ(alphaOf(at(b, 0.6, 0.6)), 0u);
}

TEST(Context, TangentArcRoundsACorner) {
    Bitmap b({20, 20}, 2);
    {
        Context ctx(b);
        ctx.moveTo({0, 0});
        ctx.addArcToPoint({20, 0}, {20, 20}, 10);
        ctx.lineTo({20, 20});
        ctx.lineTo({0, 20});
        ctx.closePath();
        Point p = ctx.currentPoint();
        EXPECT_EQ(p, Point(0, 0));
        ctx.fillPath();
    }
    EXPECT_EQ(alphaOf(at(b, 19.5, 0.5)), 0u);  // the rounded corner
    EXPECT_EQ(alphaOf(at(b, 5, 1)), 255u);
    EXPECT_EQ(alphaOf(at(b, 19, 15)), 255u);
}

TEST(Context, ArcDirectionIsAsSeenOnScreen) {
    // Clockwise from 0 to pi/2 sweeps the lower right quarter (y grows downwards).
    for (bool clockwise : {true, false}) {
        Bitmap b({20, 20}, 2);
        {
            Context ctx(b);
            ctx.moveTo({10, 10});
            ctx.addArc({10, 10}, 9, 0, std::numbers::pi / 2, clockwise);
            ctx.closePath();
            ctx.fillPath();
        }
        EXPECT_EQ(alphaOf(at(b, 14, 14)), clockwise ? 255u : 0u);
        EXPECT_EQ(alphaOf(at(b, 6, 6)), clockwise ? 0u : 255u);
    }
}

TEST(Context, ClipSaveAndRestore) {
    Bitmap b({10, 10}, 1);
    {
        Context ctx(b);
        ctx.save();
        ctx.clipToRect({0, 0, 5, 10});
        ctx.setFillColor(Color::blue());
        ctx.fillRect({0, 0, 10, 10});
        ctx.restore();
        EXPECT_EQ(ctx.fillColor(), Color::black());  // colour is part of the saved state
        ctx.restore();                                // unbalanced: ignored
        ctx.fillRect({8, 8, 2, 2});
    }
    EXPECT_EQ(at(b, 2, 2), 0xFF0000FFu);
    EXPECT_EQ(at(b, 7, 2), 0u);
    EXPECT_EQ(at(b, 9, 9), 0xFF000000u);
}

TEST(Context, ClearRectMakesTransparent) {
    Bitmap b({10, 10}, 1);
    b.clear(Color::whiteColor());
    {
        Context ctx(b);
        ctx.clearRect({0, 0, 5, 5});
    }
    EXPECT_EQ(at(b, 1, 1), 0u);
    EXPECT_EQ(at(b, 7, 7), 0xFFFFFFFFu);
}

TEST(Context, LinearGradientHitsItsStops) {
    Bitmap b({100, 10}, 1);
    {
        Context ctx(b);
        ctx.drawLinearGradient({{0, Color::red()}, {0.5, Color::blue()}, {1, Color::red()}}, {0, 0}, {100, 0});
    }
    EXPECT_GT(redOf(at(b, 0, 5)), 250u);
    EXPECT_GT(blueOf(at(b, 50, 5)), 250u);
    EXPECT_LT(redOf(at(b, 50, 5)), 5u);
    EXPECT_GT(redOf(at(b, 99, 5)), 245u);
}

TEST(Context, GradientWithoutExtensionStopsAtItsEnds) {
    Bitmap b({100, 10}, 1);
    {
        Context ctx(b);
        ctx.drawLinearGradient(Gradient::evenly({Color::red(), Color::blue()}), {20, 0}, {80, 0}, false, true);
    }
    EXPECT_EQ(alphaOf(at(b, 10, 5)), 0u);     // before the start: untouched
    EXPECT_EQ(at(b, 90, 5), 0xFF0000FFu);  // after the end: extended
}

TEST(Context, HardShadowFallsAtItsOffset) {
    Bitmap b({20, 20}, 2);
    {
        Context ctx(b);
        ctx.setShadow({3, 4}, 0, Color::blue());
        ctx.setFillColor(Color::red());
        ctx.fillRect({2, 2, 6, 6});
    }
    EXPECT_EQ(at(b, 4, 4), 0xFFFF0000u);    // the shape on top
    EXPECT_EQ(at(b, 10, 11), 0xFF0000FFu);  // shadow only
    EXPECT_EQ(at(b, 12, 2), 0u);
}

TEST(Context, BlurredShadowIsSoftAndStaysNearTheShape) {
    Bitmap b({40, 40}, 2);
    {
        Context ctx(b);
        ctx.setShadow({0, 0}, 6, Color::black());
        ctx.setFillColor(Color::whiteColor());
        ctx.fillRect({15, 15, 10, 10});
    }
    uint32_t edge = alphaOf(at(b, 13, 20));
    EXPECT_GT(edge, 10u);
    EXPECT_LT(edge, 250u);
    EXPECT_EQ(at(b, 20, 20), 0xFFFFFFFFu);
    EXPECT_EQ(alphaOf(at(b, 2, 2)), 0u);
}

TEST(Context, AntialiasingOffGivesHardEdges) {
    for (bool aa : {true, false}) {
        Bitmap b({10, 10}, 1);
        {
            Context ctx(b);
            ctx.setShouldAntialias(aa);
            ctx.fillRect({0.5, 0, 5, 10});
        }
        uint32_t a = alphaOf(b.pixel(0, 5));
        if (aa)
            EXPECT_TRUE(a > 100 && a < 155) << a;
        else
            EXPECT_TRUE(a == 0 || a == 255) << a;
    }
}

TEST(Context, AlphaMultipliesEverything) {
    Bitmap b({4, 4}, 1);
    {
        Context ctx(b);
        ctx.setAlpha(0.5);
        ctx.fillRect({0, 0, 4, 4});
    }
    EXPECT_NEAR(alphaOf(b.pixel(1, 1)), 128, 1);
}

TEST(Context, OneBitBitmapLeastSignificantBitIsLeftmost) {
    // Row 0: bits 0 and 9 set; row 1: bit 3 set. 16 pixels wide, 2 bytes a row.
    const uint8_t bits[] = {0x01, 0x02, 0x08, 0x00};
    Bitmap b({16, 2}, 2);
    {
        Context ctx(b);
        ctx.setFillColor(Color::black());
        ctx.drawBitmap1({bits, 16, 2, 2}, {0, 0});
    }
    EXPECT_EQ(alphaOf(at(b, 0, 0)), 255u);
    EXPECT_EQ(alphaOf(at(b, 1, 0)), 0u);
    EXPECT_EQ(alphaOf(at(b, 9, 0)), 255u);
    EXPECT_EQ(alphaOf(at(b, 3, 1)), 255u);
    EXPECT_EQ(alphaOf(at(b, 4, 1)), 0u);
    // Rows shorter than the width are refused rather than overrun.
    Bitmap c({16, 2}, 1);
    {
        Context ctx(c);
        ctx.drawBitmap1({bits, 16, 2, 1}, {0, 0});
    }
    EXPECT_EQ(c.pixel(0, 0), 0u);
}

TEST(Context, TextDrawsInTheFillColourWithAlignment) {
    Font font = Font::named("Arial", 20);
    for (TextAlignment align : {TextAlignment::Left, TextAlignment::Right}) {
        Bitmap b({200, 30}, 1);
        {
            Context ctx(b);
            ctx.setFillColor(Color::red());
            Size s = ctx.drawText("III", {0, 0, 200, 30}, font, LineBreakMode::TailTruncation, align);
            EXPECT_LT(s.width, 30);
        }
        bool left = false, right = false;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) left |= alphaOf(b.pixel(x, y)) > 128;
            for (int x = 160; x < 200; ++x) right |= alphaOf(b.pixel(x, y)) > 128;
        }
        EXPECT_EQ(left, align == TextAlignment::Left);
        EXPECT_EQ(right, align == TextAlignment::Right);
    }
}

TEST(Context, NullBitmapIsASafeSink) {
    Bitmap empty;
    Context ctx(empty);
    ctx.fillRect({0, 0, 10, 10});
    ctx.drawText("x", {0, 0}, Font::system(12));
    EXPECT_TRUE(empty.isNull());
}

}  // namespace
}  // namespace gfx

#include "graphics/image_effects.h"

namespace gfx {
namespace {

TEST(Context, TextShadowFallsBelowTheText) {
    Bitmap b({60, 40}, 1);
    {
        Context ctx(b);
        ctx.setFillColor(Color::black());
        ctx.setShadow({0, 6}, 0, Color::red());
        ctx.drawText("H", {10, 5}, Font::named("Arial-BoldMT", 24));
    }
    int red = 0, black = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            uint32_t p = b.pixel(x, y);
            if (p == 0xFFFF0000u) ++red;
            if (p == 0xFF000000u) ++black;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(black, 20);
}

TEST(Context, RadialGradientFromCentreOutwards) {
    Bitmap b({40, 40}, 1);
    {
        Context ctx(b);
        ctx.drawRadialGradient({{0, Color::whiteColor()}, {1, Color::whiteColor().withAlpha(0)}}, {20, 20}, 20);
    }
    EXPECT_GT(alphaOf(b.pixel(20, 20)), 240u);
    EXPECT_LT(alphaOf(b.pixel(20, 35)), 70u);
    EXPECT_EQ(alphaOf(b.pixel(0, 0)), 0u);
}

TEST(Context, BitmapsCompositePixelForPixelOrScaled) {
    Bitmap layer({2, 2}, 2);
    layer.clear(Color::blue());
    Bitmap b({10, 10}, 2);
    {
        Context ctx(b);
        ctx.drawBitmap(layer, {1, 1, 2, 2});
        ctx.drawBitmap(layer, {5, 5, 4, 4}, 0.5);  // stretched and half transparent
    }
    EXPECT_EQ(b.pixel(2, 2), 0xFF0000FFu);
    EXPECT_EQ(b.pixel(6, 6), 0u);
    EXPECT_NEAR(alphaOf(b.pixel(14, 14)), 128, 2);
}

TEST(ImageEffects, OverlayKeepsTransparencyAndCaps) {
    Bitmap b({4, 4}, 1);
    {
        Context ctx(b);
        ctx.setFillColor(Color::whiteColor());
        ctx.fillRect({0, 0, 2, 4});
    }
    Image darker = imageWithOverlay(b.image().stretchable(1, 1), Color(0, 0, 0, 0.5));
    EXPECT_EQ(darker.leftCapWidth(), 1);
    EXPECT_EQ(darker.pixel(3, 0), 0u);
    EXPECT_NEAR((darker.pixel(0, 0) >> 16) & 0xFF, 128, 2);
    EXPECT_EQ(darker.pixel(0, 0) >> 24, 0xFFu);
    EXPECT_NEAR(imageWithAlpha(b.image(), 0.5).pixel(0, 0) >> 24, 128, 2);
}

}  // namespace
}  // namespace gfx

namespace gfx {
namespace {

struct TextLog : TextObserver {
    void textDrawn(const DrawnText& text) override { texts.push_back(text); }
    std::vector<DrawnText> texts;
};

// The observer hears each text once: what was asked, what was drawn after
// shortening, the box it was given and where its glyphs landed, in points of
// the target however the context was moved.
TEST(Context, ATextObserverHearsWhatWasAskedAndWhatWasDrawn) {
    Bitmap b({200, 100}, 2);
    TextLog log;
    {
        Context ctx(b);
        ctx.setTextObserver(&log);
        ctx.translate(10, 20);
        ctx.drawText("Wissenschaftlich", Rect(0, 0, 60, 30), Font::system(17), LineBreakMode::TailTruncation);
        ctx.drawText("OK", Point(100, 40), Font::system(17));
    }
    ASSERT_EQ(log.texts.size(), 2u);
    const DrawnText& cut = log.texts[0];
    EXPECT_EQ(cut.asked, "Wissenschaftlich");
    ASSERT_EQ(cut.lines.size(), 1u);
    EXPECT_EQ(cut.lines[0].substr(cut.lines[0].size() - 3), "\u2026");
    EXPECT_EQ(cut.frame, Rect(10, 20, 60, 30));
    EXPECT_EQ(cut.clip, Rect(0, 0, 200, 100));
    EXPECT_GE(cut.ink.minX(), 10);
    EXPECT_LE(cut.ink.maxX(), 70);
    const DrawnText& ok = log.texts[1];
    EXPECT_EQ(ok.lines, std::vector<std::string>{"OK"});
    EXPECT_TRUE(ok.frame.isNull());
    // "OK" at 17 points: its capitals stand about 12 points tall on a line
    // that starts at y = 60.
    EXPECT_GE(ok.ink.minX(), 110);
    EXPECT_GT(ok.ink.minY(), 60);
    EXPECT_LT(ok.ink.maxY(), 60 + 20);
    EXPECT_GT(ok.ink.height(), 10);
}

}  // namespace
}  // namespace gfx

namespace gfx {
namespace {

// A typeset formula is a picture, but it shows text: it is reported as the
// text it was typeset from, its extent the picture's.
TEST(Context, APictureOfTextIsReportedWithItsExtent) {
    Bitmap b({200, 100}, 2);
    Bitmap formula({80, 20}, 2);
    {
        Context paint(formula);
        paint.fillRect(Rect(0, 0, 80, 20));
    }
    struct : TextObserver {
        void textDrawn(const DrawnText& text) override { texts.push_back(text); }
        std::vector<DrawnText> texts;
    } log;
    {
        Context ctx(b);
        ctx.setTextObserver(&log);
        ctx.translate(150, 10);
        ctx.drawTextPicture(formula.image(), Point(0, 5), "\\frac{10}{3}");
        EXPECT_EQ(ctx.textsDrawn(), 1);
    }
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0].asked, "\\frac{10}{3}");
    // Past the target's right edge by 30 points: a check sees it cut.
    EXPECT_EQ(log.texts[0].ink, Rect(150, 15, 80, 20));
    EXPECT_EQ(log.texts[0].clip, Rect(0, 0, 200, 100));
}

}  // namespace
}  // namespace gfx
