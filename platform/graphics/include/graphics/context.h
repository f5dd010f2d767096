// A drawing context over Cairo, in points with the origin at the top left.
//
//   gfx::Bitmap bitmap({100, 40}, 2);
//   gfx::Context ctx(bitmap);
//   ctx.setFillColor(gfx::Color::rgb255(40, 40, 40));
//   ctx.addRoundedRect({5, 5, 90, 30}, 6);
//   ctx.fillPath();
//   ctx.drawText("Hi", {10, 10}, gfx::Font::named("Arial", 17));
//
// Like the platform contexts the screens were written for, it keeps a current
// path, fill and stroke colours, a line width, a shadow and an alpha in a
// state that save() and restore() push and pop. Text and images take the
// fill colour; a set shadow falls under every fill, stroke, image and text.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/color.h"
#include "graphics/drawn_text.h"
#include "graphics/font.h"
#include "graphics/geometry.h"
#include "graphics/image.h"
#include "graphics/text_layout.h"
#include "graphics/transform.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

// Corners of a rounded rectangle, to be or-ed together.
enum RectCorner : unsigned {
    kCornerTopLeft = 1,
    kCornerTopRight = 2,
    kCornerBottomLeft = 4,
    kCornerBottomRight = 8,
    kAllCorners = 15,
};

struct GradientStop {
    double location = 0;  // 0 at the start point, 1 at the end point
    Color color;
};

struct Gradient {
    std::vector<GradientStop> stops;

    Gradient() = default;
    Gradient(std::initializer_list<GradientStop> s) : stops(s) {}
    // Evenly spaced colours.
    static Gradient evenly(std::initializer_list<Color> colors);
};

enum class LineCap { Butt, Round, Square };

enum class PathDrawingMode { Fill, EvenOddFill, Stroke, FillStroke, EvenOddFillStroke };

// A 1-bit picture, one bit per pixel, 1 = ink. Rows run top to bottom, each
// `bytesPerRow` long; in a byte the leftmost pixel is the least significant
// bit (or the most significant with msbFirst).
struct Bitmap1 {
    const uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    bool msbFirst = false;
};

class Context {
public:
    // Draws into `target`; one user unit is one point.
    explicit Context(Bitmap& target);
    // Draws through an existing cairo context whose user space is already in
    // points; `scale` is its pixels per point (for shadows and hairlines).
    Context(cairo_t* cr, double scale);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    cairo_t* cairo() const { return cr_; }
    double scale() const { return scale_; }

    // ---- state ----
    void save();
    void restore();
    void setFillColor(const Color& c) { state_.fill = c; }
    void setStrokeColor(const Color& c) { state_.stroke = c; }
    Color fillColor() const { return state_.fill; }
    Color strokeColor() const { return state_.stroke; }
    void setLineWidth(double width);
    void setLineCap(LineCap cap);
    // Multiplies everything drawn from now on (0 to 1).
    void setAlpha(double alpha) { state_.alpha = std::clamp(alpha, 0.0, 1.0); }
    double alpha() const { return state_.alpha; }
    // Offset in points as seen on screen (not turned by the transform);
    // blur 0 gives a hard shadow. A clear colour removes the shadow.
    void setShadow(Size offset, double blur, const Color& color = Color(0, 0, 0, 1.0 / 3));
    void clearShadow() { state_.shadowColor = Color::clear(); }
    void setShouldAntialias(bool on);

    // ---- transform ----
    void translate(double x, double y);
    void scaleBy(double sx, double sy);
    void rotate(double radians);  // positive turns clockwise on screen
    void concat(const AffineTransform& t);
    AffineTransform transform() const;  // points to device pixels

    // ---- path ----
    void beginPath();
    void moveTo(Point p);
    void lineTo(Point p);
    // Arc around `center` from angle `start` to `end` (radians, 0 along +x,
    // growing towards +y, i.e. clockwise on screen). `clockwise` is as seen
    // on screen. A line joins the current point to the arc's start.
    void addArc(Point center, double radius, double start, double end, bool clockwise);
    // Tangent arc: a line from the current point towards `p1`, rounded with
    // `radius` into the line from `p1` to `p2`; ends at the second tangent point.
    void addArcToPoint(Point p1, Point p2, double radius);
    void addCurveTo(Point c1, Point c2, Point end);
    void addRect(const Rect& r);
    // Rounded rectangle; corners not in `corners` stay square. The radius is
    // limited to half the width and half the height.
    void addRoundedRect(const Rect& r, double radius, unsigned corners = kAllCorners);
    void addEllipseInRect(const Rect& r);
    void closePath();
    bool hasCurrentPoint() const;
    Point currentPoint() const;

