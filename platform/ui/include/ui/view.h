// The rectangle on screen everything is built from.
//
//   auto panel = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 100));
//   panel->setBackgroundColor(ui::Color::white(0.9));
//   panel->addSubview(label);
//
// Geometry is kept as a centre (in the superview's coordinates), bounds (the
// view's own coordinate system; its origin scrolls the content) and a
// transform about the centre; frame is derived from them. Superviews own
// their subviews. A view draws its own content in draw(), called once after
// setNeedsDisplay() into a cached layer; moving, fading or transforming it
// only recomposites the layer. Subclasses that draw override draw(); the base
// draws nothing and keeps no layer.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/context.h"
#include "ui/animation.h"
#include "ui/responder.h"
#include "ui/types.h"

namespace ui {

class GestureRecognizer;
class ViewController;
class Window;
struct LayerTransitionState;

// How a subview follows its superview's size changes; or-ed together.
enum AutoresizingMask : unsigned {
    kAutoresizingNone = 0,
    kAutoresizingFlexibleLeftMargin = 1,
    kAutoresizingFlexibleWidth = 2,
    kAutoresizingFlexibleRightMargin = 4,
    kAutoresizingFlexibleTopMargin = 8,
    kAutoresizingFlexibleHeight = 16,
    kAutoresizingFlexibleBottomMargin = 32,
};

class View : public Responder, public std::enable_shared_from_this<View> {
public:
    explicit View(const Rect& frame = Rect());
    ~View() override;

    // ---- geometry ----
    Rect frame() const;
    void setFrame(const Rect& frame);
    Rect bounds() const { return bounds_; }
    void setBounds(const Rect& bounds);
    Point center() const { return center_; }
    void setCenter(Point center);
    AffineTransform transform() const { return transform_; }
    void setTransform(const AffineTransform& t);

    // What is on screen now: the model values above, or their animated
    // in-between values while an animation runs.
    Point presentationCenter() const;
    Rect presentationBounds() const;
    Rect presentationFrame() const;
    double presentationAlpha() const;
    AffineTransform presentationTransform() const;
    Color presentationBackgroundColor() const;

    // ---- hierarchy ----
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    Window* window() const { return window_; }
    void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, size_t index);
    void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
    void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void exchangeSubviews(size_t first, size_t second);
    void removeFromSuperview();
    bool isDescendantOf(const View* view) const;
    // This view or the first descendant (depth first) with that tag.
    View* viewWithTag(int tag);

    // ---- look ----
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    std::optional<Color> backgroundColor() const { return backgroundColor_; }
    virtual void setBackgroundColor(std::optional<Color> color);
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips);
    bool isOpaque() const { return opaque_; }
    virtual void setOpaque(bool opaque) { opaque_ = opaque; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // ---- interaction ----
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
    // The deepest visible, interactive view under `point` (own coordinates).
    virtual View* hitTest(Point point, const Event* event = nullptr);
    virtual bool pointInside(Point point, const Event* event = nullptr) const;
    // A mouse wheel or touchpad turn over this view: `location` in this
    // view's points, `delta` in content points (positive y shows what lies
    // further down). A view that scrolls, turns or zooms by finger takes the
    // wheel too and returns true; false passes it to the view behind.
    virtual bool wheelTurned(Point location, Point delta) { (void)location, (void)delta; return false; }
    // A control a finger works: a button, a switch, a key, a wheel. Words
    // laid over a screen for a while (the line that refuses a typed key)
    // keep clear of it.
    virtual bool actsAsControl() const { return false; }

    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // ---- coordinates (nullptr = the window, or the top of the hierarchy) ----
    Point convertPoint(Point point, const View* to) const;
    Point convertPointFrom(Point point, const View* from) const;
    Rect convertRect(const Rect& rect, const View* to) const;
    // This view's points to its superview's (model values): a walk down a
    // tree carries a view's place one step at a time with it.
    AffineTransform transformToSuperview() const;
    Rect convertRectFrom(const Rect& rect, const View* from) const;

    // ---- layout ----
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual Size sizeThatFits(Size size) const { (void)size; return bounds_.size; }
    void sizeToFit();

    // ---- drawing ----
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const Rect& rect);
    bool needsDisplay() const { return needsDisplay_; }
    // Draws the view's own content, in bounds coordinates, over a cleared
    // layer; `dirty` is the part to redraw (already clipped). The base draws
    // nothing, and a view whose draw() is the base one keeps no layer at
    // all, so overrides draw their content without calling it.
    virtual void draw(gfx::Context& ctx, const Rect& dirty);
    // How many times draw() ran (for tests and diagnostics); a shared
    // picture taken up again counts as a draw.
    int drawCount() const { return drawCount_; }
    // True when the view keeps a layer of its own (for tests and diagnostics).
    bool hasLayer() const { return !layer_.isNull(); }
    // A view whose whole content is one picture, drawn as it is, may name it
    // and its place in the bounds here: when the picture's pixels fall on
    // whole screen pixels, one for one, the renderer shows that picture
    // itself instead of a copy in a layer of the view's own, so views showing
    // one picture share its pixels. The null image (the default): draw() draws.
    virtual gfx::Image sharedPicture(Rect& where) const {
        (void)where;
        return {};
    }
    // True when the view shows its shared picture without a layer of its own.
    bool showsSharedPicture() const { return !picture_.isNull(); }
    // True while a view that draws has nothing to draw (an image view
    // without a picture): it keeps no layer until it has.
    virtual bool hasNothingToDrawNow() const { return false; }

    // ---- animation ----
    // Changes made inside `changes` to frame, bounds, centre, transform, alpha
    // or background colour animate from what is on screen to the new values;
    // the model values change at once.
    static void animate(double duration, const std::function<void()>& changes,
                        std::function<void(bool finished)> completion = {});
    static void animate(const AnimationOptions& options, const std::function<void()>& changes,
                        std::function<void(bool finished)> completion = {});
    // The older begin/commit form with the same effect.
    static void beginAnimations(std::string name = {});
    static void setAnimationDuration(double seconds);
    static void setAnimationDelay(double seconds);
    static void setAnimationCurve(AnimationCurve curve);
    static void setAnimationBeginsFromCurrentState(bool on);
    static void setAnimationWillStart(std::function<void()> handler);
    static void setAnimationDidStop(std::function<void(bool finished)> handler);
    static void commitAnimations();
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();
    static void performWithoutAnimation(const std::function<void()>& changes);

    // Runs a layer transition (fade, move-in, push, reveal, flip) over what
    // the view shows now and what it will show; one per key.
    void addTransition(const Transition& transition, const std::string& key = "transition");
    void removeTransition(const std::string& key);
    bool hasTransition(const std::string& key) const;
    // Stops every view animation and transition of this view.
    void removeAllAnimations();

    // ---- accessibility ----
    // What the view shows, in words: its name (a label's text, a button's
    // title) and its value (what a display, field or list row holds), in
    // reading order. A view that draws text of its own answers with the
    // texts it draws, so a screen reader and a scripted check can read what
    // a person sees; the base says nothing.
    virtual std::string accessibilityLabel() const { return {}; }
    virtual std::string accessibilityValue() const { return {}; }
    // The lines a view that lays out text of its own shows, as drawn (a
    // hyphen where a word breaks), for the dump; the base says nothing.
    virtual std::vector<std::string> shownLines() const { return {}; }
    // Text that may shorten by design (a user's long name in a list row):
    // the screen checks do not count its "…" as text that does not fit.
    bool textMayShorten() const { return textMayShorten_; }
    void setTextMayShorten(bool mayShorten) { textMayShorten_ = mayShorten; }

    // ---- responder ----
    Responder* nextResponder() const override;
    Window* responderWindow() const override { return window_; }
    // The controller whose view this is, if any.
    ViewController* viewController() const { return viewController_; }

