/*
 * Flattens a view tree into a list in paint order and tells from it whether an area of one view
 * lies under something painted later. ShownViews fills the list through collectEntries, which
 * multiplies the fading on the way down. HiddenBehind then walks the entries past a view's own
 * subtree and turns to PictureHides where a plain background does not settle it. Entries hold bare
 * pointers to the views, so the list must not outlive the tree.
 */
#include "shown_views.h"

#include <algorithm>

#include "ui/image_view.h"
#include "ui/scroll_view.h"

namespace tour {

namespace {

// Points a frame may fall short of another's edge and still cover it.
constexpr double kEdgeSlack = 1.5;

bool coversArea(const ui::Rect& outer, const ui::Rect& inner) {
    return inner.minX() >= outer.minX() - kEdgeSlack && inner.minY() >= outer.minY() - kEdgeSlack &&
           inner.maxX() <= outer.maxX() + kEdgeSlack && inner.maxY() <= outer.maxY() + kEdgeSlack;
}


void collectEntries(const ui::View& view, const ui::Rect& clip, double alpha, std::vector<ShownEntry>& out) {
    // Fading multiplies down the tree: a view at 0.2 inside one at 0.2 comes to 0.04 and is
    // dropped with its whole subtree.
    if (view.isHidden() || view.alpha() * alpha < 0.05) return;
    ShownEntry e;
    e.view = &view;
    e.full = view.convertRect(view.bounds(), nullptr);
    e.visible = CommonPart(e.full, clip);
    e.alpha = view.alpha() * alpha;
    const size_t index = out.size();
    out.push_back(e);
    const bool clips = view.clipsToBounds() || dynamic_cast<const ui::ScrollView*>(&view);
    for (const auto& sub : view.subviews()) collectEntries(*sub, clips ? out[index].visible : clip, out[index].alpha, out);
    // Set once the subtree is in, so index to end spans the view and its descendants: a leaf at 4
    // ends at 5.
    out[index].end = out.size();
}

}  // namespace

ui::Rect CommonPart(const ui::Rect& a, const ui::Rect& b) {
    const double x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const double x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    // Rectangles that only share an edge (0 to 10 and 10 to 20) end here too; apart, they would
    // otherwise get a negative size.
    if (x1 <= x0 || y1 <= y0) return ui::Rect(x0, y0, 0, 0);
    return ui::Rect(x0, y0, x1 - x0, y1 - y0);
}

bool HasRoom(const ui::Rect& r) { return r.width() > 0.5 && r.height() > 0.5; }

std::vector<ShownEntry> ShownViews(const ui::View& root) {
    std::vector<ShownEntry> out;
    collectEntries(root, root.convertRect(root.bounds(), nullptr), 1, out);
    return out;
}

bool HiddenBehind(const std::vector<ShownEntry>& shown, size_t i, const ui::Rect& area) {
    if (shown.empty()) return false;
    const ui::Rect window = shown.front().full;
    // Ancestors sit at lower indexes, so neither they nor the view's descendants can count as
    // covering it.
    for (size_t j = shown[i].end; j < shown.size(); ++j) {
        const ShownEntry& e = shown[j];
        if (!HasRoom(e.visible)) continue;
        const auto tint = e.view->backgroundColor();
        const bool opaque = tint && tint->a > 0.99 && e.alpha > 0.99;
        if (coversArea(e.visible, area) && (opaque || (e.alpha > 0.99 && PictureHides(*e.view, area)))) return true;
        // A tint of 0.5 on a layer faded to 0.5 gives 0.25 and counts; at 0.3 it gives 0.15 and
        // does not.
        if (tint && tint->a * e.alpha > 0.2 && coversArea(e.visible, window)) return true;
        // A layer of the window's own laid over all of it that takes the
        // touches (an action sheet's or a pop-over's holder, clear or
        // dimming by its own drawing): what lies under it waits.
        if (e.view->superview() == shown.front().view && e.view->isUserInteractionEnabled() &&
            coversArea(e.visible, window))
            return true;
    }
    return false;
}

// Sampled on a 13 by 13 grid: a backdrop's rounded corners may be clear.
bool PictureHides(const ui::View& view, const ui::Rect& area) {
    const auto* image = dynamic_cast<const ui::ImageView*>(&view);
    // Only a stretched picture lets a fraction of the bounds stand for the same fraction of the
    // pixels.
    if (!image || image->image().isNull() || image->contentMode() != ui::ContentMode::ScaleToFill) return false;
    const gfx::Image& picture = image->image();
    const int w = picture.pixelWidth(), h = picture.pixelHeight();
    const ui::Rect b = view.bounds();
    if (w <= 0 || h <= 0 || b.width() <= 0 || b.height() <= 0) return false;
    const ui::Rect local = view.convertRectFrom(area, nullptr);
    constexpr int kSamples = 12;
    for (int i = 0; i <= kSamples; ++i)
        for (int j = 0; j <= kSamples; ++j) {
            const double x = (local.minX() + local.width() * i / kSamples - b.minX()) / b.width();
            const double y = (local.minY() + local.height() * j / kSamples - b.minY()) / b.height();
            if (x < 0 || y < 0 || x > 1 || y > 1) return false;
            // At the far edge x is 1 and x * w is one past the last pixel: with w 40, 40 becomes
            // 39.
            const int px = std::min(w - 1, static_cast<int>(x * w)), py = std::min(h - 1, static_cast<int>(y * h));
            if ((picture.pixel(px, py) >> 24) < 0xFF) return false;
        }
    return true;
}

}  // namespace tour
