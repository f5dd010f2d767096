// Turns a view tree into pixels in two passes:
//  1. update: runs pending layouts, then redraws the layers of views that
//     asked for it (each view's draw() into its own cached bitmap); a view
//     that does not show yet (faded out, or fading in from nothing) is drawn
//     when it first does;
//  2. composite: paints backgrounds and cached layers, with each view's
//     presentation geometry, alpha, clipping and running transitions.
// Views that only move, fade or turn are recomposited, never redrawn.
#pragma once

#include "graphics/bitmap.h"
#include "graphics/context.h"
#include "ui/view.h"

namespace ui {

class Renderer {
public:
    // Pass 1 over `root` and its visible subviews, with layers at `scale`.
    static void update(View& root, double scale);
    // Pass 2: `view` and its subviews into `ctx`, whose user space is the
    // view's superview's coordinates. Views whose area misses `deviceClip`
    // (device pixels) are skipped.
    static void composite(gfx::Context& ctx, View& view, const Rect& deviceClip);
    // The view's content and subviews in its own bounds (without its own
    // position, transform and alpha), as a new image.
    static gfx::Image snapshot(View& view, double scale);
    // The layout half of pass 1: every pending layout of `view`'s tree.
    static void layoutTree(View& view);

private:
    // At or below this alpha a view and its subviews do not show.
    static constexpr double kInvisibleAlpha = 0.002;
    // `view` and the subviews that show (`alpha`: the opacity `view` is seen with).
    static void displayTree(View& view, double scale, double alpha);
    static void display(View& view, double scale);
    static bool drawsNothingAtFirst(View& view, const Rect& dirty, const Rect& bounds, double scale);
    static bool drewNoContent(const View& view, const gfx::Context& drawnOn);
    static void compositeView(gfx::Context& ctx, View& view, double alpha, const Rect& deviceClip);
    static void compositeContent(gfx::Context& ctx, View& view, double alpha, const Rect& deviceClip);
    static void compositeTransition(gfx::Context& ctx, View& view, double alpha, const Rect& deviceClip);
};

}  // namespace ui