protected:
    // Notifications to subclasses around hierarchy changes.
    virtual void willMoveToSuperview(View* newSuperview) { (void)newSuperview; }
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(Window* newWindow) { (void)newWindow; }
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View* subview) { (void)subview; }
    virtual void willRemoveSubview(View* subview) { (void)subview; }
    // Called when the bounds size changed (after autoresizing the subviews).
    virtual void boundsSizeDidChange(Size oldSize) { (void)oldSize; }

    // Reports the area to recomposite; rect in own bounds coordinates.
    void invalidateRect(const Rect& rect);
    // Reports this view's whole visual area (with overflowing subviews).
    void invalidateVisual();

private:
    friend class Window;
    friend class ViewController;
    friend class Renderer;
    friend class Animator;
    friend struct PresentationAccess;

    void attach(std::shared_ptr<View> view, size_t index);
    void detach(View* view);
    void setWindowRecursive(Window* window);
    void autoresizeSubviews(Size oldSize);
    void applyBoundsSize(Size oldSize);
    // The visual area in window coordinates (bounds plus unclipped subviews).
    Rect visualRectInWindow() const;
    Rect visualRectInSelf() const;
    AffineTransform presentationTransformToSuperview() const;
    AffineTransform transformToRoot() const;
    const View* root() const;
    // Animatable setters record an animation when inside an animation block.
    bool animateChange(AnimatedProperty property, const AnimatedValue& from, const AnimatedValue& to);

    // Model
    Point center_;
    Rect bounds_;
    AffineTransform transform_;
    double alpha_ = 1;
    std::optional<Color> backgroundColor_;
    bool hidden_ = false;
    bool clipsToBounds_ = false;
    bool opaque_ = true;
    bool userInteractionEnabled_ = true;
    bool multipleTouchEnabled_ = false;
    bool autoresizesSubviews_ = true;
    bool textMayShorten_ = false;
    unsigned autoresizingMask_ = kAutoresizingNone;
    int tag_ = 0;

    // Hierarchy
    View* superview_ = nullptr;
    Window* window_ = nullptr;
    ViewController* viewController_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;

    // Presentation values while animations run.
    struct Presentation {
        std::optional<Point> center;
        std::optional<Rect> bounds;
        std::optional<double> alpha;
        std::optional<AffineTransform> transform;
        std::optional<Color> backgroundColor;
        bool empty() const { return !center && !bounds && !alpha && !transform && !backgroundColor; }
    };
    Presentation presentation_;

    // Layer, or the shared picture shown instead (see sharedPicture)
    gfx::Bitmap layer_;
    gfx::Image picture_;
    Rect picturePlace_;
    double pictureScale_ = 0;
    bool needsDisplay_ = true;
    bool needsLayout_ = true;
    bool drawsNothing_ = false;  // learnt at the first display: draw() is the base one
    bool drewNothing_ = false;   // set by the base draw()
    Rect dirtyRect_ = Rect::null();
    int drawCount_ = 0;
    std::vector<std::unique_ptr<LayerTransitionState>> transitions_;
};

}  // namespace ui
