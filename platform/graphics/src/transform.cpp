/*
 * Builds, combines, inverts and blends 2D affine transforms and maps rectangles through them. The
 * arithmetic treats points as row vectors: x becomes a*x + c*y + tx, y becomes b*x + d*y + ty. The
 * term order in concat() and inverted() depends on that.
 */
#include "graphics/transform.h"

#include <algorithm>
#include <cmath>

namespace gfx {

AffineTransform AffineTransform::rotation(double radians) {
    double s = std::sin(radians), c = std::cos(radians);
    // Snap the exact quarter turns so that rotated frames stay on whole points.
    if (std::fabs(s) < 1e-15) s = 0;
    if (std::fabs(c) < 1e-15) c = 0;
    return {c, s, -s, c, 0, 0};
}

// This transform acts first, then n: a move by 10 followed by a doubling gives tx 20.
AffineTransform AffineTransform::concat(const AffineTransform& n) const {
    return {a * n.a + b * n.c,           a * n.b + b * n.d,           c * n.a + d * n.c,
            c * n.b + d * n.d,           tx * n.a + ty * n.c + n.tx,  tx * n.b + ty * n.d + n.ty};
}

bool AffineTransform::isInvertible() const {
    double det = determinant();
    return std::isfinite(det) && std::fabs(det) > 1e-12;
}

AffineTransform AffineTransform::inverted() const {
    // A singular matrix comes back unchanged; only isInvertible() tells the caller so.
    if (!isInvertible()) return *this;
    double det = determinant();
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

Rect AffineTransform::apply(const Rect& r) const {
    if (r.isNull()) return r;
    if (isTranslationOnly()) return r.standardized().offsetBy(tx, ty);
    // A turn can make any corner the extreme one: (0, 0, 10, 20) after a quarter turn is bounded
    // by (-20, 0, 20, 10).
    Point p[4] = {apply(Point(r.minX(), r.minY())), apply(Point(r.maxX(), r.minY())),
                  apply(Point(r.minX(), r.maxY())), apply(Point(r.maxX(), r.maxY()))};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Point& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Blends the numbers, not the angle: halfway from identity to a half turn, a and d are 0.
AffineTransform lerp(const AffineTransform& f, const AffineTransform& t, double k) {
    return {lerp(f.a, t.a, k), lerp(f.b, t.b, k), lerp(f.c, t.c, k),
            lerp(f.d, t.d, k), lerp(f.tx, t.tx, k), lerp(f.ty, t.ty, k)};
}

}  // namespace gfx
