/*
 * Draws shapes, gradients, pictures and text through a cairo context, in points. Cairo holds the
 * path, matrix, clip and line settings, while colours, alpha and shadow sit in state_ and reach
 * cairo when something is painted; save and restore move both halves together. Shapes collect in
 * cairo's current path until a painting or clipping call consumes it. Paths, pictures and text
 * hand their painting to withShadow as a callback, which runs it directly or captures it in a
 * group to derive the shadow. Text is also counted and, when an observer is installed, reported
 * with the place it landed.
 */
#include "graphics/context.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "blur.h"
#include "pango_text.h"

namespace gfx {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Brings an angle into (-π, π], so that its sign tells the direction of the shorter turn: 3π/2
// becomes -π/2.
double normalizedAngle(double a) {
    while (a <= -kPi) a += 2 * kPi;
    while (a > kPi) a -= 2 * kPi;
    return a;
}

// Where line `i` of a block laid out in `r` starts, by its alignment.
double lineX(const TextBlock& block, size_t i, const Rect& r, TextAlignment alignment) {
    double x = r.x();
    // A line without a recorded width counts as zero wide. With a frame 100 wide, a line of 40
    // starts 30 in when centred and 60 in when right-aligned; a centred line of 120 starts 10
    // before the frame.
    const double width = i < block.lineWidths.size() ? block.lineWidths[i] : 0;
    if (alignment == TextAlignment::Center)
        x += (r.width() - width) / 2;
    else if (alignment == TextAlignment::Right)
        x += r.width() - width;
    return x;
}

}  // namespace

Gradient Gradient::evenly(std::initializer_list<Color> colors) {
    Gradient g;
    size_t n = colors.size(), i = 0;
    // Three colours land at 0, 0.5 and 1. A single colour gets 0, which avoids dividing by zero.
    for (const Color& c : colors) g.stops.push_back({n > 1 ? static_cast<double>(i++) / (n - 1) : 0, c});
    return g;
}

Context::Context(Bitmap& target) : scale_(target.scale()) {
    if (target.isNull()) {
        // Nothing to draw into: draw into a 1-pixel sink so callers need no checks.
        cairo_surface_t* sink = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        // The cairo context holds its own reference to the surface, so the local one can be
        // dropped at once.
        cr_ = cairo_create(sink);
        cairo_surface_destroy(sink);
        // An empty clip keeps drawing from reaching the sink pixel.
        cairo_rectangle(cr_, 0, 0, 0, 0);
        cairo_clip(cr_);
    } else {
        cr_ = cairo_create(target.cairoSurface());
    }
    ownsCairo_ = true;
    // From here on one user unit is one point: at scale 2, x = 10 lands on pixel 20.
    cairo_scale(cr_, scale_, scale_);
    cairo_set_line_width(cr_, 1);
}

// The matrix of a context passed in is left as it is, so it must already map points to pixels.
// `scale` is used for shadow sizes and for reports, and a value of zero or less counts as 1.
Context::Context(cairo_t* cr, double scale) : cr_(cr), scale_(scale > 0 ? scale : 1) {
    cairo_set_line_width(cr_, 1);
}

Context::~Context() {
    if (ownsCairo_) {
        // Flushing completes pending drawing, so the target's pixels can be read directly once
        // this context is gone.
        cairo_surface_flush(cairo_get_target(cr_));
        cairo_destroy(cr_);
    }
}

// ---- state ----

void Context::save() {
    cairo_save(cr_);
    stack_.push_back(state_);
}

void Context::restore() {
    if (stack_.empty()) return;  // unbalanced restore: ignore rather than corrupt cairo
    cairo_restore(cr_);
    state_ = stack_.back();
    stack_.pop_back();
}

void Context::setLineWidth(double width) { cairo_set_line_width(cr_, std::max(0.0, width)); }

void Context::setLineCap(LineCap cap) {
    // Indexed by the enumerator's value, so the order here has to follow the numbering of LineCap.
    static const cairo_line_cap_t kCaps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
    cairo_set_line_cap(cr_, kCaps[static_cast<int>(cap)]);
}

// Offset and blur are in points of the target. withShadow multiplies them by scale_ alone, so
// turning or scaling the matrix does not turn or scale the shadow. A blur of 0 gives a sharp-edged
// shadow.
void Context::setShadow(Size offset, double blur, const Color& color) {
    state_.shadowOffset = offset;
    state_.shadowBlur = std::max(0.0, blur);
    state_.shadowColor = color;
}

void Context::setShouldAntialias(bool on) {
    cairo_set_antialias(cr_, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

// The state's alpha multiplies the colour's own: 0.5 and 0.5 give 0.25. Call it right before
// painting, because later changes to state_ do not reach a source already set.
void Context::setSource(const Color& c) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a * state_.alpha); }

// ---- transform ----

void Context::translate(double x, double y) { cairo_translate(cr_, x, y); }
void Context::scaleBy(double sx, double sy) {
    // A zero factor would make the matrix singular, so the call is ignored.
    if (sx != 0 && sy != 0) cairo_scale(cr_, sx, sy);
}
void Context::rotate(double radians) { cairo_rotate(cr_, radians); }

