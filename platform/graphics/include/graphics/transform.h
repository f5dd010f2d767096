// 2-D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
// Composition follows the usual "apply this, then that" reading:
//   T.rotated(r)  = rotate first, then T;  T.concat(U) = T first, then U.
#pragma once

#include "graphics/geometry.h"

namespace gfx {

struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform rotation(double radians);

    bool operator==(const AffineTransform&) const = default;
    bool isIdentity() const { return *this == AffineTransform{}; }
    // True when the transform only moves (no rotation, scale or shear).
    bool isTranslationOnly() const { return a == 1 && b == 0 && c == 0 && d == 1; }

    // This transform first, then `next`.
    AffineTransform concat(const AffineTransform& next) const;
    // `t` first, then this transform (the way a view's transform is built up).
    AffineTransform translated(double x, double y) const { return translation(x, y).concat(*this); }
    AffineTransform scaled(double sx, double sy) const { return scaling(sx, sy).concat(*this); }
    AffineTransform rotated(double radians) const { return rotation(radians).concat(*this); }

    double determinant() const { return a * d - b * c; }
    bool isInvertible() const;
    // The inverse; a transform that cannot be inverted is returned unchanged.
    AffineTransform inverted() const;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Size applyToSize(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
    // The bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const;
};

// Blend of two transforms entry by entry; good enough for the small
// rotations and scales that view animations use.
AffineTransform lerp(const AffineTransform& from, const AffineTransform& to, double t);

}  // namespace gfx
