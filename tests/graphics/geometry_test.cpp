#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "graphics/color.h"
#include "graphics/geometry.h"
#include "graphics/transform.h"

namespace gfx {
namespace {

TEST(Rect, IntersectionUnionAndContainment) {
    Rect a(0, 0, 10, 10), b(5, 5, 10, 10), far(20, 20, 1, 1);
    EXPECT_EQ(a.intersection(b), Rect(5, 5, 5, 5));
    EXPECT_TRUE(a.intersection(far).isNull());
    EXPECT_EQ(a.unionWith(b), Rect(0, 0, 15, 15));
    EXPECT_EQ(a.unionWith(Rect::null()), a);
    EXPECT_EQ(Rect::null().unionWith(b), b);
    // Right and bottom edges are outside, like pixels.
    EXPECT_TRUE(a.contains(Point(0, 0)));
    EXPECT_FALSE(a.contains(Point(10, 5)));
    EXPECT_FALSE(Rect(0, 0, 0, 5).contains(Point(0, 0)));
    // Negative sizes describe the same area.
    EXPECT_EQ(Rect(10, 10, -10, -10).standardized(), a);
    EXPECT_EQ(Rect(0.4, 0.6, 1.2, 1.2).integral(), Rect(0, 0, 2, 2));
}

TEST(AffineTransform, ComposesInViewOrderAndInverts) {
    // Scale first, then move: (1,1) -> (2,2) -> (12,2).
    AffineTransform t = AffineTransform::translation(10, 0).scaled(2, 2);
    EXPECT_EQ(t.apply(Point(1, 1)), Point(12, 2));
    AffineTransform inv = t.inverted();
    Point back = inv.apply(Point(12, 2));
    EXPECT_NEAR(back.x, 1, 1e-12);
    EXPECT_NEAR(back.y, 1, 1e-12);
    // A quarter turn is exact, so rotated frames stay on whole points.
    AffineTransform r = AffineTransform::rotation(std::numbers::pi / 2);
    EXPECT_EQ(r.apply(Point(1, 0)), Point(0, 1));
    EXPECT_EQ(r.apply(Rect(0, 0, 4, 2)), Rect(-2, 0, 2, 4));
    // A singular transform cannot be inverted and is handed back unchanged.
    AffineTransform flat = AffineTransform::scaling(0, 1);
    EXPECT_FALSE(flat.isInvertible());
    EXPECT_EQ(flat.inverted(), flat);
}

TEST(Color, PacksAndBlends) {
    EXPECT_EQ(Color::rgb255(255, 128, 0).argb(), 0xFFFF8000u);
    EXPECT_EQ(Color(2, -1, 0.5, 1).argb(), 0xFFFF0080u);  // clamped
    Color mid = lerp(Color::black(), Color::whiteColor().withAlpha(0), 0.5);
    EXPECT_DOUBLE_EQ(mid.r, 0.5);
    EXPECT_DOUBLE_EQ(mid.a, 0.5);
}

}  // namespace
}  // namespace gfx