void Context::concat(const AffineTransform& t) {
    if (!t.isInvertible()) return;  // a singular matrix would put cairo in an error state
    cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
    cairo_transform(cr_, &m);
}

AffineTransform Context::transform() const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // Cairo names its entries by output and input axis, hence b = yx and c = xy. The result
    // includes the scale from points to pixels: a fresh context on a bitmap of scale 2 returns a =
    // d = 2.
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

// ---- path ----

void Context::beginPath() { cairo_new_path(cr_); }
void Context::moveTo(Point p) { cairo_move_to(cr_, p.x, p.y); }
void Context::lineTo(Point p) {
    if (cairo_has_current_point(cr_))
        cairo_line_to(cr_, p.x, p.y);
    else
        cairo_move_to(cr_, p.x, p.y);
}

// With y pointing down, cairo_arc's growing angles turn clockwise on screen. When there is a
// current point, cairo first joins it to the arc's start with a straight line.
void Context::addArc(Point c, double radius, double start, double end, bool clockwise) {
    if (radius < 0) return;
    if (clockwise)
        cairo_arc(cr_, c.x, c.y, radius, start, end);
    else
        cairo_arc_negative(cr_, c.x, c.y, radius, start, end);
}

// Rounds the corner at p1 between the current point and p2 with an arc touching both legs. From
// (0,0) with p1 (10,0), p2 (10,10) and radius 5, the angle is 90° and the tangent length 5, so the
// arc runs from (5,0) to (10,5) around (5,5). The path ends at the second touching point, not at
// p2.
void Context::addArcToPoint(Point p1, Point p2, double radius) {
    // Without a current point the path starts at p1; the first leg then has length 0 and the
    // degenerate branch below applies.
    if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, p1.x, p1.y);
    Point p0 = currentPoint();
    double v1x = p0.x - p1.x, v1y = p0.y - p1.y, v2x = p2.x - p1.x, v2y = p2.y - p1.y;
    double l1 = std::hypot(v1x, v1y), l2 = std::hypot(v2x, v2y);
    double cross = v1x * v2y - v1y * v2x;
    // The cross product divided by both lengths is the sine of the angle, so this straightness
    // test does not depend on how long the legs are. It also keeps the divisions below away from
    // zero.
    if (radius <= 0 || l1 < 1e-9 || l2 < 1e-9 || std::fabs(cross) < 1e-9 * l1 * l2) {
        lineTo(p1);  // degenerate corner: a plain line, as on the platform
        return;
    }
    v1x /= l1, v1y /= l1, v2x /= l2, v2y /= l2;
    // Rounding can push the dot product of two unit vectors just past 1, where acos would return
    // NaN.
    double angle = std::acos(std::clamp(v1x * v2x + v1y * v2y, -1.0, 1.0));
    double tangent = radius / std::tan(angle / 2);
    Point t1(p1.x + v1x * tangent, p1.y + v1y * tangent);
    Point t2(p1.x + v2x * tangent, p1.y + v2y * tangent);
    // The sum of the two unit vectors points along the bisector, on which the centre lies.
    double bx = v1x + v2x, by = v1y + v2y, bl = std::hypot(bx, by);
    double centreDistance = radius / std::sin(angle / 2);
    Point c(p1.x + bx / bl * centreDistance, p1.y + by / bl * centreDistance);
    double a1 = std::atan2(t1.y - c.y, t1.x - c.x), a2 = std::atan2(t2.y - c.y, t2.x - c.x);
    cairo_line_to(cr_, t1.x, t1.y);
    // The arc must take the short way between the touching points. In the example above the angles
    // are -90° and 0°, a difference of +90°, so it runs in the direction of growing angles.
    if (normalizedAngle(a2 - a1) > 0)
        cairo_arc(cr_, c.x, c.y, radius, a1, a2);
    else
        cairo_arc_negative(cr_, c.x, c.y, radius, a1, a2);
}

void Context::addCurveTo(Point c1, Point c2, Point end) {
    // A curve without a current point starts at its first control point.
    if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, c1.x, c1.y);
    cairo_curve_to(cr_, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
}

void Context::addRect(const Rect& r) { cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height()); }

void Context::addRoundedRect(const Rect& rect, double radius, unsigned corners) {
    Rect r = rect.standardized();
    // Half the shorter side is the limit, so that neighbouring arcs cannot overlap: a 40 x 20
    // rectangle with radius 15 gets 10, which makes its short ends half circles.
    double rad = std::max(0.0, std::min({radius, r.width() / 2, r.height() / 2}));
    auto corner = [&](unsigned which) { return (corners & which) && rad > 0; };
    double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    // Keeps cairo from drawing a line from an earlier point of the path to the first arc. The
    // corners then follow clockwise from the top left, and cairo_arc itself adds the straight side
    // leading up to each arc.
    cairo_new_sub_path(cr_);
    if (corner(kCornerTopLeft))
        cairo_arc(cr_, x0 + rad, y0 + rad, rad, kPi, 1.5 * kPi);
    else
        cairo_move_to(cr_, x0, y0);
    if (corner(kCornerTopRight))
        cairo_arc(cr_, x1 - rad, y0 + rad, rad, 1.5 * kPi, 2 * kPi);
    else
        cairo_line_to(cr_, x1, y0);
    if (corner(kCornerBottomRight))
        cairo_arc(cr_, x1 - rad, y1 - rad, rad, 0, 0.5 * kPi);
    else
        cairo_line_to(cr_, x1, y1);
    if (corner(kCornerBottomLeft))
        cairo_arc(cr_, x0 + rad, y1 - rad, rad, 0.5 * kPi, kPi);
    else
        cairo_line_to(cr_, x0, y1);
    cairo_close_path(cr_);
}

