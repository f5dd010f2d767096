/*
 * Pins down how a View derives its frame, converts points and rects between views, picks the view
 * under a point, resizes its subviews and keeps them in order. Each test builds its own small tree
 * through makeView and shares nothing with the others. Within a test the steps build on one
 * another: a frame, transform or order set early is the starting state for later expectations, so
 * moving a line changes the results below it. The expected geometry is plain arithmetic on the
 * frames the test sets up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numbers>

#include "ui/view.h"

namespace ui {
namespace {

std::shared_ptr<View> makeView(const Rect& frame) { return std::make_shared<View>(frame); }

TEST(ViewGeometry, FrameBoundsAndCentreStayConsistent) {
    auto v = makeView({10, 20, 100, 50});
    EXPECT_EQ(v->center(), Point(60, 45));
    EXPECT_EQ(v->bounds(), Rect(0, 0, 100, 50));
    v->setCenter({0, 0});
    // The origin is the centre less half the size: 0 - 100/2 = -50 and 0 - 50/2 = -25.
    EXPECT_EQ(v->frame(), Rect(-50, -25, 100, 50));
    // Scrolling moves the bounds origin, not the frame.
    v->setBounds({30, 0, 100, 50});
    EXPECT_EQ(v->frame(), Rect(-50, -25, 100, 50));
    // A transform turns the frame into the bounding box about the centre.
    v->setTransform(AffineTransform::rotation(std::numbers::pi / 2));
    // A quarter turn swaps the sides, so the box about (0, 0) is 50 wide and 100 high and starts
    // at (-25, -50). The bounds keep their untransformed size.
    EXPECT_EQ(v->frame(), Rect(-25, -50, 50, 100));
    EXPECT_EQ(v->bounds().size, Size(100, 50));
}

TEST(ViewGeometry, ConvertsAcrossNestedScrolledAndScaledViews) {
    auto root = makeView({0, 0, 320, 480});
    auto a = makeView({10, 20, 200, 200});
    auto b = makeView({5, 5, 50, 50});
    root->addSubview(a);
    a->addSubview(b);
    // Each step up adds the frame origin: (0, 0) in b is (5, 5) in a and (15, 25) in root.
    EXPECT_EQ(b->convertPoint({0, 0}, root.get()), Point(15, 25));
    EXPECT_EQ(root->convertPoint({15, 25}, b.get()), Point(0, 0));
    EXPECT_EQ(b->convertPointFrom({15, 25}, nullptr), Point(0, 0));
    // Siblings' subviews convert through their common ancestor.
    auto c = makeView({100, 100, 10, 10});
    root->addSubview(c);
    // In root, b starts at (15, 25) and c at (100, 100); the difference is (-85, -75).
    EXPECT_EQ(b->convertPoint({0, 0}, c.get()), Point(-85, -75));
    // Scrolling a (bounds origin) moves what it contains.
    a->setBounds({0, 10, 200, 200});
    // A bounds origin of y = 10 is subtracted on the way up, so the earlier (15, 25) becomes (15,
    // 15).
    EXPECT_EQ(b->convertPoint({0, 0}, nullptr), Point(15, 15));
    // Doubling b about its centre (30, 30 in a).
    b->setTransform(AffineTransform::scaling(2, 2));
    // The 50-point side becomes 100 about 30, so b runs from -20 to 80 in a. The scroll of a plays
    // no part, as the result is in a's own coordinates.
    EXPECT_EQ(b->convertPoint({0, 0}, a.get()), Point(-20, -20));
    EXPECT_EQ(b->convertRect({0, 0, 50, 50}, a.get()), Rect(-20, -20, 100, 100));
    EXPECT_EQ(b->convertRectFrom({-20, -20, 100, 100}, a.get()), Rect(0, 0, 50, 50));
}

TEST(ViewGeometry, HitTestSkipsHiddenDisabledClippedAndFollowsTransforms) {
    auto root = makeView({0, 0, 320, 480});
    auto panel = makeView({0, 0, 100, 100});
    auto child = makeView({50, 50, 100, 100});  // hangs out of the panel
    root->addSubview(panel);
    panel->addSubview(child);
    // The child spans 50 to 150 and the panel 0 to 100, so (60, 60) lies in both while (120, 120)
    // lies in the child alone.
    EXPECT_EQ(root->hitTest({60, 60}), child.get());
    // Outside its superview's bounds a subview cannot be hit, clipped or not.
    EXPECT_EQ(root->hitTest({120, 120}), root.get());
    panel->setClipsToBounds(true);
    EXPECT_EQ(root->hitTest({120, 120}), root.get());
    EXPECT_EQ(root->hitTest({60, 60}), child.get());

    child->setHidden(true);
    EXPECT_EQ(root->hitTest({60, 60}), panel.get());
    child->setHidden(false);
    child->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({60, 60}), panel.get());
    child->setUserInteractionEnabled(true);
    child->setAlpha(0);
    EXPECT_EQ(root->hitTest({60, 60}), panel.get());
    child->setAlpha(1);
    // A disabled superview takes its subviews out too.
    panel->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({60, 60}), root.get());
    panel->setUserInteractionEnabled(true);

    // Rotated a quarter turn, a 200 x 20 bar covers a 20 x 200 column.
    auto bar = makeView({100, 200, 200, 20});
    root->addSubview(bar);
    bar->setTransform(AffineTransform::rotation(std::numbers::pi / 2));
    // The bar turns about its centre (200, 210) and now covers x 190 to 210, y 110 to 310. The
    // point (200, 130) was outside it before the turn, and (120, 210) was inside.
    EXPECT_EQ(root->hitTest({200, 130}), bar.get());
    EXPECT_EQ(root->hitTest({120, 210}), root.get());
    // Front-most sibling wins.
    auto cover = makeView({190, 120, 20, 20});
    root->addSubview(cover);
    EXPECT_EQ(root->hitTest({200, 130}), cover.get());
    root->sendSubviewToBack(cover.get());
    EXPECT_EQ(root->hitTest({200, 130}), bar.get());
    // A view squashed to nothing cannot be hit.
    bar->setTransform(AffineTransform::scaling(0, 1));
    // A scale of 0 has no inverse to map the point back with, so the bar drops out and the cover
    // behind it is hit.
    EXPECT_EQ(root->hitTest({200, 130}), cover.get());
}

// One resize case. The child starts at {10, 20, 30, 40}, which leaves margins of 60 on the right
// and 40 at the bottom; the parent adds 100 across and 60 down.
struct AutoresizeCase {
    const char* name;
    unsigned mask;
    Rect expected;  // child frame after the parent grows from 100 x 100 to 200 x 160
};

TEST(ViewGeometry, AutoresizingSharesTheChangeAmongFlexibleParts) {
    // The flexible parts of an axis take the change in proportion to their old sizes. With
    // everything flexible across, 10 + 30 + 60 = 100 grows by 100, so each part doubles: x is 20
    // and the width 60.
    const AutoresizeCase cases[] = {
        {"none", kAutoresizingNone, {10, 20, 30, 40}},
        {"width", kAutoresizingFlexibleWidth, {10, 20, 130, 40}},
        {"left margin", kAutoresizingFlexibleLeftMargin, {110, 20, 30, 40}},
        {"right margin", kAutoresizingFlexibleRightMargin, {10, 20, 30, 40}},
        // Both margins share 100 in proportion 10 : 60.
        {"both margins", kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleRightMargin,
         {10 + 100.0 * 10 / 70, 20, 30, 40}},
        {"height and bottom", kAutoresizingFlexibleHeight | kAutoresizingFlexibleBottomMargin,
         {10, 20, 30, 40 + 60.0 * 40 / 80}},
        {"top margin", kAutoresizingFlexibleTopMargin, {10, 80, 30, 40}},
        {"everything", kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleWidth | kAutoresizingFlexibleRightMargin,
         {20, 20, 60, 40}},
    };
    for (const AutoresizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = makeView({0, 0, 100, 100});
        auto child = makeView({10, 20, 30, 40});
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        // The child must be added before this, since it is the parent's change of size that moves
        // it.
        parent->setFrame({0, 0, 200, 160});
        Rect f = child->frame();
        // Shares such as 100 * 10 / 70 have no exact binary value, hence the tolerance.
        EXPECT_NEAR(f.x(), c.expected.x(), 1e-9);
        EXPECT_NEAR(f.y(), c.expected.y(), 1e-9);
        EXPECT_NEAR(f.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(f.height(), c.expected.height(), 1e-9);
    }
}

TEST(ViewGeometry, AutoresizingCanBeSwitchedOffAndNeverGoesNegative) {
    auto parent = makeView({0, 0, 100, 100});
    auto child = makeView({10, 10, 80, 80});
    child->setAutoresizingMask(kAutoresizingFlexibleWidth);
    parent->addSubview(child);
    parent->setAutoresizesSubviews(false);
    parent->setFrame({0, 0, 50, 100});
    EXPECT_EQ(child->frame().width(), 80);
    parent->setAutoresizesSubviews(true);
    // The change missed while autoresizing was off is not made up: only the step from 50 to 0
    // counts, giving 80 - 50 = 30.
    parent->setFrame({0, 0, 0, 100});  // shrinks by 50 more than the width can give
    EXPECT_EQ(child->frame().width(), 30);
    parent->setFrame({0, 0, -100, 100});
    // Taking another 100 from 30 would give -70, so the width has to be held at zero or above.
    EXPECT_GE(child->frame().width(), 0);
}

TEST(ViewHierarchy, OrderingOperations) {
    auto root = makeView({0, 0, 100, 100});
    auto a = makeView({}), b = makeView({}), c = makeView({});
    root->addSubview(a);
    root->addSubview(b);
    root->insertSubview(c, 0);  // c a b
    // Spells the subviews from back to front; a view that is neither a nor b shows as c.
    auto order = [&] {
        std::string s;
        for (auto& v : root->subviews()) s += v == a ? 'a' : v == b ? 'b' : 'c';
        return s;
    };
    EXPECT_EQ(order(), "cab");
    root->bringSubviewToFront(c.get());
    EXPECT_EQ(order(), "abc");
    // Inserting a view that is already a subview moves it, without leaving a second entry.
    root->insertSubviewBelow(c, a.get());
    EXPECT_EQ(order(), "cab");
    root->insertSubviewAbove(c, b.get());
    EXPECT_EQ(order(), "abc");
    root->addSubview(a);  // adding again moves it to the front
    EXPECT_EQ(order(), "bca");
    // Works on positions, not views: the ends of "bca" swap to give "acb".
    root->exchangeSubviews(0, 2);
    EXPECT_EQ(order(), "acb");
    b->removeFromSuperview();
    EXPECT_EQ(order(), "ac");
    EXPECT_EQ(b->superview(), nullptr);
    // Moving a view to another parent takes it out of the first.
    auto other = makeView({});
    other->addSubview(a);
    EXPECT_EQ(order(), "c");
    EXPECT_EQ(a->superview(), other.get());
}

TEST(ViewHierarchy, RefusesCyclesAndFindsTags) {
    auto root = makeView({});
    auto child = makeView({});
    auto grandchild = makeView({});
    root->addSubview(child);
    child->addSubview(grandchild);
    grandchild->addSubview(root);  // would be a cycle
    child->addSubview(child);
    // Both refused calls must leave the tree as it was: root still has no superview, and child
    // holds just grandchild.
    EXPECT_EQ(root->superview(), nullptr);
    EXPECT_EQ(child->subviews().size(), 1u);
    grandchild->setTag(7);
    child->setTag(3);
    EXPECT_EQ(root->viewWithTag(7), grandchild.get());
    EXPECT_EQ(root->viewWithTag(3), child.get());
    EXPECT_EQ(root->viewWithTag(99), nullptr);
    EXPECT_TRUE(grandchild->isDescendantOf(root.get()));
    EXPECT_FALSE(root->isDescendantOf(grandchild.get()));
}

TEST(ViewHierarchy, SubviewsOutliveADestroyedParentSafely) {
    auto child = makeView({});
    {
        auto parent = makeView({});
        parent->addSubview(child);
    }
    // The test's own pointer keeps the child alive past the parent, so its link upwards has to be
    // cleared or it would point at a destroyed view.
    EXPECT_EQ(child->superview(), nullptr);
}

}  // namespace
}  // namespace ui
