// Views showing one picture share its pixels instead of copying them into
// layers of their own, and a view that does not show yet is not drawn; what
// each view shows stays what it was given.
#include <gtest/gtest.h>

#include <cairo.h>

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
        {"with caps", red.stretchable(1, 1), Rect(0, 0, 2, 2), ContentMode::Center},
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