    // Painting the current path consumes it.
    void fillPath();
    void eoFillPath();
    void strokePath();
    void drawPath(PathDrawingMode mode);
    // Intersects the clip with the current path (and consumes it).
    void clip();
    void clipToRect(const Rect& r);
    Rect clipBoundingBox() const;

    void fillRect(const Rect& r);
    void strokeRect(const Rect& r);
    // Makes the rectangle transparent.
    void clearRect(const Rect& r);
    void fillEllipseInRect(const Rect& r);
    void strokeLine(Point from, Point to);

    // Fills the clip area with a gradient along start -> end. Without
    // extension the colours stop at the two points.
    void drawLinearGradient(const Gradient& g, Point start, Point end, bool extendBefore = true,
                            bool extendAfter = true);
    // Fills the clip area with a gradient from `center` (location 0) out to
    // `radius` (location 1); the last colour continues beyond.
    void drawRadialGradient(const Gradient& g, Point center, double radius);
    // Fills the current path with the gradient.
    void fillPathWithLinearGradient(const Gradient& g, Point start, Point end);

    // ---- images ----
    // At natural size, top left at `p`.
    void drawImage(const Image& image, Point p);
    // Into a rectangle: stretched, or by its caps for a stretchable image.
    void drawImage(const Image& image, const Rect& r);
    // An offscreen bitmap into a rectangle (stretched when sizes differ),
    // multiplied by `alpha`; no shadow. Compositing view layers uses it.
    void drawBitmap(const Bitmap& bitmap, const Rect& r, double alpha = 1);
    // The picture's pixels into `r`, as drawBitmap draws a layer (ignoring
    // caps and shadow): pixel for pixel when they line up.
    void drawImagePixels(const Image& image, const Rect& r, double alpha = 1);
    // Ink pixels in the fill colour, one pixel per point, top left at `p`.
    void drawBitmap1(const Bitmap1& bitmap, Point p);

    // ---- text (fill colour, current shadow) ----
    // One line, top left at `p`; returns its size.
    Size drawText(std::string_view text, Point p, const Font& font);
    // One line shortened with `mode` to fit `width`.
    Size drawText(std::string_view text, Point p, double width, const Font& font, LineBreakMode mode);
    // Lines laid out in the rectangle (see layoutText), each aligned; text
    // outside the rectangle's height is not drawn. Returns the block's size.
    Size drawText(std::string_view text, const Rect& r, const Font& font, LineBreakMode mode,
                  TextAlignment alignment = TextAlignment::Left);
    // An already laid-out block, lines aligned within `r`.
    void drawTextBlock(const TextBlock& block, const Rect& r, const Font& font, TextAlignment alignment);
    // A picture of text (typeset mathematics) at natural size, top left at
    // `p`: drawn as an image, and reported as the text `text` it shows.
    void drawTextPicture(const Image& picture, Point p, std::string_view text);
    // Reports every text drawn from now on (nullptr: none). The observer
    // must outlive its use here.
    void setTextObserver(TextObserver* observer) { textObserver_ = observer; }
    // How many texts were drawn through this context: a view's draw() that
    // called its base and then drew text still drew something.
    int textsDrawn() const { return textsDrawn_; }

private:
    void drawSurface(cairo_surface_t* surface, int pixelWidth, int pixelHeight, const Rect& r, double alpha);
    struct State {
        Color fill = Color::black();
        Color stroke = Color::black();
        double alpha = 1;
        Size shadowOffset;
        double shadowBlur = 0;
        Color shadowColor = Color::clear();
    };

    void setSource(const Color& c);
    bool hasShadow() const { return !state_.shadowColor.isClear(); }
    // Runs `paint` (which draws what the user asked for) with the shadow
    // under it; `userExtents` bounds what `paint` touches.
    void withShadow(const Rect& userExtents, const std::function<void()>& paint);
    Rect deviceRect(const Rect& user) const;
    void paintImage(const Image& image, const Rect& r);
    // Draws the lines without reporting them (the public calls report once).
    void showLine(std::string_view text, Point p, const Font& font);
    void showBlock(const TextBlock& block, const Rect& r, const Font& font, TextAlignment alignment);
    void report(std::string_view asked, const TextBlock& block, const Rect& r, const Font& font,
                TextAlignment alignment, bool framed, bool picture = false);

    cairo_t* cr_ = nullptr;
    bool ownsCairo_ = false;
    double scale_ = 1;
    State state_;
    std::vector<State> stack_;
    TextObserver* textObserver_ = nullptr;
    int textsDrawn_ = 0;
};

}  // namespace gfx
