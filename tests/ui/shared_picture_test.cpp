// Views showing one picture share its pixels instead of copying them into
// layers of their own, and a view that does not show yet is not drawn; what
// each view shows stays what it was given.
#include <gtest/gtest.h>

#include <cairo.h>

#include <functional>
#include <memory>
#include <vector>

#include "host/headless_host.h"
#include "ui/image_loading.h"
#include "ui/image_view.h"
#include "ui/view.h"

namespace ui {
namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// A picture of `pixels` x `pixels` pixels of one colour, at scale 2 (the host's).
Image solidPicture(uint32_t argb, int pixels = 4) {
    return imageFrom(foundation::Image(pixels, pixels, std::vector<uint32_t>(pixels * pixels, argb), 2));
}

class SharedPictureTest : public ::testing::Test {
protected:
    host::HeadlessHost host;  // scale 2: a point is two pixels
    std::shared_ptr<View> back = std::make_shared<View>(Rect(0, 0, 100, 100));

    void SetUp() override {
        back->setBackgroundColor(Color::whiteColor());
        host.window().addSubview(back);
    }
    std::shared_ptr<ImageView> show(const Image& picture, const Rect& frame, ContentMode mode = ContentMode::Center) {
        auto view = std::make_shared<ImageView>(frame);
        view->setImage(picture);
        view->setContentMode(mode);
        back->addSubview(view);
        return view;
    }
};

TEST_F(SharedPictureTest, ADecodedPictureIsKeptWithoutACopy) {
    foundation::Image decoded(2, 2, {kRed, 0x80000080u, 0u, kGreen}, 2);
    const auto* pixels = reinterpret_cast<const unsigned char*>(decoded.pixels().data());
    const Image picture = imageFrom(std::move(decoded));
    EXPECT_EQ(cairo_image_surface_get_data(picture.cairoSurface()), pixels);
    EXPECT_EQ(picture.size(), Size(1, 1));
    EXPECT_EQ(picture.pixel(0, 0), kRed);
    EXPECT_EQ(picture.pixel(1, 0), 0x80000080u);
    EXPECT_EQ(picture.pixel(1, 1), kGreen);
}

TEST_F(SharedPictureTest, APictureShownAgainFromOneDecodeSharesItsPixels) {
    // As a picture the decoded pictures keep is shown by every load of its file.
    const foundation::Image decoded(2, 2, {kRed, 0x80000080u, 0u, kGreen}, 2);
    const foundation::Image kept = decoded;
    const auto* pixels = reinterpret_cast<const unsigned char*>(decoded.pixels().data());
    const Image first = imageFrom(decoded);
    const Image second = imageFrom(kept);
    EXPECT_EQ(cairo_image_surface_get_data(first.cairoSurface()), pixels);
    EXPECT_EQ(cairo_image_surface_get_data(second.cairoSurface()), pixels);
    EXPECT_EQ(second.pixel(1, 0), 0x80000080u);
    EXPECT_EQ(second.pixel(1, 1), kGreen);
}

TEST_F(SharedPictureTest, ViewsShowingOnePictureKeepNoCopyOfIt) {
    const Image red = solidPicture(kRed);  // 2 x 2 points
    auto a = show(red, Rect(0, 0, 2, 2));
    auto b = show(red, Rect(10, 0, 4, 4));  // centred: one point in from each side
    const gfx::Image frame = host.snapshot();
    EXPECT_TRUE(a->showsSharedPicture());
    EXPECT_TRUE(b->showsSharedPicture());
    EXPECT_TRUE(a->image().sharesPixelsWith(b->image()));
    EXPECT_EQ(a->drawCount(), 1);
    // Where the pictures are, in pixels: a at 0..3, b at 22..25; around b the white back.
    EXPECT_EQ(frame.pixel(0, 0), kRed);
    EXPECT_EQ(frame.pixel(3, 3), kRed);
    EXPECT_EQ(frame.pixel(21, 2), kWhite);
    EXPECT_EQ(frame.pixel(22, 2), kRed);
    EXPECT_EQ(frame.pixel(25, 5), kRed);
    EXPECT_EQ(frame.pixel(26, 5), kWhite);
}

TEST_F(SharedPictureTest, ChangingOneViewsPictureLeavesTheOthersAsTheyWere) {
    const Image red = solidPicture(kRed);
    auto a = show(red, Rect(0, 0, 2, 2));
    auto b = show(red, Rect(10, 0, 2, 2));
    host.snapshot();
    b->setHighlightedImage(solidPicture(kBlue));
    b->setHighlighted(true);
    gfx::Image frame = host.snapshot();
    EXPECT_EQ(frame.pixel(1, 1), kRed);
    EXPECT_EQ(frame.pixel(21, 1), kBlue);
    a->setImage(solidPicture(kGreen));
    frame = host.snapshot();
    EXPECT_EQ(frame.pixel(1, 1), kGreen);
    EXPECT_EQ(frame.pixel(21, 1), kBlue);
    b->setHighlighted(false);
    frame = host.snapshot();
    EXPECT_EQ(frame.pixel(21, 1), kRed);
    // The picture itself never changed.
    EXPECT_EQ(red.pixel(0, 0), kRed);
    EXPECT_EQ(red.pixel(3, 3), kRed);
}

TEST_F(SharedPictureTest, APictureNotLandingOnWholePixelsOneForOneIsDrawnAsBefore) {
    const Image red = solidPicture(kRed);
    struct Case {
        const char* what;
        Image picture;
        Rect frame;
        ContentMode mode;
    };
    const Case cases[] = {
        {"stretched to twice its size", red, Rect(0, 0, 4, 4), ContentMode::ScaleToFill},
        {"centred half a pixel in", red, Rect(0, 0, 2.5, 2.5), ContentMode::Center},
        {"wider than the view", solidPicture(kRed, 8), Rect(0, 0, 2, 2), ContentMode::TopLeft},
    };
    for (const Case& c : cases) {
        auto view = show(c.picture, c.frame, c.mode);
        const gfx::Image frame = host.snapshot();
        EXPECT_FALSE(view->showsSharedPicture()) << c.what;
        EXPECT_EQ(view->drawCount(), 1) << c.what;
        EXPECT_EQ(frame.pixel(0, 0) >> 24, 0xFFu) << c.what;
        EXPECT_EQ(frame.pixel(3, 3), kRed) << c.what;
        view->removeFromSuperview();
    }
}

// Draws a picture as an image view draws it, into a layer of its own.
struct DrawsPicture : View {
    DrawsPicture(const Rect& frame, Image picture) : View(frame), picture(std::move(picture)) {}
    Image picture;
    void draw(gfx::Context& ctx, const Rect&) override { ctx.drawImage(picture, bounds()); }
};

// A picture with caps, on whole pixels, is drawn by its parts straight onto
// the frame: no layer is made for it, and the frame is the one the layer gave,
// pixel for pixel, whatever the size and the alpha.
TEST_F(SharedPictureTest, APictureWithCapsOnWholePixelsIsDrawnWithoutALayerAndLooksTheSame) {
    // 8 x 6 pixels (4 x 3 points) of differing colours, caps of one point.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.push_back(0xFF000000u | (uint32_t(x * 30) << 16) | (uint32_t(y * 40) << 8) | uint32_t(200 - x * 20));
    const Image capped = imageFrom(foundation::Image(8, 6, std::move(pixels), 2)).stretchable(1, 1);
    struct Case {
        Rect frame;
        double alpha;
    };
    const Case cases[] = {{{0, 0, 4, 3}, 1}, {{0, 0, 20, 7.5}, 1}, {{1.5, 2, 13, 9}, 1}, {{0, 0, 20, 7.5}, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width() << " x " << c.frame.height() << " alpha " << c.alpha);
        auto shared = show(capped, c.frame, ContentMode::TopLeft);
        shared->setAlpha(c.alpha);
        const gfx::Image direct = host.snapshot();
        EXPECT_TRUE(shared->showsSharedPicture());
        shared->removeFromSuperview();
        auto layered = std::make_shared<DrawsPicture>(c.frame, capped);
        layered->setAlpha(c.alpha);
        back->addSubview(layered);
        const gfx::Image throughALayer = host.snapshot();
        EXPECT_FALSE(layered->showsSharedPicture());
        layered->removeFromSuperview();
        int differing = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if (direct.pixel(x, y) != throughALayer.pixel(x, y)) ++differing;
        EXPECT_EQ(differing, 0);
        EXPECT_NE(direct.pixel(int(c.frame.x() * 2) + 1, int(c.frame.y() * 2) + 1), kWhite);
    }
    // Off whole pixels its parts would land between pixels: drawn into a layer, as before.
    auto between = show(capped, Rect(0, 0, 4.25, 3), ContentMode::TopLeft);
    host.snapshot();
    EXPECT_FALSE(between->showsSharedPicture());
}

// A container: draws nothing of its own (the base draw) and notes the width
// in pixels of what it was asked to draw into.
struct Container : View {
    using View::View;
    std::vector<int> targetWidths;
    void draw(gfx::Context& ctx, const Rect& dirty) override {
        targetWidths.push_back(cairo_image_surface_get_width(cairo_get_target(ctx.cairo())));
        View::draw(ctx, dirty);
    }
};

// Writes a word after the base draw: it has content, text only.
struct Caption : View {
    using View::View;
    std::function<void()> onDraw = [] {};
    void draw(gfx::Context& ctx, const Rect& dirty) override {
        onDraw();
        View::draw(ctx, dirty);
        ctx.setFillColor(Color::black());
        ctx.drawText("Word", Point(2, 2), gfx::Font::system(12));
    }
};

// A view of a screen's size that draws nothing is asked on one scratch pixel
// and never gets a layer of that size; one that draws keeps its layer and
// shows what it drew; a small one is drawn at once, as before.
TEST_F(SharedPictureTest, AContainerOfAScreensSizeGetsNoLayerMadeForNothing) {
    auto large = std::make_shared<Container>(Rect(0, 0, 300, 300));
    auto small = std::make_shared<Container>(Rect(0, 0, 20, 20));
    auto caption = std::make_shared<Caption>(Rect(0, 0, 300, 300));
    back->addSubview(large);
    back->addSubview(small);
    host.window().addSubview(caption);
    const gfx::Image frame = host.snapshot();
    EXPECT_EQ(large->targetWidths, std::vector<int>{1});
    EXPECT_EQ(large->drawCount(), 1);
    EXPECT_EQ(small->targetWidths, std::vector<int>{40});
    EXPECT_EQ(caption->drawCount(), 1);
    int inked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            if (frame.pixel(x, y) != kWhite) ++inked;
    EXPECT_GT(inked, 0);
    // Asked once: later frames do not ask again.
    large->setNeedsDisplay();
    host.snapshot();
    EXPECT_EQ(large->targetWidths, std::vector<int>{1});
    // A kind of view found drawing is drawn at once the next time: one draw.
    auto second = std::make_shared<Caption>(Rect(0, 0, 300, 300));
    int draws = 0;
    second->onDraw = [&] { ++draws; };
    host.window().addSubview(second);
    host.snapshot();
    EXPECT_EQ(draws, 1);
}

// An image view without a picture has nothing to draw: it keeps no layer
// (none to make, none to lay over the frame at each frame) until it gets a
// picture, and lets it go again when the picture goes.
TEST_F(SharedPictureTest, AnImageViewWithoutAPictureKeepsNoLayerUntilItHasOne) {
    auto view = show(Image(), Rect(0, 0, 300, 300));
    host.snapshot();
    EXPECT_FALSE(view->hasLayer());
    // Stretched to twice its size: drawn through a layer of its own.
    view->setContentMode(ContentMode::ScaleToFill);
    view->setImage(solidPicture(kRed));
    gfx::Image frame = host.snapshot();
    EXPECT_TRUE(view->hasLayer());
    EXPECT_EQ(frame.pixel(10, 10), kRed);
    view->setImage(Image());
    frame = host.snapshot();
    EXPECT_FALSE(view->hasLayer());
    EXPECT_EQ(frame.pixel(10, 10), kWhite);
    // Only a highlighted picture: it shows while highlighted.
    view->setHighlightedImage(solidPicture(kBlue));
    view->setHighlighted(true);
    frame = host.snapshot();
    EXPECT_EQ(frame.pixel(10, 10), kBlue);
    view->setHighlighted(false);
    frame = host.snapshot();
    EXPECT_EQ(frame.pixel(10, 10), kWhite);
}

// Draws a filled square: counts its draws.
struct Square : View {
    using View::View;
    void draw(gfx::Context& ctx, const Rect&) override {
        ctx.setFillColor(Color::black());
        ctx.fillRect(bounds());
    }
};

TEST_F(SharedPictureTest, AViewFadingInFromNothingIsDrawnWhenItFirstShows) {
    auto parent = std::make_shared<View>(Rect(0, 0, 40, 40));
    parent->setAlpha(0);
    auto child = std::make_shared<Square>(Rect(0, 0, 10, 10));
    parent->addSubview(child);
    auto faded = std::make_shared<Square>(Rect(50, 0, 10, 10));
    faded->setAlpha(0);
    back->addSubview(parent);
    back->addSubview(faded);
    host.snapshot();
    EXPECT_EQ(child->drawCount(), 0);
    EXPECT_EQ(faded->drawCount(), 0);
    AnimationOptions linear;
    linear.duration = 1;
    linear.curve = AnimationCurve::Linear;
    View::animate(linear, [&] { parent->setAlpha(1); });
    host.advance(0.5);
    gfx::Image frame = host.snapshot();
    EXPECT_EQ(child->drawCount(), 1);
    // Black at about half over white.
    EXPECT_NEAR(int((frame.pixel(5, 5) >> 16) & 0xFF), 128, 8);
    host.finishAnimations();
    frame = host.snapshot();
    EXPECT_EQ(child->drawCount(), 1);
    EXPECT_EQ(frame.pixel(5, 5), 0xFF000000u);
    // A picture of the faded view on its own shows it without its alpha.
    const gfx::Image alone = host.snapshot(*faded);
    EXPECT_EQ(faded->drawCount(), 1);
    EXPECT_EQ(alone.pixel(1, 1), 0xFF000000u);
}

}  // namespace
}  // namespace ui
