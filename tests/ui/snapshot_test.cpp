// Composed screens rendered headless and compared with golden pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "golden.h"
#include "graphics/bitmap.h"
#include "host/headless_host.h"
#include "ui/ui.h"

namespace ui {
namespace {

using testing_support::expectMatchesGolden;

// ---------------------------------------------------------------- building blocks

// A view that paints what its base paints, then a word of its own.
class CaptionedView : public View {
public:
    using View::View;
    void draw(gfx::Context& ctx, const Rect& dirty) override {
        View::draw(ctx, dirty);
        ctx.setFillColor(Color::black());
        ctx.drawText("Total", Point(4, 4), Font::boldSystem(20));
    }
};

// The base draw() paints nothing, but a view that calls it and then draws
// text has content: its layer is kept, the first time and after a redraw.
TEST(RendererTest, AViewThatCallsTheBaseDrawAndThenDrawsTextKeepsItsText) {
    host::HeadlessHost host;
    auto ground = std::make_shared<View>(Rect(0, 0, 320, 480));
    ground->setBackgroundColor(Color::whiteColor());
    host.window().addSubview(ground);
    auto captioned = std::make_shared<CaptionedView>(Rect(10, 10, 100, 40));
    captioned->setBackgroundColor(std::nullopt);
    captioned->setOpaque(false);
    ground->addSubview(captioned);
    auto darkPixels = [&] {
        const gfx::Image frame = host.snapshot();
        int dark = 0;
        for (int y = 20; y < 100; ++y)
            for (int x = 20; x < 220; ++x) dark += (frame.pixel(x, y) & 0xFF) < 0x80 ? 1 : 0;
        return dark;
    };
    EXPECT_GT(darkPixels(), 50);
    captioned->setNeedsDisplay();
    EXPECT_GT(darkPixels(), 50);
}

// A vertical gradient fill, the way skins paint bars and panels.
class GradientView : public View {
public:
    GradientView(const Rect& frame, Color top, Color bottom) : View(frame), top_(top), bottom_(bottom) {
        setOpaque(false);
    }
    void draw(gfx::Context& ctx, const Rect&) override {
        Rect b = bounds();
        ctx.drawLinearGradient(Gradient::evenly({top_, bottom_}), {0, b.y()}, {0, b.maxY()});
        ctx.setFillColor(Color(1, 1, 1, 0.25));
        ctx.fillRect(Rect(b.x(), b.y(), b.width(), 1));
        ctx.setFillColor(Color(0, 0, 0, 0.35));
        ctx.fillRect(Rect(b.x(), b.maxY() - 1, b.width(), 1));
    }

private:
    Color top_, bottom_;
};

// A white group box with a hairline border and soft shadow.
class GroupBox : public View {
public:
    explicit GroupBox(const Rect& frame) : View(frame) { setOpaque(false); }
    void draw(gfx::Context& ctx, const Rect&) override {
        Rect shape = bounds().insetBy(4, 4);
        ctx.save();
        ctx.setShadow({0, 1}, 3, Color(0, 0, 0, 0.25));
        ctx.setFillColor(Color::whiteColor());
        ctx.addRoundedRect(shape, 9);
        ctx.fillPath();
        ctx.restore();
        ctx.setStrokeColor(Color::white(0.7));
        ctx.addRoundedRect(shape.insetBy(0.5, 0.5), 9);
        ctx.strokePath();
        // Row separators every 44 points.
        ctx.setFillColor(Color::white(0.85));
        for (double y = shape.y() + 44; y < shape.maxY() - 1; y += 44)
            ctx.fillRect(Rect(shape.x(), y, shape.width(), 1));
    }
};

// A stretchable key picture: rounded, shaded, with a light top edge.
Image keyImage(Color top, Color bottom, double radius = 7) {
    gfx::Bitmap b({2 * radius + 6, 2 * radius + 6}, 2);
    {
        gfx::Context ctx(b);
        Rect r = Rect(0, 0, b.size().width, b.size().height).insetBy(1, 1);
        ctx.save();
        ctx.addRoundedRect(r, radius);
        ctx.clip();
        ctx.drawLinearGradient(Gradient::evenly({top, bottom}), {0, r.y()}, {0, r.maxY()});
        ctx.restore();
        ctx.setStrokeColor(Color(0, 0, 0, 0.6));
        ctx.addRoundedRect(r.insetBy(0.5, 0.5), radius);
        ctx.strokePath();
        ctx.setStrokeColor(Color(1, 1, 1, 0.35));
        ctx.addRoundedRect(r.insetBy(1.5, 1.5), radius - 1);
        ctx.strokePath();
    }
    return b.image().stretchable(static_cast<int>(radius) + 2, static_cast<int>(radius) + 2);
}

std::shared_ptr<Label> makeLabel(const Rect& frame, const std::string& text, const Font& font, Color color,
                                 TextAlignment align = TextAlignment::Left) {
    auto l = std::make_shared<Label>(frame);
    l->setText(text);
    l->setFont(font);
    l->setTextColor(color);
    l->setTextAlignment(align);
    l->setBackgroundColor(std::nullopt);
    l->setOpaque(false);
    return l;
}

std::shared_ptr<GradientView> headerBar(const std::string& title, double width) {
    auto bar = std::make_shared<GradientView>(Rect(0, 0, width, 44), Color::rgb255(120, 140, 170),
                                              Color::rgb255(62, 82, 118));
    auto t = makeLabel(Rect(60, 0, width - 120, 44), title, Font::boldSystem(20), Color::whiteColor(),
                       TextAlignment::Center);
    t->setShadowColor(Color(0, 0, 0, 0.5));
    t->setShadowOffset({0, -1});
    bar->addSubview(t);
    return bar;
}

// ---------------------------------------------------------------- screens

class SnapshotTest : public ::testing::Test {
protected:
    host::HeadlessHost host{[] {
        host::HeadlessOptions o;
        o.scale = 1;  // small golden pictures
        return o;
    }()};
    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();