void Context::addEllipseInRect(const Rect& rect) {
    Rect r = rect.standardized();
    // An empty size would make the scale below singular and put cairo in an error state.
    if (r.width() <= 0 || r.height() <= 0) return;
    cairo_save(cr_);
    cairo_translate(cr_, r.midX(), r.midY());
    // The unit circle is stretched just while the path is built. Cairo converts points to device
    // space as they are added, so after the restore the ellipse keeps its shape and a stroke has
    // an even line width.
    cairo_scale(cr_, r.width() / 2, r.height() / 2);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr_);
    cairo_restore(cr_);
}

void Context::closePath() {
    if (cairo_has_current_point(cr_)) cairo_close_path(cr_);
}

bool Context::hasCurrentPoint() const { return cairo_has_current_point(cr_); }

// Returns (0,0) when there is no current point; hasCurrentPoint tells that apart from a real
// origin.
Point Context::currentPoint() const {
    double x = 0, y = 0;
    if (cairo_has_current_point(cr_)) cairo_get_current_point(cr_, &x, &y);
    return {x, y};
}

// ---- painting ----

Rect Context::deviceRect(const Rect& user) const {
    // All four corners are needed, since under a rotation any of them can be the outermost: a 10 x
    // 10 square turned by 45° has a box about 14.1 wide.
    double xs[4] = {user.minX(), user.maxX(), user.minX(), user.maxX()};
    double ys[4] = {user.minY(), user.minY(), user.maxY(), user.maxY()};
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr_, &xs[i], &ys[i]);
        x0 = std::min(x0, xs[i]);
        y0 = std::min(y0, ys[i]);
        x1 = std::max(x1, xs[i]);
        y1 = std::max(y1, ys[i]);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Runs `paint` once, straight onto the target or into a group when a shadow is set. `userExtents`
// must cover everything it draws, in the current user space, because the group is clipped to that
// area. `paint` has to leave cairo's save stack and groups balanced.
void Context::withShadow(const Rect& userExtents, const std::function<void()>& paint) {
    if (!hasShadow() || userExtents.isNull() || userExtents.isEmpty()) {
        paint();
        return;
    }
    // 1. What the user draws, into a group no larger than it needs to be.
    Rect dev = deviceRect(userExtents).integral().insetBy(-2, -2);
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    cairo_save(cr_);
    // The clip rectangle is in device pixels, hence the identity matrix. It is rounded outwards
    // with two pixels to spare for antialiased edges, and the caller's matrix comes back before
    // `paint` runs.
    cairo_identity_matrix(cr_);
    cairo_rectangle(cr_, dev.x(), dev.y(), dev.width(), dev.height());
    cairo_clip(cr_);
    cairo_set_matrix(cr_, &m);
    // Cairo sizes the group by the current clip, so the clip set just above keeps the group, and
    // the blur that follows, small.
    cairo_push_group(cr_);
    paint();
    cairo_pattern_t* content = cairo_pop_group(cr_);
    cairo_restore(cr_);

    // 2. Its shape, moved (and blurred), in the shadow colour.
    const Color& sc = state_.shadowColor;
    double dx = state_.shadowOffset.width * scale_, dy = state_.shadowOffset.height * scale_;
    // The deviation is half the blur, in device pixels: a blur of 4 points at scale 2 gives a
    // sigma of 4.
    double sigma = state_.shadowBlur * scale_ / 2;
    cairo_surface_t* group = nullptr;
    // The blur needs direct access to pixel memory, which image surfaces alone offer. Other
    // groups, and shadows without blur, take the second branch and get a sharp-edged shadow.
    if (sigma > 0 && cairo_pattern_get_surface(content, &group) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_get_type(group) == CAIRO_SURFACE_TYPE_IMAGE) {
        double ox = 0, oy = 0;
        cairo_surface_get_device_offset(group, &ox, &oy);
        int gw = cairo_image_surface_get_width(group), gh = cairo_image_surface_get_height(group);
        // Three deviations on each side hold practically all of the blur's spread; a sigma of 4
        // adds 12 pixels. A smaller margin would cut the soft edge off visibly.
        int pad = static_cast<int>(std::ceil(3 * sigma));
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, gw + 2 * pad, gh + 2 * pad);
        cairo_t* mc = cairo_create(mask);
        // The group carries a device offset that puts it at its place on the target. It is cleared
        // so that the copy counts from the group's own first pixel, and set again because step 3
        // paints the same surface.
        cairo_surface_set_device_offset(group, 0, 0);
        cairo_set_source_surface(mc, group, pad, pad);
        cairo_paint(mc);
        cairo_surface_set_device_offset(group, ox, oy);
        cairo_destroy(mc);
        // Pixels are changed behind cairo's back here: flush before touching them and mark dirty
        // afterwards, or cairo may work with stale contents.
        cairo_surface_flush(mask);
        blurAlphaMask(cairo_image_surface_get_data(mask), gw + 2 * pad, gh + 2 * pad,
                      cairo_image_surface_get_stride(mask), sigma);
        cairo_surface_mark_dirty(mask);
        cairo_save(cr_);
        cairo_identity_matrix(cr_);
        cairo_set_source_rgba(cr_, sc.r, sc.g, sc.b, sc.a);
        // The offset is the negative of the group's position. A group starting at device pixel 100
        // has ox = -100; with a pad of 12 and dx = 4 the mask goes to 100 - 12 + 4 = 92. The mask
        // scales the shadow colour's alpha, so faint drawing casts a faint shadow.
        cairo_mask_surface(cr_, mask, -ox - pad + dx, -oy - pad + dy);
        cairo_restore(cr_);
        cairo_surface_destroy(mask);
    } else {
        // The group pattern maps today's user space, so move in user units.
        double ux = dx, uy = dy;
        cairo_device_to_user_distance(cr_, &ux, &uy);
        cairo_save(cr_);
        cairo_translate(cr_, ux, uy);
        cairo_set_source_rgba(cr_, sc.r, sc.g, sc.b, sc.a);
        cairo_mask(cr_, content);
        cairo_restore(cr_);
    }

    // 3. The drawing itself on top.
    cairo_save(cr_);
    // The group already contains colours and alpha, so it is painted as it is.
    cairo_set_source(cr_, content);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_pattern_destroy(content);
}

