#include "ui/renderer.h"

#include <cairo.h>

#include <cmath>
#include <numbers>
#include <typeindex>
#include <unordered_set>
#include <utility>

#include "transition_state.h"
#include "ui/drawn_text_log.h"

namespace ui {

// ---------------------------------------------------------------- update pass

void Renderer::update(View& root, double scale) {
    layoutTree(root);
    // The root's own alpha does not count: a snapshot shows a view without it.
    displayTree(root, scale, 1);
}

void Renderer::layoutTree(View& view) {
    if (view.hidden_) return;
    view.layoutIfNeeded();
    // layoutSubviews may add or remove subviews: walk a copy.
    auto subs = view.subviews_;
    for (auto& sub : subs) layoutTree(*sub);
}

void Renderer::displayTree(View& view, double scale, double alpha) {
    if (view.hidden_) return;
    display(view, scale);
    // The composite pass skips what does not show; drawing it now would only
    // fill layers nobody sees (an alert fading in starts at alpha 0). It keeps
    // its pending display for the frame where it shows.
    for (auto& sub : view.subviews_) {
        const double shown = alpha * sub->presentationAlpha();
        if (shown > kInvisibleAlpha) displayTree(*sub, scale, shown);
    }
}

namespace {

bool wholePixels(double points, double scale) {
    const double pixels = points * scale;
    return std::fabs(pixels - std::round(pixels)) < 1e-9;
}

// True when `picture` at `place` in bounds `b` lands on the layer's pixels one
// for one and inside it: the layer would hold an exact copy of the picture.
// A stretchable picture filling whole pixels is drawn by its parts straight
// onto the frame, as it would have been drawn into the layer.
bool showsAsItIs(const gfx::Image& picture, const Rect& place, const Rect& b, double scale) {
    if (picture.isNull() || place.isEmpty()) return false;
    if (!wholePixels(b.width(), scale) || !wholePixels(b.height(), scale)) return false;
    if (!wholePixels(place.x() - b.x(), scale) || !wholePixels(place.y() - b.y(), scale)) return false;
    if (picture.isStretchable()) {
        if (!wholePixels(place.width(), scale) || !wholePixels(place.height(), scale)) return false;
    } else if (std::fabs(place.width() * scale - picture.pixelWidth()) > 1e-9 ||
               std::fabs(place.height() * scale - picture.pixelHeight()) > 1e-9) {
        return false;
    }
    return place.minX() >= b.minX() - 1e-9 && place.minY() >= b.minY() - 1e-9 && place.maxX() <= b.maxX() + 1e-9 &&
           place.maxY() <= b.maxY() + 1e-9;
}

// Gathers what one view's draw() draws, moved into the view's bounds.
class ViewTexts : public gfx::TextObserver {
public:
    explicit ViewTexts(Point origin) : origin_(origin) {}
    void textDrawn(const gfx::DrawnText& text) override {
        gfx::DrawnText t = text;
        t.ink = t.ink.offsetBy(origin_.x, origin_.y);
        if (!t.frame.isNull()) t.frame = t.frame.offsetBy(origin_.x, origin_.y);
        t.clip = t.clip.offsetBy(origin_.x, origin_.y);
        texts.push_back(std::move(t));
    }
    std::vector<gfx::DrawnText> texts;

private:
    Point origin_;
};

constexpr double kPixelsWorthAsking = 256 * 256;

}  // namespace

// The base draw() ran and no text followed it: the view has no content of its own.
bool Renderer::drewNoContent(const View& v, const gfx::Context& drawnOn) {
    return v.drewNothing_ && drawnOn.textsDrawn() == 0;
}

// A large view drawn for the first time is asked first, on one scratch
// pixel, whether it draws anything: the containers (a page, a scroll view,
// the window), which never do, then get no layer of a screen's size made and
// dropped again. The rule is the one a full draw applies in display(). A kind
// of view found drawing once is not asked again: its views are drawn at once,
// and a large picture (a graph, a chart) is not worked out twice each time.
bool Renderer::drawsNothingAtFirst(View& v, const Rect& dirty, const Rect& b, double scale) {
    if (b.width() * b.height() * scale * scale < kPixelsWorthAsking) return false;
    static std::unordered_set<std::type_index> kindsThatDraw;
    if (kindsThatDraw.count(typeid(v))) return false;
    static gfx::Bitmap scratch(Size(1, 1), 1);
    gfx::Context probe(scratch);
    probe.clipToRect(Rect(0, 0, 0, 0));
    v.drewNothing_ = false;
    v.draw(probe, dirty);
    if (drewNoContent(v, probe)) return true;
    kindsThatDraw.insert(typeid(v));
    return false;
}

void Renderer::display(View& v, double scale) {
    if (v.drawsNothing_) {
        v.needsDisplay_ = false;
        return;
    }
    bool rescaled = (!v.layer_.isNull() && v.layer_.scale() != scale) ||
                    (!v.picture_.isNull() && v.pictureScale_ != scale);
    if (!v.needsDisplay_ && !rescaled) return;
    v.needsDisplay_ = false;
    Rect dirty = v.dirtyRect_;
    v.dirtyRect_ = Rect::null();
    Rect b = v.bounds_;
    v.picture_ = gfx::Image();
    DrawnTextLog* log = DrawnTextLog::current();
    // Shown without a layer of its own: counted as drawn, no text of its own.
    const auto drawnWithoutLayer = [&] {
        v.layer_ = gfx::Bitmap();
        ++v.drawCount_;
        if (log) log->forget(v);
    };
    if (b.size.isEmpty()) {
        v.layer_ = gfx::Bitmap();
        if (log) log->forget(v);
        return;
    }
    if (v.hasNothingToDrawNow()) {
        drawnWithoutLayer();
        return;
    }
    Rect place;
    if (gfx::Image picture = v.sharedPicture(place); showsAsItIs(picture, place, b, scale)) {
        drawnWithoutLayer();  // a picture shown as it is draws no text
        v.picture_ = std::move(picture);
        v.picturePlace_ = place;
        v.pictureScale_ = scale;
        return;
    }
    bool fresh = v.layer_.isNull();
    if (fresh && v.drawCount_ == 0 && drawsNothingAtFirst(v, dirty, b, scale)) {
        v.drawsNothing_ = true;
        drawnWithoutLayer();
        return;
    }
    const bool newSurface = v.layer_.resize(b.size, scale);
    if (newSurface || fresh || rescaled || dirty.isNull() || log) dirty = b;
    dirty = dirty.intersection(b);
    if (dirty.isNull() || dirty.isEmpty()) return;

    gfx::Context ctx(v.layer_);
    ctx.translate(-b.x(), -b.y());
    ctx.clipToRect(dirty);
    // A new surface starts transparent; clearing it again would write every
    // page of it, also for a view that then turns out to draw nothing.
    if (!newSurface) ctx.clearRect(dirty);
    ViewTexts texts(b.origin);
    if (log) ctx.setTextObserver(&texts);
    v.drewNothing_ = false;
    v.draw(ctx, dirty);
    ++v.drawCount_;
    if (log) log->record(v, std::move(texts.texts));
    // A draw() that called its base and then drew text has content.
    if (drewNoContent(v, ctx)) {
        // The base draw(): this view never has content of its own.
        v.drawsNothing_ = true;
        v.layer_ = gfx::Bitmap();
    }
}

// ---------------------------------------------------------------- composite pass

void Renderer::composite(gfx::Context& ctx, View& view, const Rect& deviceClip) {
    compositeView(ctx, view, 1, deviceClip);
}

void Renderer::compositeView(gfx::Context& ctx, View& v, double parentAlpha, const Rect& deviceClip) {
    if (v.hidden_) return;
    double alpha = parentAlpha * v.presentationAlpha();
    if (alpha <= kInvisibleAlpha) return;
    AffineTransform local = v.presentationTransformToSuperview();
    if (!local.isInvertible()) return;
    bool hasTransition = !v.transitions_.empty();
    if ((v.clipsToBounds_ || v.subviews_.empty()) && !hasTransition) {
        Rect onDevice = local.concat(ctx.transform()).apply(v.presentationBounds());
        if (!onDevice.intersects(deviceClip)) return;
    }
    ctx.save();
    ctx.concat(local);
    if (hasTransition)
        compositeTransition(ctx, v, alpha, deviceClip);
    else
        compositeContent(ctx, v, alpha, deviceClip);
    ctx.restore();
}

void Renderer::compositeContent(gfx::Context& ctx, View& v, double alpha, const Rect& deviceClip) {
    Rect b = v.presentationBounds();
    if (v.clipsToBounds_) ctx.clipToRect(b);
    Color bg = v.presentationBackgroundColor();
    if (!bg.isClear()) {
        ctx.setFillColor(bg.withAlpha(bg.a * alpha));
        ctx.fillRect(b);
    }
    // The layer holds the model bounds' content; an animated size stretches it.
    if (!v.layer_.isNull()) ctx.drawBitmap(v.layer_, b, alpha);
    if (!v.picture_.isNull()) {
        // Where the layer would have held it, stretched alike.
        const Rect& model = v.bounds_;
        const double sx = model.width() > 0 ? b.width() / model.width() : 1;
        const double sy = model.height() > 0 ? b.height() / model.height() : 1;
        const Rect& p = v.picturePlace_;
        const Rect shown(b.x() + (p.x() - model.x()) * sx, b.y() + (p.y() - model.y()) * sy, p.width() * sx,
                         p.height() * sy);
        if (v.picture_.isStretchable()) {
            ctx.save();
            ctx.setAlpha(alpha);
            ctx.drawImage(v.picture_, shown);
            ctx.restore();
        } else {
            ctx.drawImagePixels(v.picture_, shown, alpha);
        }
    }
    for (auto& sub : v.subviews_) compositeView(ctx, *sub, alpha, deviceClip);
}

namespace {

// Unit vector of the motion for a subtype: content coming from the right
// moves left, and so on.
Point motion(TransitionSubtype s) {
    switch (s) {
        case TransitionSubtype::FromRight:
            return {-1, 0};
        case TransitionSubtype::FromTop:
            return {0, 1};
        case TransitionSubtype::FromBottom:
            return {0, -1};
        case TransitionSubtype::FromLeft:
        case TransitionSubtype::None:
            break;
    }
    return {1, 0};
}

}  // namespace

void Renderer::compositeTransition(gfx::Context& ctx, View& v, double alpha, const Rect& deviceClip) {
    const LayerTransitionState& st = *v.transitions_.back();
    cairo_t* cr = ctx.cairo();
    Rect b = v.presentationBounds();
    double p = st.started ? st.progress : 0;

    // The new content into a group.
    cairo_push_group(cr);
    ctx.save();
    compositeContent(ctx, v, 1, deviceClip);
    ctx.restore();
    cairo_pattern_t* after = cairo_pop_group(cr);

    Rect beforeRect = st.before.isNull() ? Rect() : v.convertRectFrom(st.beforeRectInWindow, nullptr);
    auto paintBefore = [&](Point offset, double a, double squeeze) {
        if (st.before.isNull()) return;
        ctx.save();
        ctx.translate(offset.x, offset.y);
        if (squeeze != 1) {
            ctx.translate(b.midX(), 0);
            ctx.scaleBy(squeeze, 1);
            ctx.translate(-b.midX(), 0);
        }
        ctx.setAlpha(a);
        ctx.drawImage(st.before, beforeRect);
        ctx.restore();
    };
    auto paintAfter = [&](Point offset, double a, double squeeze) {
        cairo_save(cr);
        cairo_translate(cr, offset.x, offset.y);
        if (squeeze != 1) {
            cairo_translate(cr, b.midX(), 0);
            cairo_scale(cr, squeeze, 1);
            cairo_translate(cr, -b.midX(), 0);
        }
        cairo_set_source(cr, after);
        cairo_paint_with_alpha(cr, a);
        cairo_restore(cr);
    };

    ctx.save();
    ctx.clipToRect(b);
    Point m = motion(st.transition.subtype);
    Point extent(m.x * b.width(), m.y * b.height());
    switch (st.transition.type) {
        case TransitionType::Fade: {
            // A true cross-fade: old·(1 − p) + new·p, then the view's alpha.
            cairo_push_group(cr);
            paintBefore({0, 0}, 1 - p, 1);
            cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
            paintAfter({0, 0}, p, 1);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, alpha);
            break;
        }
        case TransitionType::MoveIn:
            paintBefore({0, 0}, alpha, 1);
            paintAfter(extent * -(1 - p), alpha, 1);
            break;
        case TransitionType::Push:
            paintBefore(extent * p, alpha, 1);
            paintAfter(extent * -(1 - p), alpha, 1);
            break;
        case TransitionType::Reveal:
            paintAfter({0, 0}, alpha, 1);
            paintBefore(extent * p, alpha, 1);
            break;
        case TransitionType::FlipFromLeft: {
            double c = std::cos(p * std::numbers::pi);
            if (c > 0)
                paintBefore({0, 0}, alpha, std::max(c, 0.001));
            else
                paintAfter({0, 0}, alpha, std::max(-c, 0.001));
            break;
        }
    }
    ctx.restore();
    cairo_pattern_destroy(after);
}

// ---------------------------------------------------------------- snapshot

gfx::Image Renderer::snapshot(View& view, double scale) {
    update(view, scale);
    Rect b = view.bounds_;
    gfx::Bitmap bitmap(b.size, scale);
    if (bitmap.isNull()) return {};
    {
        gfx::Context ctx(bitmap);
        ctx.translate(-b.x(), -b.y());
        Rect all(0, 0, bitmap.pixelWidth(), bitmap.pixelHeight());
        compositeContent(ctx, view, 1, all);
    }
    return bitmap.image();
}

}  // namespace ui