    void SetUp() override { host.window().setRootViewController(root); }
    View& screen() { return *root->view(); }

    // Also writes the picture at full scale when asked, for a closer look.
    void check(const std::string& name) {
        if (const char* dir = std::getenv("ZORVEX_SNAPSHOT_DIR")) {
            host.window().setContentsScale(2);
            host.writeSnapshot(std::string(dir) + "/" + name + "@2x.png");
            host.window().setContentsScale(1);
        }
        expectMatchesGolden(host.snapshot(), name);
    }
};

TEST_F(SnapshotTest, ControlsScreen) {
    View& s = screen();
    s.setBackgroundColor(Color::rgb255(214, 219, 228));
    s.addSubview(headerBar("Settings", 320));

    auto box = std::make_shared<GroupBox>(Rect(6, 52, 308, 140));
    s.addSubview(box);
    const char* rows[] = {"Key sound", "Vibrate", "Volume"};
    for (int i = 0; i < 3; ++i)
        box->addSubview(makeLabel(Rect(16, 4 + 44 * i, 120, 44), rows[i], Font::boldSystem(17), Color::black()));
    auto on = std::make_shared<Switch>(Rect(216, 12, 0, 0));
    on->setOn(true);
    auto off = std::make_shared<Switch>(Rect(216, 56, 0, 0));
    auto volume = std::make_shared<Slider>(Rect(120, 102, 176, 23));
    volume->setValue(0.6);
    box->addSubview(on);
    box->addSubview(off);
    box->addSubview(volume);

    auto angles = std::make_shared<SegmentedControl>(std::vector<std::string>{"Degrees", "Radians", "Grads"});
    angles->setFrame({10, 200, 300, 44});
    angles->setSelectedSegmentIndex(1);
    s.addSubview(angles);
    auto bar = std::make_shared<SegmentedControl>(std::vector<std::string>{"STR", "STD", "RPN"});
    bar->setStyle(SegmentedControlStyle::Bar);
    bar->setTintColor(Color::rgb255(70, 90, 120));
    bar->setFrame({10, 252, 300, 30});
    bar->setSelectedSegmentIndex(2);
    s.addSubview(bar);

    auto cancel = Button::create(ButtonType::RoundedRect, {10, 292, 145, 37});
    cancel->setTitle("Cancel", kControlStateNormal);
    auto save = Button::create(ButtonType::RoundedRect, {165, 292, 145, 37});
    save->setTitle("Save", kControlStateNormal);
    save->setHighlighted(true);
    s.addSubview(cancel);
    s.addSubview(save);

    auto calculate = Button::create(ButtonType::Custom, {10, 337, 300, 44});
    calculate->setBackgroundImage(keyImage(Color::rgb255(255, 170, 60), Color::rgb255(226, 100, 10)),
                                  kControlStateNormal);
    calculate->setTitle("Calculate", kControlStateNormal);
    calculate->titleLabel()->setFont(Font::named("Arial-BoldMT", 20));
    calculate->setTitleShadowColor(Color(0, 0, 0, 0.45), kControlStateNormal);
    calculate->titleLabel()->setShadowOffset({0, -1});
    s.addSubview(calculate);

    auto note = makeLabel(Rect(12, 386, 296, 40),
                          "Results are kept in the history and can be sent by mail from the toolbar.",
                          Font::system(13), Color::white(0.25));
    note->setNumberOfLines(0);
    note->setLineBreakMode(LineBreakMode::WordWrap);
    s.addSubview(note);

    auto strip = std::make_shared<GradientView>(Rect(0, 436, 320, 44), Color::white(0.25), Color::white(0.08));
    s.addSubview(strip);
    auto pages = std::make_shared<PageControl>(Rect(110, 4, 100, 36));
    pages->setNumberOfPages(5);
    pages->setCurrentPage(2);
    strip->addSubview(pages);
    auto spinner = std::make_shared<ActivityIndicator>(ActivityIndicatorStyle::White);
    spinner->setCenter({290, 22});
    spinner->startAnimating();
    strip->addSubview(spinner);
    auto status = makeLabel(Rect(10, 0, 100, 44), "Updating\u2026", Font::system(12), Color::white(0.85));
    strip->addSubview(status);

    check("controls");
}

TEST_F(SnapshotTest, KeypadScreen) {
    View& s = screen();
    s.setBackgroundColor(Color::rgb255(28, 30, 34));
    auto display = std::make_shared<GradientView>(Rect(6, 6, 308, 112), Color::rgb255(205, 218, 190),
                                                  Color::rgb255(170, 186, 152));
    s.addSubview(display);
    auto expression = makeLabel(Rect(8, 8, 292, 30), "sin(30)\u00d72+\u221a(16)\u00f74", Font::named("Arial", 20),
                                Color::rgb255(40, 40, 40), TextAlignment::Right);
    display->addSubview(expression);
    auto result = makeLabel(Rect(8, 44, 292, 60), "12345678901234567890.123456789", Font::named("Arial-BoldMT", 44),
                            Color::rgb255(20, 30, 20), TextAlignment::Right);
    result->setAdjustsFontSizeToFitWidth(true);
    result->setMinimumFontSize(14);
    result->setShadowColor(Color(1, 1, 1, 0.5));
    result->setShadowOffset({0, 1});
    display->addSubview(result);
    auto mode = makeLabel(Rect(8, 90, 80, 18), "DEG  FIX 4", Font::named("Verdana-Bold", 11),
                          Color::rgb255(80, 96, 70));
    display->addSubview(mode);

    const char* keys[5][4] = {{"C", "\u00b1", "%", "\u00f7"},
                              {"7", "8", "9", "\u00d7"},
                              {"4", "5", "6", "\u2212"},
                              {"1", "2", "3", "+"},
                              {"0", ".", "ans", "="}};
    Image digit = keyImage(Color::white(0.42), Color::white(0.2));
    Image op = keyImage(Color::rgb255(250, 160, 60), Color::rgb255(210, 100, 20));
    Image fn = keyImage(Color::rgb255(120, 130, 150), Color::rgb255(70, 80, 100));
    std::shared_ptr<Button> pressed;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) {
            auto key = Button::create(ButtonType::Custom, {6.0 + c * 78, 128.0 + r * 70, 74, 64});
            key->setBackgroundImage(c == 3 ? op : (r == 0 ? fn : digit), kControlStateNormal);
            key->setTitle(keys[r][c], kControlStateNormal);
            key->titleLabel()->setFont(Font::named("Helvetica-Bold", r == 4 && c == 2 ? 22 : 28));
            key->setTitleShadowColor(Color(0, 0, 0, 0.6), kControlStateNormal);
            key->titleLabel()->setShadowOffset({0, -1});
            key->setShowsTouchWhenHighlighted(true);
            s.addSubview(key);
            if (r == 2 && c == 1) pressed = key;
        }
    host.touchDown(pressed->convertPoint(pressed->bounds().center(), nullptr));
    check("keypad");
    host.touchUp(pressed->convertPoint(pressed->bounds().center(), nullptr));
}

TEST_F(SnapshotTest, PushTransitionHalfWay) {
    View& s = screen();
    s.setBackgroundColor(Color::rgb255(60, 110, 180));
    s.addSubview(headerBar("Units", 320));
    s.addSubview(makeLabel(Rect(0, 200, 320, 40), "Length", Font::boldSystem(30), Color::whiteColor(),
                           TextAlignment::Center));
    host.snapshot();  // what is on screen before

    auto page = std::make_shared<View>(Rect(0, 0, 320, 480));
    page->setBackgroundColor(Color::rgb255(235, 236, 240));
    page->addSubview(headerBar("Metre", 320));
    page->addSubview(makeLabel(Rect(0, 200, 320, 40), "1 m = 100 cm", Font::boldSystem(26), Color::black(),
                               TextAlignment::Center));
    host.window().addSubview(page);
    Transition push;
    push.type = TransitionType::Push;
    push.subtype = TransitionSubtype::FromRight;
    host.window().addTransition(push, "animationTransition");
    host.advance(0.15);
    check("push_transition");
    host.advance(0.2);
    EXPECT_FALSE(host.window().hasTransition("animationTransition"));
}

TEST_F(SnapshotTest, OnlyTheChangedAreaIsRecomposited) {
    View& s = screen();
    s.setBackgroundColor(Color::whiteColor());
    auto dot = std::make_shared<View>(Rect(10, 10, 20, 20));
    dot->setBackgroundColor(Color::red());
    s.addSubview(dot);
    host.snapshot();
    EXPECT_TRUE(host.window().renderFrame().isNull());  // nothing changed
    dot->setCenter({100, 100});
    Rect changed = host.window().renderFrame();
    EXPECT_EQ(changed, Rect(10, 10, 100, 100));  // old and new place
    gfx::Image after = host.window().snapshot();
    EXPECT_EQ(after.pixel(20, 20), 0xFFFFFFFFu);
    EXPECT_EQ(after.pixel(100, 100), 0xFFFF0000u);
}

TEST_F(SnapshotTest, ViewSnapshotIsItsOwnContent) {
    auto card = std::make_shared<View>(Rect(50, 50, 40, 30));
    card->setBackgroundColor(Color::blue());
    auto inner = std::make_shared<View>(Rect(10, 10, 5, 5));
    inner->setBackgroundColor(Color::green());
    card->addSubview(inner);
    screen().addSubview(card);
    gfx::Image img = host.snapshot(*card);
    EXPECT_EQ(img.size(), Size(40, 30));
    EXPECT_EQ(img.pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(img.pixel(12, 12), 0xFF00FF00u);
}

}  // namespace
}  // namespace ui