// Paints the current path and leaves it empty in every mode, with or without a shadow. In the
// combined modes the stroke goes over the fill.
void Context::drawPath(PathDrawingMode mode) {
    bool fill = mode != PathDrawingMode::Stroke;
    bool stroke = mode == PathDrawingMode::Stroke || mode == PathDrawingMode::FillStroke ||
                  mode == PathDrawingMode::EvenOddFillStroke;
    bool evenOdd = mode == PathDrawingMode::EvenOddFill || mode == PathDrawingMode::EvenOddFillStroke;
    if (!hasShadow()) {
        cairo_set_fill_rule(cr_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        if (fill) {
            setSource(state_.fill);
            // A plain fill consumes the path, so it is preserved when the stroke still needs it.
            stroke ? cairo_fill_preserve(cr_) : cairo_fill(cr_);
        }
        if (stroke) {
            setSource(state_.stroke);
            cairo_stroke(cr_);
        }
        return;
    }
    double x0, y0, x1, y1;
    if (stroke)
        cairo_stroke_extents(cr_, &x0, &y0, &x1, &y1);
    else
        cairo_fill_extents(cr_, &x0, &y0, &x1, &y1);
    // The path is set aside because withShadow builds a clip rectangle of its own, which would
    // otherwise merge with it. The matrix is the same again when the callback appends the copy, so
    // its user coordinates still fit.
    cairo_path_t* path = cairo_copy_path(cr_);
    cairo_new_path(cr_);
    withShadow(Rect(x0, y0, x1 - x0, y1 - y0), [&] {
        cairo_append_path(cr_, path);
        cairo_set_fill_rule(cr_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        if (fill) {
            setSource(state_.fill);
            cairo_fill_preserve(cr_);
        }
        if (stroke) {
            setSource(state_.stroke);
            cairo_stroke_preserve(cr_);
        }
        // The preserving calls leave the path in place; dropping it gives the same end state as
        // the branch without a shadow.
        cairo_new_path(cr_);
    });
    cairo_path_destroy(path);
}

void Context::fillPath() { drawPath(PathDrawingMode::Fill); }
void Context::eoFillPath() { drawPath(PathDrawingMode::EvenOddFill); }
void Context::strokePath() { drawPath(PathDrawingMode::Stroke); }

void Context::clip() {
    // drawPath may have left the even-odd rule set, so the rule is chosen anew.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
}

// Narrows the clip without losing a path under construction: the path is copied, replaced by the
// rectangle for the clip, and appended again.
void Context::clipToRect(const Rect& r) {
    cairo_path_t* path = cairo_copy_path(cr_);
    cairo_new_path(cr_);
    addRect(r);
    cairo_clip(cr_);
    cairo_append_path(cr_, path);
    cairo_path_destroy(path);
}

// In the current user space: an unclipped 200 x 100 pixel bitmap of scale 2 gives 100 x 50 under
// the initial matrix.
Rect Context::clipBoundingBox() const {
    double x0, y0, x1, y1;
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Starts a new path, so one still under construction is lost; the other fill and stroke shortcuts
// do the same.
void Context::fillRect(const Rect& r) {
    beginPath();
    addRect(r);
    fillPath();
}

void Context::strokeRect(const Rect& r) {
    beginPath();
    addRect(r);
    strokePath();
}

// Makes the area fully transparent whatever the colours, alpha or shadow. The operator returns to
// its old value with the restore, but the current path is dropped.
void Context::clearRect(const Rect& r) {
    cairo_save(cr_);
    cairo_new_path(cr_);
    addRect(r);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Context::fillEllipseInRect(const Rect& r) {
    beginPath();
    addEllipseInRect(r);
    fillPath();
}

void Context::strokeLine(Point from, Point to) {
    beginPath();
    moveTo(from);
    lineTo(to);
    strokePath();
}

// ---- gradients ----

void Context::drawLinearGradient(const Gradient& g, Point start, Point end, bool extendBefore, bool extendAfter) {
    if (g.stops.empty()) return;
    cairo_pattern_t* p = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    for (const GradientStop& s : g.stops)
        cairo_pattern_add_color_stop_rgba(p, std::clamp(s.location, 0.0, 1.0), s.color.r, s.color.g, s.color.b,
                                          s.color.a * state_.alpha);
    // Without an extension the area beyond both ends stays untouched. PAD continues the end
    // colours on both sides, so extending just one needs the cut below.
    cairo_pattern_set_extend(p, (extendBefore || extendAfter) ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_save(cr_);
    cairo_new_path(cr_);
    if (extendBefore != extendAfter) {
        // Only one side extends: cut the plane at the end that does not.
        double dx = end.x - start.x, dy = end.y - start.y, len = std::hypot(dx, dy);
        if (len > 0) {
            // `far` stands in for infinity. For a gradient from (0,0) to (100,0) extended only
            // before its start, base is the end point and dir is -1: the clip becomes a rectangle
            // from x = 100 back to x = 100 - 100000, equally far up and down.
            double ux = dx / len, uy = dy / len, far = 1e5;
            Point base = extendAfter ? start : end;
            double dir = extendAfter ? 1 : -1;
            Point a(base.x - uy * far, base.y + ux * far), b(base.x + uy * far, base.y - ux * far);
            cairo_move_to(cr_, a.x, a.y);
            cairo_line_to(cr_, b.x, b.y);
            cairo_line_to(cr_, b.x + dir * ux * far, b.y + dir * uy * far);
            cairo_line_to(cr_, a.x + dir * ux * far, a.y + dir * uy * far);
            cairo_close_path(cr_);
            cairo_clip(cr_);
        }
    }
    cairo_set_source(cr_, p);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_pattern_destroy(p);
}

void Context::drawRadialGradient(const Gradient& g, Point center, double radius) {
    if (g.stops.empty() || radius <= 0) return;
    // The inner circle has radius 0, so location 0 is the centre and 1 the given radius. PAD fills
    // the rest of the clip with the last colour.
    cairo_pattern_t* p = cairo_pattern_create_radial(center.x, center.y, 0, center.x, center.y, radius);
    for (const GradientStop& s : g.stops)
        cairo_pattern_add_color_stop_rgba(p, std::clamp(s.location, 0.0, 1.0), s.color.r, s.color.g, s.color.b,
                                          s.color.a * state_.alpha);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_set_source(cr_, p);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_pattern_destroy(p);
}

// clip consumes the path and limits the gradient to it; restore then brings the former clip back,
// but not the path.
void Context::fillPathWithLinearGradient(const Gradient& g, Point start, Point end) {
    save();
    clip();
    drawLinearGradient(g, start, end);
    restore();
}

// ---- images ----

namespace {

// The rectangle with its edges moved to the nearest device pixel, when the
// drawing is not turned: pictures laid edge to edge (a display built of
// pieces, the nine parts of a stretched one) then meet without a seam at
// any scale, where half-covered edge pixels let the ground show through.
Rect onDevicePixels(cairo_t* cr, const Rect& r) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // A turned or sheared rectangle has no edges along the pixel grid, so it stays as it is.
    if (m.xy != 0 || m.yx != 0) return r;
    double x0 = r.x(), y0 = r.y(), x1 = r.x() + r.width(), y1 = r.y() + r.height();
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    // Edges are rounded, not widths, so neighbours agree on their common edge. At scale 1.5 a span
    // from 1 to 3 covers 1.5 to 4.5 pixels and becomes 2 to 5; the next one, starting at 3, begins
    // at 5 as well.
    x0 = std::round(x0), y0 = std::round(y0), x1 = std::round(x1), y1 = std::round(y1);
    cairo_device_to_user(cr, &x0, &y0);
    cairo_device_to_user(cr, &x1, &y1);
    // min and abs keep the size positive when the matrix mirrors an axis.
    return Rect(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
}

}  // namespace

// Draws the picture into the rectangle, whole or in nine parts. The null check is left to the
// caller.
void Context::paintImage(const Image& image, const Rect& unsnapped) {
    cairo_surface_t* s = image.cairoSurface();
    double pw = image.pixelWidth(), ph = image.pixelHeight();
    const Rect r = onDevicePixels(cr_, unsnapped);
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height());
    cairo_clip(cr_);

    // Maps a source area in pixels onto a destination in user units. Parts with an empty side are
    // skipped: they arise from missing caps, and their sizes would lead to a zero scale or a
    // division by zero.
    auto drawPart = [&](double sx, double sy, double sw, double sh, double dx, double dy, double dw, double dh) {
        if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
        const Rect d = onDevicePixels(cr_, Rect(dx, dy, dw, dh));
        dx = d.x(), dy = d.y(), dw = d.width(), dh = d.height();
        // Snapping can shrink a sliver to nothing, so the size is checked again.
        if (dw <= 0 || dh <= 0) return;
        // A surface limited to the part keeps the filter from mixing in pixels of the neighbouring
        // parts, and PAD repeats its edge pixels instead of fading to transparent.
        cairo_surface_t* part = cairo_surface_create_for_rectangle(s, sx, sy, sw, sh);
        cairo_save(cr_);
        cairo_rectangle(cr_, dx, dy, dw, dh);
        cairo_clip(cr_);
        cairo_translate(cr_, dx, dy);
        cairo_scale(cr_, dw / sw, dh / sh);
        cairo_set_source_surface(cr_, part, 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
        cairo_paint_with_alpha(cr_, state_.alpha);
        cairo_restore(cr_);
        cairo_surface_destroy(part);
    };

    if (!image.isStretchable()) {
        drawPart(0, 0, pw, ph, r.x(), r.y(), r.width(), r.height());
    } else {
        // Nine parts: fixed corners, the one-point band after each cap stretched.
        double k = image.scale();
        // Fills three source spans (offset, length) in pixels and passes the destination's start
        // and extent along in the fourth row. A picture 42 pixels wide at scale 2 with a cap of 10
        // points gives 0+20, 20+2 and 22+20.
        auto slices = [&](double capPts, double pixels, double start, double extent, double out[4][2]) {
            double cap = capPts * k;
            // The middle span takes everything and the outer ones are empty, so destSpans gives it
            // the full extent.
            if (capPts <= 0) {  // no cap on this axis: stretch it whole
                out[0][0] = 0, out[0][1] = 0, out[1][0] = 0, out[1][1] = pixels, out[2][0] = pixels,
                out[2][1] = 0;
                out[3][0] = start, out[3][1] = extent;
                return;
            }
            // The band is one point, or less when fewer pixels remain after the cap.
            double band = std::min(k, pixels - cap), tail = pixels - cap - band;
            out[0][0] = 0, out[0][1] = cap;
            out[1][0] = cap, out[1][1] = band;
            out[2][0] = cap + band, out[2][1] = tail;
            out[3][0] = start, out[3][1] = extent;
        };
        double xs[4][2], ys[4][2];
        slices(image.leftCapWidth(), pw, r.x(), r.width(), xs);
        slices(image.topCapHeight(), ph, r.y(), r.height(), ys);
        // Turns the source spans into destination spans in points. Caps of 10 and 10 in an extent
        // of 50 leave 30 for the band.
        auto destSpans = [&](double s[4][2], double d[3][2]) {
            double start = s[3][0], extent = s[3][1];
            double head = s[0][1] / k, tail = s[2][1] / k;
            if (head + tail > extent && head + tail > 0) {  // smaller than its caps: shrink them
                // For an extent of 15 the factor is 15 / 20 = 0.75: both caps shrink to 7.5 and
                // the band vanishes.
                double f = extent / (head + tail);
                head *= f, tail *= f;
            }
            d[0][0] = start, d[0][1] = head;
            d[1][0] = start + head, d[1][1] = std::max(0.0, extent - head - tail);
            d[2][0] = start + extent - tail, d[2][1] = tail;
        };
        double dx[3][2], dy[3][2];
        destSpans(xs, dx);
        destSpans(ys, dy);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                drawPart(xs[col][0], ys[row][0], xs[col][1], ys[row][1], dx[col][0], dy[row][0], dx[col][1],
                         dy[row][1]);
    }
    cairo_restore(cr_);
}

void Context::drawImage(const Image& image, Point p) {
    if (image.isNull()) return;
    Size s = image.size();
    // At its natural size nothing needs stretching, so the caps are removed and the picture is
    // drawn in one piece.
    drawImage(image.stretchable(0, 0), Rect(p, s));
}

void Context::drawImage(const Image& image, const Rect& rect) {
    if (image.isNull() || rect.isEmpty()) return;
    Rect r = rect.standardized();
    // Snapping moves an edge by half a pixel at most, which the group's two spare pixels cover.
    withShadow(r, [&] { paintImage(image, r); });
}

void Context::drawBitmap(const Bitmap& bitmap, const Rect& r, double alpha) {
    if (bitmap.isNull()) return;
    drawSurface(bitmap.cairoSurface(), bitmap.pixelWidth(), bitmap.pixelHeight(), r, alpha);
}

// Scales the picture as a whole, ignoring its caps.
void Context::drawImagePixels(const Image& image, const Rect& r, double alpha) {
    if (image.isNull()) return;
    drawSurface(image.cairoSurface(), image.pixelWidth(), image.pixelHeight(), r, alpha);
}

// Applies the given alpha alone: neither the state's alpha nor its shadow takes part.
void Context::drawSurface(cairo_surface_t* surface, int pixelWidth, int pixelHeight, const Rect& r, double alpha) {
    if (r.isEmpty() || alpha <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return;
    double sx = r.width() / pixelWidth, sy = r.height() / pixelHeight;
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_translate(cr_, r.x(), r.y());
    cairo_scale(cr_, sx, sy);
    cairo_set_source_surface(cr_, surface, 0, 0);
    cairo_pattern_t* p = cairo_get_source(cr_);
    // Pixel for pixel (the usual case) is copied exactly; anything else is filtered.
    cairo_matrix_t m;
    // The matrix now maps surface pixels to device pixels. A 200 pixel surface drawn 100 points
    // wide at scale 2 has sx = 0.5 and thus xx = 1, which counts as aligned if its origin also
    // falls on a whole pixel.
    cairo_get_matrix(cr_, &m);
    bool aligned = m.xy == 0 && m.yx == 0 && std::fabs(m.xx - 1) < 1e-9 && std::fabs(m.yy - 1) < 1e-9 &&
                   std::fabs(m.x0 - std::round(m.x0)) < 1e-6 && std::fabs(m.y0 - std::round(m.y0)) < 1e-6;
    cairo_pattern_set_filter(p, aligned ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_rectangle(cr_, 0, 0, pixelWidth, pixelHeight);
    if (alpha >= 1) {
        cairo_fill(cr_);
    } else {
        // cairo_fill takes no alpha, so the rectangle becomes a clip and the paint call carries
        // the opacity.
        cairo_clip(cr_);
        cairo_paint_with_alpha(cr_, alpha);
    }
    cairo_restore(cr_);
}

void Context::drawBitmap1(const Bitmap1& bm, Point p) {
    // Each row must hold all its bits: a width of 10 needs at least 2 bytes.
    if (!bm.bits || bm.width <= 0 || bm.height <= 0 || bm.bytesPerRow < (bm.width + 7) / 8 || bm.width > 32767 ||
        bm.height > 32767)
        return;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, bm.width, bm.height);
    cairo_surface_flush(mask);
    uint8_t* data = cairo_image_surface_get_data(mask);
    int stride = cairo_image_surface_get_stride(mask);
    for (int y = 0; y < bm.height; ++y) {
        const uint8_t* row = bm.bits + static_cast<size_t>(y) * bm.bytesPerRow;
        uint8_t* out = data + y * stride;
        for (int x = 0; x < bm.width; ++x) {
            // For x = 10 the byte is row[1], and the bit is 5 when the highest bit comes first,
            // otherwise 2.
            int bit = bm.msbFirst ? 7 - (x & 7) : (x & 7);
            out[x] = (row[x >> 3] >> bit) & 1 ? 255 : 0;
        }
    }
    cairo_surface_mark_dirty(mask);
    withShadow(Rect(p.x, p.y, bm.width, bm.height), [&] {
        cairo_save(cr_);
        // One bit covers one user unit. The set bits take the fill colour, and NEAREST keeps their
        // edges hard when the matrix enlarges them.
        cairo_translate(cr_, p.x, p.y);
        setSource(state_.fill);
        cairo_pattern_t* mp = cairo_pattern_create_for_surface(mask);
        cairo_pattern_set_filter(mp, CAIRO_FILTER_NEAREST);
        cairo_mask(cr_, mp);
        cairo_pattern_destroy(mp);
        cairo_restore(cr_);
    });
    cairo_surface_destroy(mask);
}

// ---- text ----

void Context::showLine(std::string_view text, Point p, const Font& font) {
    if (text.empty()) return;
    // The shadow's area follows the glyphs actually drawn, whatever metrics
    // the layout used; a line height of margin covers overhanging glyphs.
    double ink = PangoTextMetrics::shared().measureLine(text, font).width;
    double lh = PangoTextMetrics::shared().fontMetrics(font).lineHeight;
    // The area reaches one line height beyond the text on each side, hence three line heights in
    // all.
    withShadow(Rect(p.x - lh, p.y - lh, ink + 2 * lh, 3 * lh), [&] {
        setSource(state_.fill);
        pango_text::showLine(cr_, text, font, p);
    });
}

// Returns the size by the default metrics, while the glyphs go through Pango. Empty text is
// measured but neither drawn, counted nor reported.
Size Context::drawText(std::string_view text, Point p, const Font& font) {
    Size size = defaultTextMetrics().measureLine(text, font);
    if (text.empty()) return size;
    showLine(text, p, font);
    ++textsDrawn_;
    if (textObserver_) {
        TextBlock line;
        line.lines = {std::string(text)};
        line.lineWidths = {size.width};
        line.lineHeight = size.height;
        report(text, line, Rect(p, size), font, TextAlignment::Left, false);
    }
    return size;
}

Size Context::drawText(std::string_view text, Point p, double width, const Font& font, LineBreakMode mode) {
    std::string line = truncateLine(defaultTextMetrics(), text, font, width, mode);
    Size size = defaultTextMetrics().measureLine(line, font);
    // Modes that do not truncate can leave the line too wide. The clip is set just in that case,
    // because it also cuts off the shadow and overhanging glyphs.
    bool clipped = size.width > width;
    if (clipped) {
        save();
        clipToRect(Rect(p.x, p.y, width, size.height));
    }
    showLine(line, p, font);
    if (clipped) restore();
    ++textsDrawn_;
    if (textObserver_) {
        TextBlock block;
        block.lines = {line};
        block.lineWidths = {size.width};
        block.lineHeight = size.height;
        // Passes the full text along with the shortened line, so the observer can tell what was
        // left out.
        report(text, block, Rect(p.x, p.y, width, size.height), font, TextAlignment::Left, true);
    }
    return {std::min(size.width, width), size.height};
}

Size Context::drawText(std::string_view text, const Rect& r, const Font& font, LineBreakMode mode,
                       TextAlignment alignment) {
    TextBlock block = layoutText(defaultTextMetrics(), text, font, r.size, mode);
    showBlock(block, r, font, alignment);
    ++textsDrawn_;
    if (textObserver_) report(text, block, r, font, alignment, true);
    return block.size;
}

void Context::drawTextBlock(const TextBlock& block, const Rect& r, const Font& font, TextAlignment alignment) {
    showBlock(block, r, font, alignment);
    ++textsDrawn_;
    if (!textObserver_) return;
    // Laid out by the caller: the lines are what it asked for.
    std::string asked;
    // Joins the lines with line feeds, because the text before its layout is not known here.
    for (const std::string& line : block.lines) asked += (asked.empty() ? "" : "\n") + line;
    report(asked, block, r, font, alignment, true);
}

// For text already rendered into a picture: the call counts as drawn text, and the report carries
// `text` with a default font and the picture's area as its ink.
void Context::drawTextPicture(const Image& picture, Point p, std::string_view text) {
    drawImage(picture, p);
    ++textsDrawn_;
    if (!textObserver_ || picture.isNull()) return;
    TextBlock whole;
    whole.lines = {std::string(text)};
    report(text, whole, Rect(p, picture.size()), Font(), TextAlignment::Left, false, true);
}

void Context::showBlock(const TextBlock& block, const Rect& r, const Font& font, TextAlignment alignment) {
    if (block.lines.empty()) return;
    double widest = 0, lh = PangoTextMetrics::shared().fontMetrics(font).lineHeight;
    for (const std::string& line : block.lines)
        widest = std::max(widest, PangoTextMetrics::shared().measureLine(line, font).width);
    Rect extents(r.x() - lh, r.y() - lh, std::max(r.width(), widest) + 2 * lh,
                 block.lines.size() * std::max(block.lineHeight, lh) + 2 * lh);
    bool clipped = false;
    // Half a point of tolerance keeps lines that are over by mere rounding from being clipped.
    for (size_t i = 0; i < block.lines.size(); ++i)
        clipped |= defaultTextMetrics().measureLine(block.lines[i], font).width > r.width() + 0.5;
    if (clipped) {
        save();
        clipToRect(r);
    }
    // All lines share one group, so the shadow of one line falls beneath the glyphs of the others
    // and not over them.
    withShadow(extents, [&] {
        setSource(state_.fill);
        for (size_t i = 0; i < block.lines.size(); ++i)
            pango_text::showLine(cr_, block.lines[i], font, Point(lineX(block, i, r, alignment), r.y() + i * block.lineHeight));
    });
    if (clipped) restore();
}

void Context::report(std::string_view asked, const TextBlock& block, const Rect& r, const Font& font,
                     TextAlignment alignment, bool framed, bool picture) {
    // Where each line's glyphs landed, on the target, in its points.
    Rect ink = picture ? deviceRect(r) : Rect::null();
    // Joins the ink boxes of the lines that are not empty, in device pixels; a picture has its
    // whole area as ink already.
    for (size_t i = 0; i < block.lines.size() && !picture; ++i) {
        if (block.lines[i].empty()) continue;
        const Point at(lineX(block, i, r, alignment), r.y() + i * block.lineHeight);
        ink = ink.unionWith(deviceRect(pango_text::inkRect(block.lines[i], font, at)));
    }
    if (ink.isNull()) return;  // blanks only: nothing shows
    double x0, y0, x1, y1;
    // The callers have undone their own clipping by now, so this is the clip that was in force
    // around the drawing call.
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    const double s = scale_;
    // Device pixels divided by the scale give points of the target, independent of the current
    // matrix: pixel 40 at scale 2 is point 20.
    auto inPoints = [s](const Rect& d) { return Rect(d.x() / s, d.y() / s, d.width() / s, d.height() / s); };
    DrawnText drawn;
    drawn.asked = std::string(asked);
    drawn.lines = block.lines;
    drawn.font = font;
    drawn.ink = inPoints(ink);
    drawn.frame = framed ? inPoints(deviceRect(r)) : Rect::null();
    drawn.clip = inPoints(deviceRect(Rect(x0, y0, x1 - x0, y1 - y0)));
    textObserver_->textDrawn(drawn);
}

}  // namespace gfx
